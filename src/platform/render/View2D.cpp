/*
 * Converts between world metres and viewport pixels with one scale for both axes, taken from the
 * viewport height and the half height shown.
 */
#include "platform/render/View2D.h"

#include <algorithm>

namespace tr {

void View2D::setSize(float size) {
    if (size > 0.0f) size_ = size;
}

// A height below 1 counts as 1, so an empty viewport does not give a zero scale to divide by.
float View2D::pixelsPerMetre() const {
    return static_cast<float>(std::max(viewport_.height, 1)) / (2.0f * size_);
}

float View2D::aspect() const {
    return static_cast<float>(std::max(viewport_.width, 1)) /
           static_cast<float>(std::max(viewport_.height, 1));
}

glm::vec2 View2D::halfExtents() const { return {size_ * aspect(), size_}; }

// With an 800x600 viewport at the origin, size 10 and centre (0, 0), the scale is 30 and world (1,
// 2) lands on (430, 240); y is subtracted because the axes point opposite ways.
glm::vec2 View2D::worldToScreen(glm::vec2 world) const {
    const float ppm = pixelsPerMetre();
    return {static_cast<float>(viewport_.x) + 0.5f * static_cast<float>(viewport_.width) +
                (world.x - centre_.x) * ppm,
            static_cast<float>(viewport_.y) + 0.5f * static_cast<float>(viewport_.height) -
                (world.y - centre_.y) * ppm};
}

glm::vec2 View2D::screenToWorld(glm::vec2 screen) const {
    const float ppm = pixelsPerMetre();
    return {
        centre_.x +
            (screen.x - static_cast<float>(viewport_.x) - 0.5f * static_cast<float>(viewport_.width)) / ppm,
        centre_.y -
            (screen.y - static_cast<float>(viewport_.y) - 0.5f * static_cast<float>(viewport_.height)) / ppm};
}

// Boxes that only touch the edge count as overlapping.
bool View2D::overlaps(glm::vec2 worldMin, glm::vec2 worldMax) const {
    const glm::vec2 half = halfExtents();
    return worldMax.x >= centre_.x - half.x && worldMin.x <= centre_.x + half.x &&
           worldMax.y >= centre_.y - half.y && worldMin.y <= centre_.y + half.y;
}

} // namespace tr
