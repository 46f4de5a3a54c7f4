#include "platform/physics/EdgeCollider.h"

#include <algorithm>

#include "platform/physics/ShapeRules.h"

namespace tr {

void EdgeCollider::describe(TypeBuilder<EdgeCollider>& t) {
    // Keys come in alphabetical order, so "loop" is known when "points" is checked; a loop read
    // after its points checks what only a loop needs.
    t.fieldWith("loop", "true or false",
                [](EdgeCollider& c, const FieldValue& j, const LoadContext& ctx, std::string& e) {
                    if (!Codec<bool>::read(j, c.loop_, ctx, e)) return false;
                    if (c.loop_ && c.pointsRead_) {
                        if (std::string problem = shapes::checkChain(c.points_, true); !problem.empty()) {
                            e = problem;
                            return false;
                        }
                    }
                    return true;
                });
    t.fieldWith("points", "a list of [x, y] points",
                [](EdgeCollider& c, const FieldValue& j, const LoadContext& ctx, std::string& e) {
                    std::vector<glm::vec2> pts;
                    if (!Codec<std::vector<glm::vec2>>::read(j, pts, ctx, e)) return false;
                    if (std::string problem = shapes::checkChain(pts, c.loop_); !problem.empty()) {
                        e = problem;
                        return false;
                    }
                    c.points_ = std::move(pts);
                    c.pointsRead_ = true;
                    return true;
                });
    t.field("twoSided", &EdgeCollider::twoSided_);
    describeCommon(t);
}

namespace {
void makeChain(b2ChainShape& chain, const std::vector<b2Vec2>& v, bool loop) {
    if (loop) {
        chain.CreateLoop(v.data(), int(v.size()));
        return;
    }
    // Ghost vertices carry the end segments straight on, so the ends behave like the middle.
    const std::size_t n = v.size();
    chain.CreateChain(v.data(), int(n), v[0] + (v[0] - v[1]), v[n - 1] + (v[n - 1] - v[n - 2]));
}
} // namespace

std::string EdgeCollider::makeShapes(const phys::Affine2& toHost, ColliderShapes& out) const {
    std::vector<glm::vec2> pts;
    pts.reserve(points_.size());
    for (glm::vec2 p : points_) pts.push_back(toHost.apply(p));
    if (std::string problem = shapes::checkChain(pts, loop_); !problem.empty()) return problem;
    // A Box2D chain faces right of its direction of travel: what comes from the right is stopped,
    // what comes from the left passes. Ours are solid on the right, so they go to Box2D the other
    // way round, unless a mirroring scale has already turned them round.
    if (loop_) {
        // Solid inside: counter-clockwise for Box2D, whose free side is then outside.
        if (shapes::twiceSignedArea(pts) < 0.f) std::reverse(pts.begin(), pts.end());
    } else if (toHost.det() > 0.f) {
        std::reverse(pts.begin(), pts.end());
    }
    std::vector<b2Vec2> v;
    v.reserve(pts.size());
    for (glm::vec2 p : pts) v.push_back(phys::toB2(p));
    out.kind = ColliderShapes::Kind::Chain;
    makeChain(out.chains[0], v, loop_);
    out.chainCount = 1;
    if (twoSided_) {
        std::reverse(v.begin(), v.end());
        makeChain(out.chains[1], v, loop_);
        out.chainCount = 2;
    }
    return {};
}

void EdgeCollider::setPoints(std::vector<glm::vec2> points) {
    points_ = std::move(points);
    shapeChanged();
}

void EdgeCollider::setLoop(bool on) {
    loop_ = on;
    shapeChanged();
}

void EdgeCollider::setTwoSided(bool on) {
    twoSided_ = on;
    shapeChanged();
}

} // namespace tr
