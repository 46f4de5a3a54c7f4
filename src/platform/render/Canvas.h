#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <SDL_render.h>
#include <SDL_video.h>
#include <glm/vec2.hpp>

#include "platform/render/Color.h"
#include "platform/render/Tessellator.h"

namespace tr {

// How a shape is painted. An invisible fill (alpha 0) draws only the outline; a zero width or an
// invisible outline colour draws only the fill. The outline lies inside the shape's edge.
struct ShapeStyle {
    Color fill = colors::white;
    Color outline = colors::transparent;
    float outlineWidth = 0.0f;
};

struct WindowOptions {
    std::string title = "Trapride";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // Skip the GPU renderer (for machines whose drivers misbehave, or that have no GPU at all).
    bool software = false;
};

/// False when the system shows no graphics device a GPU driver could use (Linux: no /dev/dri,
/// no /dev/nvidia0), as in a container or under a virtual display: OpenGL would then be drawn by
/// the CPU anyway, after a tenth of a second or more of setting it up and compiling its shaders.
bool gpuLikely();

// A drawing surface: a real window or an offscreen image with no display behind it.
//
// Coordinates are pixels, x right and y down, with float precision; pixel (x, y) covers
// [x, x+1) x [y, y+1). Angles are radians in those axes, so a positive angle turns clockwise on
// screen. Shapes are queued into one geometry batch and handed to SDL only when something needs
// the pixels (present, read-back, a texture draw) or the blend state changes, so drawing
// thousands of small shapes a frame stays cheap.
//
// Nothing here throws; failures are reported through return values and lastError().
class Canvas {
public:
    // Renders into memory with SDL's software renderer. Needs no display and does not start SDL's
    // video subsystem, so it works on a headless machine.
    static std::unique_ptr<Canvas> createOffscreen(int width, int height, std::string* error = nullptr);
    // Opens a resizable window, preferring an accelerated renderer and falling back to software.
    static std::unique_ptr<Canvas> createWindow(const WindowOptions& options, std::string* error = nullptr);

    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool isWindowed() const { return window_ != nullptr; }
    // Drawable size in pixels; for a window this follows the user's resizing (and high-DPI scale).
    int width() const;
    int height() const;
    // Offscreen: reallocates the image (its content is lost). Window: asks for a new window size.
    bool resize(int width, int height);

    void clear(Color background);
    void rect(glm::vec2 centre, glm::vec2 halfSize, float angle, const ShapeStyle& style);
    void roundedRect(glm::vec2 centre, glm::vec2 halfSize, float cornerRadius, float angle,
                     const ShapeStyle& style);
    void circle(glm::vec2 centre, float radius, const ShapeStyle& style);
    // Any simple polygon, either winding; concave ones are triangulated.
    void polygon(std::span<const glm::vec2> points, const ShapeStyle& style);
    // A stadium: the set of points within `radius` of the segment a-b.
    void capsule(glm::vec2 a, glm::vec2 b, float radius, const ShapeStyle& style);
    // A precomputed mesh (terrain, debris): every three points are one triangle.
    void triangles(std::span<const glm::vec2> corners, Color color);
    void line(glm::vec2 a, glm::vec2 b, float width, Color color);
    void polyline(std::span<const glm::vec2> points, float width, Color color, bool closed = false);
    // Draws an SDL texture made on renderer(); src null means the whole texture.
    void texture(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst);

    // Restricts drawing to a rectangle until clearClip().
    void setClip(const SDL_Rect& rect);
    void clearClip();

    // Hands queued shapes to SDL and makes it execute them.
    void flush();
    // Shows the frame (window); offscreen it only flushes.
    void present();

    // Top-down rows of width()*height() RGBA bytes; empty on failure.
    std::vector<std::uint8_t> readRgba();
    // Out-of-range coordinates read as transparent black.
    Rgba pixel(int x, int y);
    bool savePng(const std::string& path);

    bool setFullscreen(bool on);
    bool isFullscreen() const;
    bool toggleFullscreen() { return setFullscreen(!isFullscreen()); }

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    // Bumped whenever the renderer is rebuilt; textures made on an older one are gone.
    std::uint64_t rendererGeneration() const { return generation_; }
    const std::string& lastError() const { return lastError_; }

private:
    Canvas() = default;
    bool buildOffscreen(int width, int height);
    struct Paint;
    bool paint(const ShapeStyle& style, Paint& out) const;
    void queue(std::span<const glm::vec2> contour, const ShapeStyle& style);
    // Fills contour_ and bands it against inner_ (the exact inset; empty when the band is all).
    void queueInset(const Paint& paint);
    void beginBatch(bool blended);
    void submit();
    bool fail(const std::string& what);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr; // offscreen only
    bool ownsVideo_ = false;
    bool batchBlended_ = false;
    bool software_ = true;
    std::uint64_t generation_ = 0;
    Tessellator batch_;
    std::vector<glm::vec2> contour_;
    std::vector<glm::vec2> inner_;
    std::string lastError_;
};

} // namespace tr
