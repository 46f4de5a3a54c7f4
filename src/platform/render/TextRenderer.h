#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include <SDL_rect.h>
#include <glm/vec2.hpp>

#include "platform/render/Color.h"

struct SDL_Texture;
// SDL_ttf's own spelling, declared here so that this header need not include SDL_ttf.
typedef struct _TTF_Font TTF_Font; // NOLINT(clang-diagnostic-reserved-identifier)

namespace tr {

class Canvas;

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    int pixelSize = 16;
    Color color = colors::white;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    // Break lines at the box width (explicit '\n' always breaks).
    bool wrap = false;
    // Cut off whatever falls outside the box; this resets any clip set on the canvas.
    bool clip = false;
};

// UTF-8 text through SDL_ttf. Rendered strings are kept as textures, least recently used first
// out, so a HUD that draws the same labels every frame rasterises each only once, and a timer
// that changes every frame cannot grow the cache without bound.
//
// Draws onto one Canvas and must not outlive it. Survives the canvas rebuilding its renderer
// (offscreen resize) by dropping textures that went with the old one.
class TextRenderer {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    explicit TextRenderer(Canvas& canvas, std::string fontPath = kDefaultFont, std::size_t maxTextures = 256,
                          std::size_t maxTextureBytes = 32u << 20);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // False when SDL_ttf or the font could not be loaded; drawing then does nothing.
    bool ok() const { return ok_; }
    const std::string& lastError() const { return lastError_; }

    // Size in pixels of the text as draw() would lay it out; wrapWidth 0 breaks only at '\n'.
    glm::ivec2 measure(std::string_view text, int pixelSize, int wrapWidth = 0);
    int lineHeight(int pixelSize);
    // Places the text in `box` by the style's alignment. Text larger than the box overflows it
    // symmetrically about the alignment point unless the style clips.
    bool draw(std::string_view text, const SDL_FRect& box, const TextStyle& style);

    std::size_t cachedTextures() const { return lru_.size(); }
    void clearCache();

private:
    struct Key {
        std::string text;
        int pixelSize;
        std::uint32_t rgba;
        int wrapWidth;
        int align;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept;
    };
    struct Entry {
        Key key;
        SDL_Texture* texture;
        int width;
        int height;
    };

    TTF_Font* font(int pixelSize);
    const Entry* lookup(Key key, Color color);
    void syncWithCanvas();
    void evict();

    Canvas& canvas_;
    std::string fontPath_;
    std::size_t maxTextures_;
    std::size_t maxTextureBytes_;
    std::size_t textureBytes_ = 0;
    std::uint64_t generation_ = 0;
    bool ttfStarted_ = false;
    bool ok_ = false;
    std::unordered_map<int, TTF_Font*> fonts_;
    std::list<Entry> lru_; // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
    std::string lastError_;
};

} // namespace tr
