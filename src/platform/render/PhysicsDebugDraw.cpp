/*
 * Draws the physics world in layers: fixtures first, then joints, then contact points, so the
 * later marks lie on top. Fixture vertices go from body space to world space to the screen, while
 * joint anchors and contact points are in world space already. Line widths and marker radii are
 * fixed pixel sizes, independent of the view. Without a physics world nothing is drawn.
 */
#include "platform/render/PhysicsDebugDraw.h"

#include <box2d/b2_body.h>
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Canvas.h"
#include "platform/render/View2D.h"

namespace tr {

namespace {

const Color kStatic = Color::fromBytes(150, 150, 160);
const Color kKinematic = Color::fromBytes(90, 150, 255);
const Color kAwake = Color::fromBytes(80, 230, 120);
const Color kAsleep = Color::fromBytes(60, 130, 80);
const Color kTrigger = Color::fromBytes(255, 210, 60);
const Color kJoint = Color::fromBytes(220, 90, 255);
const Color kContact = Color::fromBytes(255, 60, 60);

// The sensor test comes first, so a trigger looks the same on any type of body. Only dynamic
// bodies reach the default branch, where sleep state matters.
Color colourOf(const b2Body& b, const b2Fixture& f) {
    if (f.IsSensor()) return kTrigger;
    switch (b.GetType()) {
    case b2_staticBody:
        return kStatic;
    case b2_kinematicBody:
        return kKinematic;
    default:
        return b.IsAwake() ? kAwake : kAsleep;
    }
}

// b2Mul rotates the point by the body's angle and then adds its position, giving the world point
// the view expects.
glm::vec2 onScreen(const View2D& view, const b2Transform& xf, b2Vec2 local) {
    const b2Vec2 w = b2Mul(xf, local);
    return view.worldToScreen({w.x, w.y});
}

void drawFixture(const b2Body& body, const b2Fixture& f, Canvas& canvas, const View2D& view,
                 std::vector<glm::vec2>& pts) {
    const b2Transform& xf = body.GetTransform();
    const Color c = colourOf(body, f);
    // Trigger areas are outlined only: a level-wide one would tint the whole picture.
    const ShapeStyle style{f.IsSensor() ? colors::transparent : c.withAlpha(0.25f), c, 1.5f};
    const b2Shape* shape = f.GetShape();
    // The caller lends one buffer to all fixtures, so the previous shape's vertices must go first;
    // clearing keeps the capacity and saves an allocation per shape.
    pts.clear();
    switch (shape->GetType()) {
    case b2Shape::e_circle: {
        const auto* s = static_cast<const b2CircleShape*>(shape);
        const glm::vec2 centre = onScreen(view, xf, s->m_p);
        canvas.circle(centre, view.toPixels(s->m_radius), style);
        // A spoke shows how the body turns.
        canvas.line(centre, onScreen(view, xf, s->m_p + b2Vec2(s->m_radius, 0)), 1.5f, c);
        break;
    }
    case b2Shape::e_polygon: {
        const auto* s = static_cast<const b2PolygonShape*>(shape);
        for (int i = 0; i < s->m_count; ++i) pts.push_back(onScreen(view, xf, s->m_vertices[i]));
        canvas.polygon(pts, style);
        break;
    }
    case b2Shape::e_edge: {
        const auto* s = static_cast<const b2EdgeShape*>(shape);
        // An edge has no interior, so the fill in style does not apply; the same holds for chains.
        canvas.line(onScreen(view, xf, s->m_vertex1), onScreen(view, xf, s->m_vertex2), 2.f, c);
        break;
    }
    case b2Shape::e_chain: {
        const auto* s = static_cast<const b2ChainShape*>(shape);
        for (int i = 0; i < s->m_count; ++i) pts.push_back(onScreen(view, xf, s->m_vertices[i]));
        // Left open even for loops: Box2D stores a loop with its first vertex repeated at the end,
        // so the line closes by itself.
        canvas.polyline(pts, 2.f, c, false);
        break;
    }
    default:
        break;
    }
}

} // namespace

void PhysicsDebugDraw::draw(Scene& scene, Canvas& canvas, const View2D& view) {
    PhysicsWorld* physics = scene.extIfAny<PhysicsWorld>();
    if (!physics) return;
    b2World& world = physics->box2d();
    std::vector<glm::vec2> pts;
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            drawFixture(*b, *f, canvas, view, pts);
    for (b2Joint* j = world.GetJointList(); j; j = j->GetNext()) {
        const b2Vec2 a = j->GetAnchorA(), b = j->GetAnchorB();
        const glm::vec2 pa = view.worldToScreen({a.x, a.y}), pb = view.worldToScreen({b.x, b.y});
        canvas.line(pa, pb, 2.f, kJoint);
        canvas.circle(pa, 3.f, ShapeStyle{kJoint});
        canvas.circle(pb, 3.f, ShapeStyle{kJoint});
    }
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        // Box2D lists a contact as soon as two fixtures' bounding boxes overlap, so many entries
        // have no real touch.
        if (!c->IsTouching()) continue;
        b2WorldManifold m;
        c->GetWorldManifold(&m);
        // Only the first pointCount entries of m are filled in. A touching sensor has a count of 0
        // and so gets no marker.
        for (int i = 0; i < c->GetManifold()->pointCount; ++i)
            canvas.circle(view.worldToScreen({m.points[i].x, m.points[i].y}), 3.5f, ShapeStyle{kContact});
    }
}

} // namespace tr
