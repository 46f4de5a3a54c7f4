/*
 * Rasterises strings through SDL_ttf, uploads them as textures and draws them aligned in a box on
 * the canvas. A draw first drops textures of a replaced renderer, then looks the string up by
 * text, size, colour, wrap width and alignment, and renders it only on a miss. The list holds the
 * entries in order of use and the map points into it, so both must change together, along with the
 * byte count. Fonts are opened on first use of a size and stay open until destruction, as they do
 * not depend on the renderer.
 */
#include "platform/render/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/render/Canvas.h"

namespace tr {

namespace {

constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;

int wrappedAlign(HAlign a) {
    switch (a) {
    case HAlign::Centre:
        return TTF_WRAPPED_ALIGN_CENTER;
    case HAlign::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    case HAlign::Left:
        break;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

// The room left over is shared out by the alignment: start 10, room 100 and extent 40 give 40
// centred and 70 at the right. An extent of 140 centred gives -10, so it overflows by 20 on both
// sides.
float alignedStart(float start, float room, float extent, HAlign a) {
    if (a == HAlign::Centre) return start + 0.5f * (room - extent);
    if (a == HAlign::Right) return start + room - extent;
    return start;
}

float alignedStart(float start, float room, float extent, VAlign a) {
    if (a == VAlign::Middle) return start + 0.5f * (room - extent);
    if (a == VAlign::Bottom) return start + room - extent;
    return start;
}

} // namespace

// Covers every field that equality compares. Colour and alignment belong to the key because both
// are baked into the rendered pixels.
std::size_t TextRenderer::KeyHash::operator()(const Key& k) const noexcept {
    std::size_t h = std::hash<std::string>{}(k.text);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(static_cast<std::size_t>(k.pixelSize));
    mix(k.rgba);
    mix(static_cast<std::size_t>(k.wrapWidth));
    mix(static_cast<std::size_t>(k.align));
    return h;
}

TextRenderer::TextRenderer(Canvas& canvas, std::string fontPath, std::size_t maxTextures,
                           std::size_t maxTextureBytes)
    : canvas_(canvas), fontPath_(std::move(fontPath)), maxTextures_(std::max<std::size_t>(maxTextures, 1)),
      maxTextureBytes_(maxTextureBytes), generation_(canvas.rendererGeneration()) {
    if (TTF_Init() != 0) {
        lastError_ = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return;
    }
    // Remembered apart from ok_, because a font that fails to open still leaves SDL_ttf started
    // and the destructor must then quit it.
    ttfStarted_ = true;
    // Open one size now so a wrong font path shows up at start-up, not as missing HUD text.
    ok_ = font(16) != nullptr;
}

TextRenderer::~TextRenderer() {
    clearCache();
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextRenderer::font(int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    // SDL_ttf sizes are points at 72 dpi, which is one pixel per point.
    TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (!f) {
        lastError_ = "cannot open font " + fontPath_ + ": " + TTF_GetError();
        return nullptr;
    }
    fonts_.emplace(pixelSize, f);
    return f;
}

int TextRenderer::lineHeight(int pixelSize) {
    TTF_Font* f = ok_ ? font(pixelSize) : nullptr;
    return f ? TTF_FontLineSkip(f) : 0;
}

glm::ivec2 TextRenderer::measure(std::string_view text, int pixelSize, int wrapWidth) {
    TTF_Font* f = ok_ ? font(pixelSize) : nullptr;
    if (!f) return {0, 0};
    if (wrapWidth > 0 && !text.empty()) {
        // Where the lines break is SDL_ttf's decision; ask it by rendering rather than guessing.
        const std::string s(text);
        // The alignment stays set on the shared font, so lookup() sets its own before it renders.
        TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_LEFT);
        SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), SDL_Color{255, 255, 255, 255},
                                                              static_cast<Uint32>(wrapWidth));
        if (!surface) return {0, 0};
        const glm::ivec2 size{surface->w, surface->h};
        SDL_FreeSurface(surface);
        return size;
    }
    glm::ivec2 size{0, 0};
    const int skip = TTF_FontLineSkip(f);
    std::size_t start = 0;
    int lines = 0;
    // Running up to and including text.size() counts an empty last line: "a\n" gives two lines,
    // and empty text gives one line of zero width. The height is then one font height plus a line
    // skip for each further line.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line(text.substr(start, end - start));
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) size.x = std::max(size.x, w);
        ++lines;
        start = end + 1;
    }
    size.y = TTF_FontHeight(f) + (lines - 1) * skip;
    return size;
}

void TextRenderer::syncWithCanvas() {
    // Has to run before lookup(), which would otherwise return a texture destroyed with its
    // renderer.
    if (canvas_.rendererGeneration() == generation_) return;
    // The old renderer took its textures with it; only our bookkeeping is left to drop.
    lru_.clear();
    index_.clear();
    textureBytes_ = 0;
    generation_ = canvas_.rendererGeneration();
}

void TextRenderer::clearCache() {
    const bool texturesAlive = canvas_.rendererGeneration() == generation_;
    for (Entry& e : lru_) {
        if (texturesAlive) SDL_DestroyTexture(e.texture);
    }
    lru_.clear();
    index_.clear();
    textureBytes_ = 0;
    generation_ = canvas_.rendererGeneration();
}

// Drops entries from the least recently used end until both limits hold. One entry stays even when
// it alone exceeds the byte limit, since lookup() returns the front entry straight after.
void TextRenderer::evict() {
    while (lru_.size() > 1 && (lru_.size() > maxTextures_ || textureBytes_ > maxTextureBytes_)) {
        Entry& e = lru_.back();
        textureBytes_ -= static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height) * 4;
        SDL_DestroyTexture(e.texture);
        // The key is read from the list node, so the map entry goes first and the node after it.
        index_.erase(e.key);
        lru_.pop_back();
    }
}

const TextRenderer::Entry* TextRenderer::lookup(Key key, Color color) {
    if (auto it = index_.find(key); it != index_.end()) {
        // Splicing moves the node without invalidating iterators, so the one stored in index_
        // stays right.
        lru_.splice(lru_.begin(), lru_, it->second);
        return &*it->second;
    }
    TTF_Font* f = font(key.pixelSize);
    if (!f) return nullptr;
    const Rgba c = color.toRgba();
    TTF_SetFontWrappedAlign(f, key.align);
    // The wrapped variant also honours '\n', which the plain one would draw as a box.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, key.text.c_str(), SDL_Color{c.r, c.g, c.b, c.a},
                                                          static_cast<Uint32>(key.wrapWidth));
    if (!surface) {
        lastError_ = std::string("cannot render text: ") + TTF_GetError();
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(canvas_.renderer(), surface);
    const int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) {
        lastError_ = std::string("cannot upload text: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // The entry copies the key before the next line moves it into the map.
    lru_.push_front(Entry{key, texture, w, h});
    index_.emplace(std::move(key), lru_.begin());
    textureBytes_ += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    evict();
    return &lru_.front();
}

bool TextRenderer::draw(std::string_view text, const SDL_FRect& box, const TextStyle& style) {
    if (!ok_) return false;
    if (text.empty() || style.color.isInvisible()) return true;
    syncWithCanvas();
    // Clamped as font() does, so sizes 600 and 512 share one cache entry instead of two.
    const int pixelSize = std::clamp(style.pixelSize, kMinPixelSize, kMaxPixelSize);
    // A narrow box gives at least 1, because 0 would mean no wrapping at the box width.
    const int wrapWidth = style.wrap ? std::max(1, static_cast<int>(box.w)) : 0;
    const Rgba c = style.color.toRgba();
    const std::uint32_t rgba =
        (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a;
    const Entry* e =
        lookup(Key{std::string(text), pixelSize, rgba, wrapWidth, wrappedAlign(style.hAlign)}, style.color);
    if (!e) return false;

    const float w = static_cast<float>(e->width), h = static_cast<float>(e->height);
    // Whole pixels keep glyph edges as crisp as SDL_ttf rasterised them.
    const float x = std::round(alignedStart(box.x, box.w, w, style.hAlign));
    const float y = std::round(alignedStart(box.y, box.h, h, style.vAlign));
    if (style.clip) {
        // Rounds the box outwards so no partly covered pixel is cut: x 10.5 and width 20 give x0
        // 10 and a clip width of 21.
        const int x0 = static_cast<int>(std::floor(box.x)), y0 = static_cast<int>(std::floor(box.y));
        canvas_.setClip(SDL_Rect{x0, y0, static_cast<int>(std::ceil(box.x + box.w)) - x0,
                                 static_cast<int>(std::ceil(box.y + box.h)) - y0});
    }
    canvas_.texture(e->texture, nullptr, SDL_FRect{x, y, w, h});
    if (style.clip) canvas_.clearClip();
    return true;
}

} // namespace tr
