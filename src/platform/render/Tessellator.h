#pragma once

#include <span>
#include <vector>

#include <SDL_render.h>
#include <glm/vec2.hpp>

#include "platform/render/PolygonMath.h"

namespace tr {

// Turns shapes into triangles for SDL_RenderGeometry and accumulates them into one vertex/index
// batch. It knows nothing about SDL state: Canvas decides when a batch is submitted.
//
// Triangles are laid out for SDL's software rasteriser, which walks every pixel of a triangle's
// bounding box: convex fills are strips that zigzag down from the topmost vertex (wide, flat
// triangles) rather than fans of slivers that each span half the shape.
class Tessellator {
public:
    // Outline bands sit inside the contour so an outlined shape covers the same pixels as an
    // unoutlined one: what the player sees matches the body the physics moves.
    void fill(std::span<const glm::vec2> contour, SDL_Color fill);
    // Mitres the inner edge of the band, which suits arbitrary polygons.
    void fillAndOutline(std::span<const glm::vec2> contour, SDL_Color fill, SDL_Color outline,
                        float outlineWidth);
    // For shapes whose exact inner edge is known (a circle's is a smaller circle): `inner` matches
    // `outer` point for point, and an empty `inner` means the band covers the whole shape.
    void fillAndOutlineConvex(std::span<const glm::vec2> outer, std::span<const glm::vec2> inner,
                              SDL_Color fill, SDL_Color outline);
    // A ready-made triangle list: every three points are one triangle.
    void triangles(std::span<const glm::vec2> corners, SDL_Color color);
    // A band of the given width centred on the path, square-ended, mitred at the joints.
    void stroke(std::span<const glm::vec2> path, float width, SDL_Color color, bool closed);

    void clear();
    // For SDL's software renderer: convex fills are laid out on whole-pixel vertices, so rounding
    // at submission cannot flip a thin triangle over its neighbours (which would blend translucent
    // pixels twice).
    void setSnapToPixels(bool snap) { snap_ = snap; }
    // SDL's software renderer truncates vertex positions to whole pixels, which drags every shape up
    // and left by up to a pixel; rounding first halves the error and makes it symmetric.
    void roundPositions();
    // SDL 2.26's software renderer pairs up consecutive triangles looking for rectangles. A pair
    // that shares vertex indices can be taken for a rectangle it is not, and the wrong box gets
    // filled; a pair that only shares two corners sends it down a path that allocates for every
    // triangle, which was most of the cost of a frame of curved shapes. Gives every triangle its
    // own vertices and puts a zero-area triangle between pairs of the second kind, except real
    // rectangles, which keep SDL's fast fill. Call after roundPositions(), on the final batch.
    void prepareForSoftwareRenderer();
    bool empty() const { return indices_.empty(); }
    const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

    // Contours, appended to `out`. Angles are radians in screen axes (y down), so a positive angle
    // turns clockwise as seen on screen. Curves get enough segments to stay within a fraction of a
    // pixel of the true curve, so small circles (blood drops) stay cheap. A positive `segments`
    // overrides that count (per full circle, per corner, per end), so an inset copy of a shape can
    // have exactly as many points as the shape. With it, a rounded rectangle keeps its corner
    // points even at zero radius.
    static void circle(glm::vec2 centre, float radius, std::vector<glm::vec2>& out, int segments = 0);
    static void rect(glm::vec2 centre, glm::vec2 halfSize, float angle, std::vector<glm::vec2>& out);
    static void roundedRect(glm::vec2 centre, glm::vec2 halfSize, float cornerRadius, float angle,
                            std::vector<glm::vec2>& out, int segments = 0);
    static void capsule(glm::vec2 a, glm::vec2 b, float radius, std::vector<glm::vec2>& out,
                        int segments = 0);
    static int segmentsFor(float radius, float arcRadians);

private:
    void emitConvex(std::span<const glm::vec2> pts, SDL_Color color);
    void emitConcave(std::span<const glm::vec2> pts, SDL_Color color);
    void emitBand(std::span<const glm::vec2> outer, std::span<const glm::vec2> inner, SDL_Color color);
    int pushVertex(glm::vec2 p, SDL_Color color);

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    // Scratch reused between shapes so a frame of drawing does not allocate.
    std::vector<glm::vec2> clean_;
    std::vector<glm::vec2> inner_;
    std::vector<glm::vec2> innerFill_;
    std::vector<int> earIndices_;
    std::vector<glm::vec2> snapped_;
    std::vector<glm::vec2> hull_;
    std::vector<SDL_Vertex> unsharedVertices_;
    std::vector<int> unsharedIndices_;
    bool snap_ = false;
};

} // namespace tr
