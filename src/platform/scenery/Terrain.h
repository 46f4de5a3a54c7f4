#pragma once
// A piece of ground written once: the surface points give the solid edge the riders roll on, the
// earth drawn below it and the grass along its top, so the three never drift apart when a level
// designer moves a hill.
#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/Registry.h"
#include "platform/render/Color.h"
#include "platform/render/ColorCodec.h"

namespace tr {

class EdgeCollider;

class Terrain : public Component {
    TR_COMPONENT_TYPE(Terrain)
public:
    static void describe(TypeBuilder<Terrain>& t);

    /// The surface, left to right, in local metres: at least 2 points, x never going back (a
    /// vertical step is fine), no point repeating the one before it.
    std::vector<glm::vec2> points;
    /// How far the earth reaches below the lowest surface point, metres (> 0).
    float depth = 8.f;
    Color color = Color::fromBytes(0x8a, 0x5a, 0x34);
    Color outlineColor = Color::fromBytes(0x6e, 0x45, 0x27);
    float outlineWidth = 0.08f;
    /// Grass along the surface; width 0 leaves it bare.
    Color grassColor = Color::fromBytes(0x5f, 0xae, 0x3e);
    float grassWidth = 0.28f;
    /// The darker line under the grass.
    Color grassEdgeColor = Color::fromBytes(0x3f, 0x7f, 0x2a);
    float grassEdgeWidth = 0.06f;
    float friction = 0.9f;
    /// Solid from below too, so nothing thrown under a hill falls through it.
    bool twoSided = true;
    /// The earth's sorting order; the grass draws one above it.
    int sortingOrder = -10;

    /// Empty when `pts` make a surface; otherwise why not.
    static std::string checkSurface(const std::vector<glm::vec2>& pts);
    /// The outline of the earth: the surface, then down to the bottom and back.
    std::vector<glm::vec2> fillOutline() const;
    /// The surface moved straight down by `drop` metres (grass lines hang under the edge).
    std::vector<glm::vec2> surfaceLowered(float drop) const;

    EdgeCollider* collider() const { return collider_; }

    void onAttached() override;

private:
    EdgeCollider* collider_ = nullptr;
};

} // namespace tr
