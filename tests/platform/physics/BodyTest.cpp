// Bodies: forces for one step, impulses at once, gravity scale and rotation freeze, mass that keeps
// its shape, bodies added and removed at run time, kinematic carrying, static bodies following
// their entities, parts below a rig moved every step, non-finite poses frozen, and drawing poses
// between steps.
#include "PhysicsFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace tr;
using namespace tr::test;

namespace {
using BodyTest = PhysicsTest;
constexpr float kDt = 0.02f;
} // namespace

TEST_F(BodyTest, ForceActsForOneStepAndImpulseAtOnce) {
    Body* b = body(box("Crate", {0, 5}));
    b->setGravityScale(0.f);
    b->setMass(2.f);
    b->setAngularDrag(0.f);
    step();
    b->addForce({10.f, 0.f});
    step();
    EXPECT_NEAR(b->velocity().x, 10.f / 2.f * kDt, 1e-5f);
    step(3);
    EXPECT_NEAR(b->velocity().x, 0.1f, 1e-5f) << "Box2D clears forces after the step they act in";

    b->addImpulse({2.f, 0.f});
    EXPECT_NEAR(b->velocity().x, 1.1f, 1e-5f) << "an impulse changes the velocity before any step";

    // Along the body's own axes: turned a quarter turn, its x axis is world y.
    b->entity()->setAngle(90.f);
    step();
    b->addRelativeForce({10.f, 0.f});
    step();
    EXPECT_NEAR(b->velocity().y, 0.1f, 1e-4f);
    EXPECT_NEAR(b->velocity().x, 1.1f, 1e-4f);

    const float before = b->angularVelocity();
    b->addTorque(1.f);
    step(2);
    EXPECT_NEAR(b->angularVelocity() - before, 1.f / b->inertia() * kDt * 57.29578f, 1e-3f);
}

TEST_F(BodyTest, GravityScaleAndFrozenRotation) {
    Body* floating = body(box("Floating", {0, 10}));
    floating->setGravityScale(0.f);
    Body* heavy = body(box("Heavy", {3, 10}));
    heavy->setGravityScale(2.f);
    Body* normal = body(box("Normal", {6, 10}));
    Body* frozen = body(box("Frozen", {9, 10}));
    frozen->setFreezeRotation(true);
    Body* spinning = body(box("Spinning", {12, 10}));
    step(25);
    EXPECT_FLOAT_EQ(floating->position().y, 10.f);
    EXPECT_FLOAT_EQ(floating->velocity().y, 0.f);
    EXPECT_NEAR(heavy->velocity().y, 2.f * normal->velocity().y, 1e-3f);
    EXPECT_NEAR(normal->velocity().y, -9.81f * 0.5f, 1e-2f);

    // An off-centre push spins a body unless its rotation is frozen.
    for (Body* b : {frozen, spinning})
        b->addImpulseAtPosition({0.f, 3.f}, b->position() + glm::vec2(0.5f, 0.f));
    step(10);
    EXPECT_FLOAT_EQ(frozen->angularVelocity(), 0.f);
    EXPECT_FLOAT_EQ(frozen->angle(), 0.f);
    EXPECT_GT(spinning->angularVelocity(), 100.f);
    EXPECT_GT(frozen->entity()->position().y, normal->entity()->position().y) << "the push still lifts it";
}

TEST_F(BodyTest, MassKeepsTheShapeOfItsColliders) {
    // A dumbbell: a heavy box on the body's entity and a light one on a child, off to the side.
    Entity* e = box("Dumbbell", {0, 0});
    body(e)->setGravityScale(0.f);
    Entity* weight = entity("Weight", {2, 0}, e);
    weight->add<BoxCollider>()->setDensity(3.f);
    Body* b = body(e);
    const glm::vec2 centre = b->worldCenterOfMass();
    const float inertiaPerKg = b->inertia() / b->box2d()->GetMass();
    b->setMass(6.f);
    EXPECT_FLOAT_EQ(b->box2d()->GetMass(), 6.f);
    EXPECT_NEAR(b->worldCenterOfMass().x, centre.x, 1e-5f);
    EXPECT_NEAR(centre.x, 1.5f, 1e-5f) << "densities 1 and 3 put the centre three quarters along";
    EXPECT_NEAR(b->inertia() / 6.f, inertiaPerKg, 1e-4f);

    // A collider added later joins in, and the total stays what was asked for.
    entity("Knob", {-1, 0}, e)->add<CircleCollider>()->setRadius(0.3f);
    EXPECT_FLOAT_EQ(b->box2d()->GetMass(), 6.f);
    b->addImpulse({6.f, 0.f});
    EXPECT_NEAR(b->velocity().x, 1.f, 1e-5f);
}

TEST_F(BodyTest, BodyAddedAndRemovedAtRunTime) {
    Entity* crate = box("Crate", {0, 5}, {1, 1}, nullptr);
    Entity* lid = entity("Lid", {0, 0.75f}, crate);
    auto* lidShape = lid->add<BoxCollider>();
    lidShape->setSize({1.f, 0.5f});
    step(5);
    EXPECT_FLOAT_EQ(crate->position().y, 5.f) << "a collider without a body is static";
    EXPECT_EQ(lidShape->attachedBody(), nullptr);

    Body* b = crate->add<Body>();
    b->setMass(3.f);
    EXPECT_EQ(lidShape->attachedBody(), b) << "colliders of descendants join the new body";
    EXPECT_EQ(crate->get<BoxCollider>()->attachedBody(), b);
    EXPECT_FLOAT_EQ(b->box2d()->GetMass(), 3.f);
    step(10);
    const float fallen = crate->position().y;
    EXPECT_LT(fallen, 4.9f);
    EXPECT_NEAR(lid->position().y, fallen + 0.75f, 1e-4f) << "the child rides on its parent's body";

    crate->removeComponent(b);
    step(10);
    EXPECT_NEAR(crate->position().y, fallen, 1e-5f) << "without the body it is static again";
    EXPECT_TRUE(lidShape->simulated());
    EXPECT_EQ(lidShape->attachedBody(), nullptr);
    // Static again, it stops a falling ball.
    Entity* drop = ball("Drop", {0, fallen + 3.f});
    step(100);
    EXPECT_NEAR(drop->position().y, fallen + 1.f + 0.25f, 0.05f);
}

TEST_F(BodyTest, KinematicPlatformCarriesWhatStandsOnIt) {
    ground(-10.f);
    Entity* platform = box("Platform", {0, 0}, {6.f, 0.5f}, &kKinematic);
    Entity* crate = box("Crate", {0, 0.75f});
    step(20); // settle
    const glm::vec3 start = crate->position();
    // A lift moved by code: right at 1 m/s, then up at 0.5 m/s.
    int steps = 0;
    platform->add<StepHook>()->fn = [&] {
        ++steps;
        glm::vec3 p = platform->position();
        if (steps <= 50)
            platform->setPosition(p + glm::vec3(kDt * 1.f, 0, 0));
        else if (steps <= 100)
            platform->setPosition(p + glm::vec3(0, kDt * 0.5f, 0));
    };
    step(101);
    EXPECT_NEAR(platform->position().x, 1.f, 1e-3f);
    EXPECT_NEAR(platform->position().y, 0.5f, 1e-3f);
    EXPECT_NEAR(crate->position().x - start.x, 1.f, 0.05f) << "friction carried the crate along";
    EXPECT_NEAR(crate->position().y - start.y, 0.5f, 0.02f) << "and lifted it";
    step(5);
    EXPECT_FLOAT_EQ(body(platform)->velocity().x, 0.f) << "stopped moving by code: it stands still";
    EXPECT_FLOAT_EQ(body(platform)->velocity().y, 0.f);
    EXPECT_NEAR(platform->position().y, 0.5f, 1e-3f);
}

TEST_F(BodyTest, StaticBodiesFollowTheirEntityAndParents) {
    // A trap rig moved by code: its static blade (a Body) and its guard (a bare collider).
    Entity* rig = entity("Rig", {0, 0});
    Entity* blade = box("Blade", {1, 0}, {1, 1}, &kStatic, rig);
    Entity* guard = box("Guard", {-1, 0}, {1, 1}, nullptr, rig);
    step();
    rig->setPosition({5.f, 2.f, 0.f});
    rig->setAngle(90.f);
    step();
    EXPECT_NEAR(body(blade)->position().x, 5.f, 1e-4f);
    EXPECT_NEAR(body(blade)->position().y, 3.f, 1e-4f);
    EXPECT_NEAR(std::fmod(body(blade)->angle() + 360.f, 360.f), 90.f, 1e-3f);
    auto hits = world->pointQuery({5.f, 1.f});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->entity(), guard);

    // A static part below a dynamic body goes where its parent's simulation takes it.
    Entity* cart = box("Cart", {20, 5});
    Entity* hook = box("Hook", {0, -1}, {0.2f, 0.2f}, &kStatic, cart);
    step(25);
    EXPECT_LT(cart->position().y, 4.f);
    // It follows at the start of each step, so it trails its parent by one step's fall.
    EXPECT_NEAR(body(hook)->position().y, cart->position().y - 1.f,
                std::abs(body(cart)->velocity().y) * kDt + 1e-4f);
    EXPECT_NEAR(hook->position().y, cart->position().y - 1.f, 1e-4f);
}

TEST_F(BodyTest, PartsBelowARigMovedEveryStepFollowItAsTheyComeGoAndChangeParents) {
    // A rig moved by code every step, as a lift or a swinging arm is: what hangs below it is looked
    // up once, and again whenever that changes.
    Entity* rig = entity("Rig", {0, 0});
    int steps = 0;
    rig->add<StepHook>()->fn = [&] { rig->setPosition({0.25f * float(++steps), 0.f, 0.f}); };
    Entity* blade = box("Blade", {1, 0}, {0.5f, 0.5f}, &kStatic, rig);
    Entity* hook = box("Hook", {30, 10}, {0.2f, 0.2f}, &kKinematic);
    // Where Box2D has the part after the step, against where the rig has taken it.
    auto expectOnRig = [&](Entity* part, glm::vec2 offset, const char* when) {
        const b2Body* b = part->get<Collider>()->fixture(0)->GetBody();
        EXPECT_NEAR(b->GetPosition().x, rig->position().x + offset.x, 1e-4f) << part->name() << " " << when;
        EXPECT_NEAR(b->GetPosition().y, rig->position().y + offset.y, 1e-4f) << part->name() << " " << when;
    };
    step(3);
    expectOnRig(blade, {1, 0}, "from the start");

    Entity* guard = box("Guard", {-1, 0}, {0.5f, 0.5f}, nullptr, rig);
    step(2);
    expectOnRig(guard, {-1, 0}, "added below");

    blade->removeComponent(body(blade));
    step(2);
    ASSERT_EQ(blade->get<Collider>()->attachedBody(), nullptr);
    expectOnRig(blade, {1, 0}, "after its body went");

    hook->setParent(rig, false);
    hook->setLocalPosition({0.f, -1.f, 0.f});
    step(2);
    expectOnRig(hook, {0, -1}, "hung below");

    guard->destroy();
    step(2);
    expectOnRig(blade, {1, 0}, "after a sibling went");
    expectOnRig(hook, {0, -1}, "after a sibling went");
}

TEST_F(BodyTest, NonFiniteBodyIsFrozenAndReportedOnce) {
    Entity* broken = box("Broken", {0, 5});
    Entity* other = box("Other", {3, 5});
    step(5);
    const glm::vec3 good = broken->position();
    broken->setPosition({NAN, 5.f, 0.f});
    step(10);
    EXPECT_TRUE(body(broken)->frozen());
    EXPECT_EQ(warnings("Broken was moved to a non-finite pose"), 1);
    EXPECT_NEAR(broken->position().x, good.x, 1e-5f) << "the entity is given its last good pose back";
    EXPECT_TRUE(std::isfinite(broken->position().y));
    EXPECT_NEAR(body(other)->velocity().y, -9.81f * 0.3f, 0.01f) << "the rest of the world goes on";
    body(broken)->setVelocity({INFINITY, 0.f});
    EXPECT_EQ(warnings("ignored a non-finite velocity"), 1);
}

TEST_F(BodyTest, BodyPushedOutOfTheFiniteWorldIsFrozenAndReportedOnce) {
    // Box2D itself can leave the finite numbers (a force past float range): the write-back after
    // the step catches a non-finite position, angle or velocity alike.
    const std::vector<std::pair<std::string, std::function<void(Body&)>>> pushes = {
        {"Shoved",
         [](Body& b) {
             b.addForce({3e38f, 0.f});
         }},
        {"Lifted",
         [](Body& b) {
             b.addForce({0.f, -3e38f});
         }},
        {"Spun", [](Body& b) { b.addTorque(3e38f); }},
    };
    for (const auto& [name, push] : pushes) {
        Entity* e = box(name, {0, 5});
        step(2);
        const glm::vec3 good = e->position();
        push(*body(e));
        push(*body(e));
        step(3);
        EXPECT_TRUE(body(e)->frozen()) << name;
        EXPECT_EQ(warnings(name + " left the finite world (a non-finite pose or velocity)"), 1) << name;
        EXPECT_TRUE(std::isfinite(e->position().x) && std::isfinite(e->position().y) &&
                    std::isfinite(e->angle()))
            << name;
        EXPECT_NEAR(e->position().y, good.y, 0.5f) << name << ": given a pose it had";
    }
}

TEST_F(BodyTest, DrawingPoseBlendsTheLastTwoSteps) {
    Entity* e = box("Faller", {0, 10});
    Entity* badge = entity("Badge", {0.5f, 0.f}, e);
    step(10);
    const float y = e->position().y;
    const float v = body(e)->velocity().y;
    glm::vec3 p;
    float a;
    ASSERT_TRUE(world->interpolatedPose(*e, 1.f, p, a));
    EXPECT_FLOAT_EQ(p.y, y);
    ASSERT_TRUE(world->interpolatedPose(*e, 0.5f, p, a));
    EXPECT_NEAR(p.y, y - 0.5f * v * kDt, 1e-4f) << "halfway back towards the previous step";
    ASSERT_TRUE(world->interpolatedPose(*badge, 0.5f, p, a)) << "a part without a body rides along";
    EXPECT_NEAR(p.x, 0.5f, 1e-5f);
    EXPECT_NEAR(p.y, y - 0.5f * v * kDt, 1e-4f);
    Entity* loose = entity("Loose", {3, 3});
    EXPECT_FALSE(world->interpolatedPose(*loose, 0.5f, p, a));
    EXPECT_FLOAT_EQ(p.y, 3.f);
}
