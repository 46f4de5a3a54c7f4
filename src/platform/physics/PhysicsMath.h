#pragma once
// Conversions between the engine's world (glm, degrees, entity poses) and Box2D's (b2Vec2,
// radians, body frames). Only physics code includes this.
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_math.h>
#include <box2d/b2_world.h>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat2x2.hpp>
#include <glm/vec2.hpp>

#include "platform/core/Entity.h"

namespace tr::phys {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.f;
constexpr float kRadToDeg = 180.f / kPi;

inline b2Vec2 toB2(glm::vec2 v) { return {v.x, v.y}; }
inline glm::vec2 toGlm(b2Vec2 v) { return {v.x, v.y}; }
inline bool finite(float v) { return std::isfinite(v); }
inline bool finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool finite(b2Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
/// All of a body's pose and velocity at once, for the write-back of every moving body each step:
/// x - x is 0 for every finite x and NaN for an infinity or a NaN, and a NaN spreads through the sum.
inline bool finite(b2Vec2 p, float a, b2Vec2 v) {
    return ((p.x - p.x) + (p.y - p.y)) + ((a - a) + ((v.x - v.x) + (v.y - v.y))) == 0.f;
}

/// An angle in radians brought into (-pi, pi].
inline float wrapPi(float a) {
    // remainder() is exact and leaves anything within half a turn as it is: a body turned by a
    // step or two needs no call.
    if (!(std::abs(a) <= kPi)) a = std::remainder(a, 2.f * kPi);
    return a <= -kPi ? a + 2.f * kPi : a;
}

/// A 2D affine map: p -> m * p + t.
struct Affine2 {
    glm::mat2 m{1.f};
    glm::vec2 t{0.f};
    glm::vec2 apply(glm::vec2 p) const { return m * p + t; }
    float det() const { return m[0][0] * m[1][1] - m[1][0] * m[0][1]; }
    bool near(const Affine2& o, float eps = 1e-5f) const {
        for (int c = 0; c < 2; ++c)
            for (int r = 0; r < 2; ++r)
                if (std::abs(m[c][r] - o.m[c][r]) > eps) return false;
        return std::abs(t.x - o.t.x) <= eps && std::abs(t.y - o.t.y) <= eps;
    }
};

/// The frame a body takes from its entity: the world position in x, y and the z angle. Tilts about
/// x and y (a mirrored sprite) and scale stay with the entity and reach the shapes instead.
inline b2Transform entityFrame(const Entity& e) {
    glm::vec3 p = e.position();
    return b2Transform(b2Vec2(p.x, p.y), b2Rot(e.angle() * kDegToRad));
}

/// The rotation about z whose cosine and sine are those of `q` (Box2D keeps both for every
/// body). Half-angle formulas, each in the range where it keeps its precision.
inline glm::quat zRotationOf(const b2Rot& q) {
    float w, z;
    if (q.c >= 0.f) {
        w = std::sqrt((1.f + q.c) * 0.5f);
        z = q.s / (2.f * w);
    } else {
        z = std::copysign(std::sqrt((1.f - q.c) * 0.5f), q.s);
        w = q.s / (2.f * z);
    }
    return glm::quat(w, 0.f, 0.f, z);
}

/// entityFrame() without going through the angle, for telling whether a body is where its
/// entity is. Not for making poses: a half turn may come out as +pi where entityFrame() gives -pi.
inline b2Transform entityFrameToCompare(const Entity& e) {
    const glm::vec3 p = e.position();
    const glm::vec3 x = e.rotation() * glm::vec3(1.f, 0.f, 0.f);
    const float len = std::sqrt(x.x * x.x + x.y * x.y);
    b2Transform f;
    f.p.Set(p.x, p.y);
    if (len < 1e-12f) {
        f.q.SetIdentity();
    } else {
        f.q.c = x.x / len;
        f.q.s = x.y / len;
    }
    return f;
}

/// Maps points in `e`'s local coordinates (scale, mirroring and all) into `frame`.
inline Affine2 entityToFrame(const Entity& e, const b2Transform& frame) {
    glm::mat2 local;
    glm::vec2 origin;
    e.worldMatrixXY(local, origin);
    // Inverse of the frame's rotation (its transpose).
    glm::mat2 inv(glm::vec2(frame.q.c, -frame.q.s), glm::vec2(frame.q.s, frame.q.c));
    Affine2 a;
    a.m = inv * local;
    a.t = inv * (origin - toGlm(frame.p));
    return a;
}

/// Wakes every dynamic body near `b`'s fixtures. Box2D neither wakes what a teleported or
/// reshaped body now touches, nor updates contacts between sleeping and static bodies.
inline void wakeAround(b2Body* b) {
    struct Waker : b2QueryCallback {
        b2Body* self;
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody() != self && f->GetBody()->GetType() == b2_dynamicBody)
                f->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    waker.self = b;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i)
            b->GetWorld()->QueryAABB(&waker, f->GetAABB(i));
}

} // namespace tr::phys
