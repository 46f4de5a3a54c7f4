#pragma once

#include <glm/vec2.hpp>

namespace tr {

// Pixel rectangle a view draws into (origin top-left).
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;
};

// Orthographic side-view camera. The world is in metres with y up; the screen is in pixels with
// y down. `size` is half the visible world height, so zooming keeps the vertical framing
// independent of window shape and a wider window simply shows more of the track.
class View2D {
public:
    View2D() = default;
    View2D(glm::vec2 centre, float size, Viewport viewport)
        : centre_(centre), size_(size), viewport_(viewport) {}

    glm::vec2 centre() const { return centre_; }
    void setCentre(glm::vec2 centre) { centre_ = centre; }
    float size() const { return size_; }
    // Non-positive sizes are ignored: they would flip or collapse the picture.
    void setSize(float size);
    const Viewport& viewport() const { return viewport_; }
    void setViewport(Viewport viewport) { viewport_ = viewport; }

    float pixelsPerMetre() const;
    float aspect() const;
    // Half the visible world extent in metres: (size * aspect, size).
    glm::vec2 halfExtents() const;

    glm::vec2 worldToScreen(glm::vec2 world) const;
    glm::vec2 screenToWorld(glm::vec2 screen) const;
    float toPixels(float metres) const { return metres * pixelsPerMetre(); }
    float toMetres(float pixels) const { return pixels / pixelsPerMetre(); }
    // A body's counter-clockwise world angle as the clockwise-positive screen angle Canvas takes.
    static float toScreenAngle(float worldRadians) { return -worldRadians; }

    // True when a world-space box overlaps what the view shows, for skipping off-screen bodies.
    bool overlaps(glm::vec2 worldMin, glm::vec2 worldMax) const;

private:
    glm::vec2 centre_{0.0f, 0.0f};
    float size_ = 10.0f;
    Viewport viewport_{};
};

} // namespace tr
