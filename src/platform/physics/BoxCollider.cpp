/*
 * Turns a box's size, offset and angle into one four-cornered Box2D polygon in the frame of the
 * body that carries it. The setters store what they get and call shapeChanged(), which reshapes a
 * live collider through makeShapes(). That returns an empty string with the polygon filled in, or
 * the reason there is none.
 */
#include "platform/physics/BoxCollider.h"

#include <vector>

#include "platform/physics/ShapeRules.h"

namespace tr {

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    describeCommon(t);
    t.fieldWith("size", "[width, height], both above 0",
                [](BoxCollider& c, const FieldValue& j, const LoadContext& ctx, std::string& e) {
                    glm::vec2 s;
                    if (!Codec<glm::vec2>::read(j, s, ctx, e)) return false;
                    // Negated so that NaN, which fails both comparisons, is refused too; size_
                    // then keeps its old value.
                    if (!(s.x > 0.f && s.y > 0.f)) {
                        e = "a box needs a width and a height above 0";
                        return false;
                    }
                    c.size_ = s;
                    return true;
                });
    t.field("offset", &BoxCollider::offset_);
    t.field("angle", &BoxCollider::angle_);
}

std::string BoxCollider::makeShapes(const phys::Affine2& toHost, ColliderShapes& out) const {
    if (!phys::finite(size_) || !(size_.x > 0.f && size_.y > 0.f))
        return "a box needs a width and a height above 0";
    if (!phys::finite(offset_) || !phys::finite(angle_)) return "its offset or angle is not a finite number";
    const float c = std::cos(angle_ * phys::kDegToRad), s = std::sin(angle_ * phys::kDegToRad);
    const glm::vec2 h = size_ * 0.5f;
    std::vector<glm::vec2> pts;
    // The corners run counter-clockwise and turn about the box's centre before the offset is
    // added: with size (2, 1) at 90 degrees, corner (1, -0.5) becomes (0.5, 1).
    for (glm::vec2 k : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
        glm::vec2 p = k * h;
        pts.push_back(toHost.apply(offset_ + glm::vec2(c * p.x - s * p.y, s * p.x + c * p.y)));
    }
    if (std::string problem = shapes::checkPolygon(pts); !problem.empty())
        return "at its entity's scale, " + problem;
    b2Vec2 v[4];
    for (int i = 0; i < 4; ++i) v[i] = phys::toB2(pts[std::size_t(i)]);
    out.kind = ColliderShapes::Kind::Polygon;
    out.polygon.Set(v, 4);
    return {};
}

// An unusable size is stored all the same; makeShapes() then refuses it and a live collider loses
// its fixture until a later value works.
void BoxCollider::setSize(glm::vec2 size) {
    size_ = size;
    shapeChanged();
}

void BoxCollider::setOffset(glm::vec2 offset) {
    offset_ = offset;
    shapeChanged();
}

void BoxCollider::setAngle(float degrees) {
    angle_ = degrees;
    shapeChanged();
}

} // namespace tr
