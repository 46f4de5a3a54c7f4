#pragma once
// A vector shape drawn at its entity's world pose and scale: the game has no bitmap art, so riders,
// vehicles, traps and blood are all made of these.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/Registry.h"
#include "platform/render/Color.h"
#include "platform/render/ColorCodec.h"

namespace tr {

class Canvas;
class View2D;

enum class SpriteShape { Rect, RoundedRect, Circle, Polygon, Capsule, Line };

template <>
struct Codec<SpriteShape> {
    static const char* label() { return "rect, roundedRect, circle, polygon, capsule or line"; }
    static bool read(const FieldValue& j, SpriteShape& out, const LoadContext&, std::string& err) {
        return EnumCodec<SpriteShape>::readNamed(j, out,
                                                 {{"rect", SpriteShape::Rect},
                                                  {"roundedRect", SpriteShape::RoundedRect},
                                                  {"circle", SpriteShape::Circle},
                                                  {"polygon", SpriteShape::Polygon},
                                                  {"capsule", SpriteShape::Capsule},
                                                  {"line", SpriteShape::Line}},
                                                 err);
    }
};

class Sprite : public Component {
    TR_COMPONENT_TYPE(Sprite)
public:
    static void describe(TypeBuilder<Sprite>& t);

    SpriteShape shape = SpriteShape::Rect;
    /// rect, roundedRect, capsule: width and height in local metres (a capsule runs along the longer side).
    glm::vec2 size{1.f, 1.f};
    /// circle: radius in local metres.
    float radius = 0.5f;
    /// roundedRect: corner radius in local metres.
    float corner = 0.1f;
    /// polygon (at least 3, any simple outline) and line (at least 2): local metres.
    std::vector<glm::vec2> points;
    /// Where the shape's centre sits in the entity's local frame (metres).
    glm::vec2 offset{0.f};
    Color color = colors::white;
    Color outlineColor = colors::transparent;
    /// Metres, inside the shape's edge, so the outline never makes a part look bigger than its body.
    float outlineWidth = 0.f;
    /// line: stroke width in metres.
    float lineWidth = 0.05f;
    /// Higher draws on top; sprites of equal order keep the order of the entity tree.
    int sortingOrder = 0;

    void setColor(Color c) { color = c; }
    /// Drawn or not: the component's enabled flag.
    bool visible() const { return enabled(); }
    void setVisible(bool v) { setEnabled(v); }

    /// Box around the shape in local metres, outline included.
    void localBounds(glm::vec2& min, glm::vec2& max) const;
    /// Draws the shape as seen through `view`, with `world` as the entity's world matrix (the
    /// physics module may hand in an interpolated pose instead of the entity's own).
    void draw(Canvas& canvas, const View2D& view, const glm::mat4& world) const;
};

} // namespace tr
