#include "platform/render/Canvas.h"

#include <SDL.h>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <numbers>
#include <system_error>
#include <thread>
#include <vector>

namespace {
// stb's own deflate searches hard and takes tens of milliseconds for a 1280x720 frame; zlib at
// its fastest level, after the "sub" row filter, makes a file not much larger in a few. A frame's
// 3.6 MB still take zlib some 4 ms alone, so large images are cut into pieces deflated side by
// side and joined into one stream, as parallel gzip tools do: each piece but the last ends with a
// sync flush (on a byte boundary, the stream still open), and the checksum is combined from theirs.
constexpr std::size_t kPieceBytes = 512 * 1024;
constexpr unsigned kMaxPieces = 4;

struct Piece {
    std::unique_ptr<unsigned char[]> bytes; // left uninitialised: only what deflate writes is touched
    std::size_t size = 0;
};

bool deflatePiece(const unsigned char* data, std::size_t length, bool last, Piece& out) {
    z_stream z{};
    // Negative window bits: raw deflate, the one header and checksum are written around the pieces.
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    // A sync flush adds up to six bytes to what deflateBound promises.
    const std::size_t room = deflateBound(&z, uLong(length)) + 16;
    out.bytes.reset(new (std::nothrow) unsigned char[room]);
    if (!out.bytes) {
        deflateEnd(&z);
        return false;
    }
    z.next_in = const_cast<unsigned char*>(data);
    z.avail_in = uInt(length);
    z.next_out = out.bytes.get();
    z.avail_out = uInt(room);
    const int status = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    const bool ok = last ? status == Z_STREAM_END : status == Z_OK && z.avail_in == 0;
    out.size = z.total_out;
    deflateEnd(&z);
    return ok;
}

unsigned char* fastDeflate(unsigned char* data, int length, int* outLength, int /*quality*/) {
    const std::size_t total = std::size_t(std::max(length, 0));
    std::size_t pieces = 1;
#ifndef __EMSCRIPTEN__
    // The browser build has no threads to share the work with.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    pieces = std::clamp<std::size_t>(total / kPieceBytes, 1, std::min(kMaxPieces, cores));
#endif
    std::vector<Piece> parts(pieces);
    std::vector<uLong> sums(pieces, 0);
    std::vector<char> ok(pieces, 0);
    auto begin = [&](std::size_t i) { return total * i / pieces; };
    auto work = [&](std::size_t i) {
        const std::size_t from = begin(i), to = begin(i + 1);
        ok[i] = deflatePiece(data + from, to - from, i + 1 == pieces, parts[i]);
        sums[i] = adler32_z(adler32_z(0, nullptr, 0), data + from, to - from);
    };
    std::vector<std::thread> helpers;
    for (std::size_t i = 1; i < pieces; ++i) {
        try {
            helpers.emplace_back(work, i);
        } catch (const std::system_error&) {
            work(i); // no thread to be had: the piece is made here, the image is the same
        }
    }
    work(0);
    for (std::thread& t : helpers) t.join();
    if (std::find(ok.begin(), ok.end(), 0) != ok.end()) return nullptr;

    uLong adler = sums[0];
    std::size_t size = 2 + 4;
    for (std::size_t i = 0; i < pieces; ++i) {
        if (i > 0) adler = adler32_combine(adler, sums[i], z_off_t(begin(i + 1) - begin(i)));
        size += parts[i].size;
    }
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out) return nullptr;
    unsigned char* o = out;
    *o++ = 0x78; // deflate with a 32 KiB window
    *o++ = 0x01; // fastest level; makes the two header bytes a multiple of 31
    for (const Piece& part : parts) o = std::copy(part.bytes.get(), part.bytes.get() + part.size, o);
    for (int shift = 24; shift >= 0; shift -= 8) *o++ = static_cast<unsigned char>(adler >> shift);
    *outLength = int(size);
    return out;
}
} // namespace

// Static linkage keeps this copy of the encoder private, so another module embedding stb too
// cannot clash with it at link time.
#define STB_IMAGE_WRITE_STATIC
#define STBIW_ZLIB_COMPRESS fastDeflate
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace tr {

namespace {

SDL_Color toSdl(Color c) {
    const Rgba p = c.toRgba();
    return SDL_Color{p.r, p.g, p.b, p.a};
}

bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

} // namespace

bool gpuLikely() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec) || std::filesystem::exists("/dev/nvidia0", ec);
#else
    return true;
#endif
}

std::unique_ptr<Canvas> Canvas::createOffscreen(int width, int height, std::string* error) {
    std::unique_ptr<Canvas> canvas(new Canvas());
    if (!canvas->buildOffscreen(width, height)) {
        if (error) *error = canvas->lastError();
        return nullptr;
    }
    return canvas;
}

std::unique_ptr<Canvas> Canvas::createWindow(const WindowOptions& options, std::string* error) {
    std::unique_ptr<Canvas> canvas(new Canvas());
    auto bail = [&](const std::string& what) -> std::unique_ptr<Canvas> {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    // The software renderer draws into the window's own pixels. Left to itself SDL would show them
    // through a GPU texture, and creating that context costs a tenth of a second on a machine
    // without a GPU driver (where software drawing is the point). An environment setting still wins.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool software = driver && *driver ? SDL_strcasecmp(driver, "software") == 0 : options.software;
    if (software) SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return bail("cannot start video");
    canvas->ownsVideo_ = true;

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    canvas->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (!canvas->window_) return bail("cannot open window");

    if (!software) {
        Uint32 rflags = SDL_RENDERER_ACCELERATED;
        if (options.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
        canvas->renderer_ = SDL_CreateRenderer(canvas->window_, -1, rflags);
    }
    if (!canvas->renderer_) {
        canvas->renderer_ = SDL_CreateRenderer(canvas->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!canvas->renderer_) return bail("cannot create renderer");
    canvas->software_ = isSoftware(canvas->renderer_);
    canvas->batch_.setSnapToPixels(canvas->software_);
    ++canvas->generation_;
    return canvas;
}

Canvas::~Canvas() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Canvas::fail(const std::string& what) {
    lastError_ = what + ": " + SDL_GetError();
    return false;
}

bool Canvas::buildOffscreen(int width, int height) {
    if (width <= 0 || height <= 0) {
        lastError_ = "offscreen canvas needs a positive size";
        return false;
    }
    // ARGB8888 is the layout SDL's software blitters and fillers have fast paths for.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return fail("cannot allocate offscreen image");
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        SDL_FreeSurface(surface);
        return fail("cannot create software renderer");
    }
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = surface;
    renderer_ = renderer;
    software_ = true;
    batch_.setSnapToPixels(true);
    batch_.clear();
    ++generation_;
    return true;
}

int Canvas::width() const {
    if (surface_) return surface_->w;
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int Canvas::height() const {
    if (surface_) return surface_->h;
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

bool Canvas::resize(int width, int height) {
    if (width <= 0 || height <= 0) {
        lastError_ = "canvas size must be positive";
        return false;
    }
    if (!window_) return buildOffscreen(width, height);
    submit();
    SDL_SetWindowSize(window_, width, height);
    return true;
}

void Canvas::clear(Color background) {
    // Clearing ignores the clip rectangle, so anything still queued would be wiped anyway.
    batch_.clear();
    const Rgba c = background.toRgba();
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void Canvas::beginBatch(bool blended) {
    // SDL's software rasteriser blends each triangle through a temporary image the size of its
    // bounding box, which costs several times a plain fill. Opaque shapes therefore go out in
    // unblended runs; on a GPU the split buys nothing and would only add draw calls.
    if (!software_) blended = true;
    if (blended != batchBlended_ && !batch_.empty()) submit();
    batchBlended_ = blended;
}

void Canvas::submit() {
    if (batch_.empty()) return;
    if (software_) {
        batch_.roundPositions();
        batch_.prepareForSoftwareRenderer();
    }
    SDL_SetRenderDrawBlendMode(renderer_, batchBlended_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    const auto& v = batch_.vertices();
    const auto& i = batch_.indices();
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), i.data(),
                       static_cast<int>(i.size()));
    batch_.clear();
}

struct Canvas::Paint {
    SDL_Color fill;
    SDL_Color outline;
    float width; // 0 when there is no visible outline
};

bool Canvas::paint(const ShapeStyle& style, Paint& out) const {
    out.fill = toSdl(style.fill);
    out.outline = toSdl(style.outline);
    const bool hasOutline = out.outline.a != 0 && style.outlineWidth > 0.0f;
    out.width = hasOutline ? style.outlineWidth : 0.0f;
    return out.fill.a != 0 || hasOutline;
}

void Canvas::queue(std::span<const glm::vec2> contour, const ShapeStyle& style) {
    Paint p;
    if (!paint(style, p)) return;
    beginBatch((p.fill.a != 0 && p.fill.a != 255) || (p.width > 0.0f && p.outline.a != 255));
    batch_.fillAndOutline(contour, p.fill, p.outline, p.width);
}

void Canvas::queueInset(const Paint& p) {
    beginBatch((p.fill.a != 0 && p.fill.a != 255) || p.outline.a != 255);
    batch_.fillAndOutlineConvex(contour_, inner_, p.fill, p.outline);
}

void Canvas::rect(glm::vec2 centre, glm::vec2 halfSize, float angle, const ShapeStyle& style) {
    if (!(halfSize.x > 0.0f && halfSize.y > 0.0f)) return;
    Paint p;
    if (!paint(style, p)) return;
    contour_.clear();
    Tessellator::rect(centre, halfSize, angle, contour_);
    if (p.width == 0.0f) return queue(contour_, style);
    inner_.clear();
    const glm::vec2 innerHalf = halfSize - glm::vec2(p.width);
    if (innerHalf.x > 0.0f && innerHalf.y > 0.0f) Tessellator::rect(centre, innerHalf, angle, inner_);
    queueInset(p);
}

void Canvas::roundedRect(glm::vec2 centre, glm::vec2 halfSize, float cornerRadius, float angle,
                         const ShapeStyle& style) {
    if (!(halfSize.x > 0.0f && halfSize.y > 0.0f)) return;
    Paint p;
    if (!paint(style, p)) return;
    const float r = std::clamp(cornerRadius, 0.0f, std::min(halfSize.x, halfSize.y));
    if (!(r > 0.0f)) return rect(centre, halfSize, angle, style);
    contour_.clear();
    if (p.width == 0.0f) {
        Tessellator::roundedRect(centre, halfSize, r, angle, contour_);
        return queue(contour_, style);
    }
    // The inset of a rounded box is a rounded box, its corners sharp once the band is wider than
    // the radius.
    const int segments = Tessellator::segmentsFor(r, 0.5f * std::numbers::pi_v<float>);
    Tessellator::roundedRect(centre, halfSize, r, angle, contour_, segments);
    inner_.clear();
    const glm::vec2 innerHalf = halfSize - glm::vec2(p.width);
    if (innerHalf.x > 0.0f && innerHalf.y > 0.0f) {
        Tessellator::roundedRect(centre, innerHalf, std::max(r - p.width, 0.0f), angle, inner_, segments);
    }
    queueInset(p);
}

void Canvas::circle(glm::vec2 centre, float radius, const ShapeStyle& style) {
    if (!(radius > 0.0f)) return;
    Paint p;
    if (!paint(style, p)) return;
    contour_.clear();
    if (p.width == 0.0f) {
        Tessellator::circle(centre, radius, contour_);
        return queue(contour_, style);
    }
    const int segments = Tessellator::segmentsFor(radius, 2.0f * std::numbers::pi_v<float>);
    Tessellator::circle(centre, radius, contour_, segments);
    inner_.clear();
    if (p.width < radius) Tessellator::circle(centre, radius - p.width, inner_, segments);
    queueInset(p);
}

void Canvas::polygon(std::span<const glm::vec2> points, const ShapeStyle& style) { queue(points, style); }

void Canvas::capsule(glm::vec2 a, glm::vec2 b, float radius, const ShapeStyle& style) {
    if (!(radius > 0.0f)) return;
    Paint p;
    if (!paint(style, p)) return;
    contour_.clear();
    if (p.width == 0.0f) {
        Tessellator::capsule(a, b, radius, contour_);
        return queue(contour_, style);
    }
    const int segments = Tessellator::segmentsFor(radius, std::numbers::pi_v<float>);
    Tessellator::capsule(a, b, radius, contour_, segments);
    inner_.clear();
    if (p.width < radius) Tessellator::capsule(a, b, radius - p.width, inner_, segments);
    queueInset(p);
}

void Canvas::triangles(std::span<const glm::vec2> corners, Color color) {
    const SDL_Color c = toSdl(color);
    if (c.a == 0) return;
    beginBatch(c.a != 255);
    batch_.triangles(corners, c);
}

void Canvas::line(glm::vec2 a, glm::vec2 b, float width, Color color) {
    const glm::vec2 pts[2] = {a, b};
    polyline(pts, width, color, false);
}

void Canvas::polyline(std::span<const glm::vec2> points, float width, Color color, bool closed) {
    const SDL_Color c = toSdl(color);
    if (c.a == 0 || !(width > 0.0f)) return;
    beginBatch(c.a != 255);
    batch_.stroke(points, width, c, closed);
}

void Canvas::texture(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst) {
    if (!texture) return;
    submit();
    SDL_RenderCopyF(renderer_, texture, src, &dst);
}

void Canvas::setClip(const SDL_Rect& rect) {
    submit();
    SDL_RenderSetClipRect(renderer_, &rect);
}

void Canvas::clearClip() {
    submit();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void Canvas::flush() {
    submit();
    SDL_RenderFlush(renderer_);
}

void Canvas::present() {
    submit();
    if (window_) {
        SDL_RenderPresent(renderer_);
    } else {
        SDL_RenderFlush(renderer_);
    }
}

std::vector<std::uint8_t> Canvas::readRgba() {
    submit();
    const int w = width(), h = height();
    if (w <= 0 || h <= 0) return {};
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // The offscreen image is ours to read: swapping red and blue in one pass is several times
    // quicker than SDL's general pixel conversion, which a screenshot would otherwise wait on.
    if (surface_ && surface_->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(surface_) &&
        SDL_BYTEORDER == SDL_LIL_ENDIAN && SDL_RenderFlush(renderer_) == 0) {
        for (int y = 0; y < h; ++y) {
            const auto* row =
                static_cast<const std::uint8_t*>(surface_->pixels) + std::ptrdiff_t(y) * surface_->pitch;
            std::uint8_t* out = pixels.data() + std::size_t(y) * std::size_t(w) * 4;
            for (int x = 0; x < w; ++x) {
                std::uint32_t argb;
                std::memcpy(&argb, row + std::size_t(x) * 4, 4);
                const std::uint32_t rgba =
                    (argb & 0xff00ff00u) | ((argb >> 16) & 0xffu) | ((argb & 0xffu) << 16);
                std::memcpy(out + std::size_t(x) * 4, &rgba, 4);
            }
        }
        return pixels;
    }
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0) {
        fail("cannot read pixels");
        return {};
    }
    return pixels;
}

Rgba Canvas::pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return {};
    submit();
    const SDL_Rect one{x, y, 1, 1};
    std::uint8_t p[4] = {0, 0, 0, 0};
    if (SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, p, 4) != 0) {
        fail("cannot read pixel");
        return {};
    }
    return {p[0], p[1], p[2], p[3]};
}

bool Canvas::savePng(const std::string& path) {
    std::vector<std::uint8_t> pixels = readRgba();
    if (pixels.empty()) return false;
    const int w = width(), h = height();
    // A screenshot is what the screen shows, and a screen has no see-through pixels: the image's
    // alpha is only what blending left (253 under a translucent panel). Without it a quarter less
    // is filtered and deflated.
    for (std::size_t from = 0, to = 0; from < pixels.size(); from += 4, to += 3) {
        pixels[to] = pixels[from];
        pixels[to + 1] = pixels[from + 1];
        pixels[to + 2] = pixels[from + 2];
    }
    stbi_write_force_png_filter = 1; // "sub": cheap, and flat shapes compress well after it
    if (stbi_write_png(path.c_str(), w, h, 3, pixels.data(), w * 3) == 0) {
        lastError_ = "cannot write " + path;
        return false;
    }
    return true;
}

bool Canvas::setFullscreen(bool on) {
    if (!window_) {
        lastError_ = "an offscreen canvas has no window to make fullscreen";
        return false;
    }
    submit();
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        return fail("cannot change fullscreen");
    }
    return true;
}

bool Canvas::isFullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

} // namespace tr
