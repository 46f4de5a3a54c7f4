// Joints: switched off and on again from their stored settings, breaking once, springs against
// rods and ropes, motors, and bodies going away under them.
#include "PhysicsFixture.h"

#include <glm/geometric.hpp>

#include "platform/physics/DistanceJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/SliderJoint.h"
#include "platform/physics/SpringJoint.h"
#include "platform/physics/WheelJoint.h"

using namespace tr;
using namespace tr::test;

namespace {
using JointTest = PhysicsTest;

// Drops z, so that gaps and lengths are measured in the plane the bodies move in.
glm::vec2 xy(glm::vec3 v) { return {v.x, v.y}; }
} // namespace

TEST_F(JointTest, DisabledHingeLetsGoAndComesBackWithItsLimitsAndMotor) {
    world->setGravity({0.f, 0.f});
    Entity* post = box("Post", {0, 0}, {0.2f, 0.2f}, &kStatic);
    Entity* arm = box("Arm", {1, 0}, {2.f, 0.2f});
    auto* hinge = arm->add<HingeJoint>();
    hinge->setAnchor({-1.f, 0.f}); // the arm's left end, on the post
    hinge->setConnectedBody(body(post));
    hinge->setLimits(-45.f, 45.f);
    hinge->setUseLimits(true);
    hinge->setMaxMotorTorque(200.f);
    hinge->setMotorSpeed(90.f);
    hinge->setUseMotor(true);
    // The post's centre is the world origin, so the distance of the arm's left end from the origin
    // is how far the hinge has let it slip.
    auto anchorGap = [&] { return glm::length(xy(arm->transformPoint({-1.f, 0.f, 0.f}))); };
    // One second: at 90 degrees a second the motor needs about half of it to reach 45, the rest
    // lets the arm settle on the limit.
    step(50);
    EXPECT_NEAR(hinge->jointAngle(), 45.f, 1.f) << "the motor turns the arm up to its upper limit";
    EXPECT_NEAR(arm->angle(), 45.f, 1.f);
    EXPECT_LT(anchorGap(), 0.01f);

    hinge->setEnabled(false);
    EXPECT_FALSE(hinge->connected());
    body(arm)->setVelocity({3.f, 0.f});
    // 720 degrees a second for 30 steps of 0.02 s adds about 432 degrees, so the arm ends near
    // 477, past the 405 checked below.
    body(arm)->setAngularVelocity(720.f); // a full turn and more while loose
    step(30);
    EXPECT_GT(anchorGap(), 1.f) << "let go";
    // Brought to rest first, so that what moves the arm after the hinge is back is the hinge
    // alone, and spunTo is a steady reference.
    body(arm)->setVelocity({0.f, 0.f});
    body(arm)->setAngularVelocity(0.f);
    const float spunTo = body(arm)->angle();
    EXPECT_GT(spunTo, 45.f + 360.f);

    hinge->setEnabled(true);
    step(100);
    EXPECT_TRUE(hinge->connected());
    EXPECT_LT(anchorGap(), 0.01f) << "the stored anchors pull it back onto the post";
    EXPECT_NEAR(hinge->jointAngle(), 45.f, 1.f) << "same limits, same motor";
    // From about 477 degrees the nearest pose with a joint angle of 45 is 405, some 72 away; going
    // back to a body angle of 45 would take 432. The body's angle must keep counting whole turns
    // for this to tell them apart.
    EXPECT_LT(std::abs(body(arm)->angle() - spunTo), 180.f) << "caught on the nearest turn, not unwound";
    hinge->setMotorSpeed(-90.f);
    step(100);
    EXPECT_NEAR(hinge->jointAngle(), -45.f, 1.f) << "setters apply to the live joint";
}

TEST_F(JointTest, JointOverItsBreakForceBreaksAndReportsOnce) {
    struct Row {
        float breakForce;
        bool breaks;
    } rows[] = {{50.f, true}, {500.f, false}};
    for (const Row& r : rows) {
        fresh();
        Entity* lamp = box("Lamp", {0, 5});
        body(lamp)->setMass(10.f); // 98 N hanging from the hook
        // No connected body is given, so the hinge hangs the lamp from a fixed point in the world,
        // at the middle of its top edge.
        auto* hook = lamp->add<HingeJoint>();
        hook->setAnchor({0.f, 0.5f});
        hook->setBreakForce(r.breakForce);
        auto* log = lamp->add<EventLog>();
        step(50);
        EXPECT_EQ(log->count("break HingeJoint"), r.breaks ? 1 : 0) << r.breakForce;
        EXPECT_EQ(hook->broken(), r.breaks);
        EXPECT_EQ(hook->connected(), !r.breaks);
        // A second of free fall is about 4.9 m, which takes a lamp let go at 5 close to 0; one
        // that is held stays near 5.
        EXPECT_EQ(lamp->position().y < 2.f, r.breaks) << "fell";
        if (!r.breaks) {
            EXPECT_NEAR(glm::length(hook->reactionForce()), 98.1f, 1.f);
            continue;
        }
        // Switching a joint off and on normally makes it again from its settings, so this is the
        // way a broken one could wrongly come back.
        hook->setEnabled(false);
        hook->setEnabled(true);
        step(10);
        EXPECT_FALSE(hook->connected()) << "a broken joint stays broken";
        EXPECT_EQ(log->count("break HingeJoint"), 1);
    }
}

TEST_F(JointTest, SpringsStretchRodsHoldRopesSlacken) {
    enum Kind { Spring, Rod, Rope };
    for (Kind kind : {Spring, Rod, Rope}) {
        fresh();
        Entity* hook = box("Hook", {0, 0}, {0.2f, 0.2f}, &kStatic);
        // The bob starts 1 m below the hook and no length is set on any of the joints, so 1 m is
        // the rest length the checks expect.
        Entity* bob = ball("Bob", {0, -1});
        body(bob)->setMass(1.f);
        Joint* j = nullptr;
        if (kind == Spring) {
            auto* s = bob->add<SpringJoint>();
            s->setFrequency(2.f);
            // A damping ratio of 1 is critical damping: the bob settles without swinging about its
            // rest point, well within the 3 s that follow.
            s->setDampingRatio(1.f);
            j = s;
        } else {
            auto* d = bob->add<DistanceJoint>();
            d->setMaxDistanceOnly(kind == Rope);
            j = d;
        }
        j->setConnectedBody(body(hook));
        auto length = [&] { return glm::length(xy(bob->position())); };
        step(150);
        // A 1 kg bob on a 2 Hz spring sags g / (2 pi 2)^2 = 6.2 cm below its rest length.
        EXPECT_NEAR(length(), kind == Spring ? 1.062f : 1.f, 0.01f) << kind;
        // In the 0.1 s that follows, a free bob rises about 0.3 - 0.05 = 0.25 m, so a slack rope
        // measures near 0.75. The spring is pulled back meanwhile and gets only to about 0.98;
        // with many more steps it would be back at 1.062 and fail its check.
        body(bob)->setVelocity({0.f, 3.f}); // thrown up towards the hook
        step(5);
        if (kind == Rope) {
            EXPECT_LT(length(), 0.9f) << "a rope goes slack";
        } else if (kind == Rod) {
            EXPECT_NEAR(length(), 1.f, 0.01f) << "a rod does not";
        } else {
            EXPECT_LT(length(), 1.f) << "a spring gives";
        }
    }
}

TEST_F(JointTest, MotorsDriveWheelsAndSliders) {
    ground();
    Entity* cart = box("Cart", {0, 1}, {2.f, 0.4f});
    for (float x : {-0.8f, 0.8f}) {
        Entity* wheel = ball("Wheel", {x, 0.45f}, 0.4f);
        auto* axle = cart->add<WheelJoint>();
        // Anchors are in the cart's own coordinates: 1 - 0.55 = 0.45 is the height of the wheel's
        // centre, so the axle starts without a pull.
        axle->setAnchor({x, -0.55f});
        axle->setConnectedBody(body(wheel));
        // One turn a second on a 0.4 m wheel is about 2.5 m/s, or 5 m in the 2 s run; the 3 m
        // asked for below leaves room for speeding up.
        axle->setMotorSpeed(-360.f);
        axle->setMaxMotorTorque(50.f);
        axle->setUseMotor(true);
    }
    Entity* piston = box("Piston", {10, 3});
    auto* slide = piston->add<SliderJoint>();
    slide->setAxis({0.f, 1.f});
    slide->setLimits(0.f, 1.f);
    slide->setUseLimits(true);
    // At 1 m/s the piston covers its 1 m of travel in half the run, then the motor holds it
    // against the limit, at 3 + 1 = 4.
    slide->setMotorSpeed(1.f);
    slide->setMaxMotorForce(1000.f);
    slide->setUseMotor(true);
    step(100);
    // Both axles have the same motor settings, so it does not matter which of the two is returned.
    auto* axle = cart->get<WheelJoint>();
    EXPECT_NEAR(axle->jointSpeed(), -360.f, 20.f);
    EXPECT_GT(cart->position().x, 3.f) << "wheels turning clockwise roll it right";
    // The entity's angle may read just under 360 for a small clockwise tilt: 358 becomes -2 before
    // it is compared with 0.
    EXPECT_NEAR(cart->angle() > 180.f ? cart->angle() - 360.f : cart->angle(), 0.f, 5.f);
    EXPECT_NEAR(slide->jointTranslation(), 1.f, 0.01f) << "driven up to its upper limit";
    EXPECT_NEAR(piston->position().y, 4.f, 0.01f);
    EXPECT_NEAR(piston->position().x, 10.f, 1e-3f);
}

TEST_F(JointTest, BodiesGoingAwayLeaveNoJointBehind) {
    Entity* torso = box("Torso", {0, 0});
    // The torso has no weight of its own, so when it sinks, something hanging from it is pulling.
    body(torso)->setGravityScale(0.f);
    Entity* arm = box("Arm", {1.f, 0}, {1.f, 0.2f});
    Entity* leg = box("Leg", {0, -1.5f}, {0.2f, 1.f});
    auto* shoulder = torso->add<HingeJoint>();
    shoulder->setAnchor({0.5f, 0.f});
    shoulder->setConnectedBody(body(arm));
    auto* hip = leg->add<HingeJoint>();
    hip->setAnchor({0.f, 0.5f});
    hip->setConnectedBody(body(torso));
    step();
    ASSERT_TRUE(shoulder->connected());
    ASSERT_TRUE(hip->connected());

    // Out of the scene for a while: the joint waits, and holds again when it is back.
    arm->setActive(false);
    step(10);
    arm->setActive(true);
    // The leg drags the torso down while the arm is away, so the joint needs some steps to bring
    // the two anchors together again.
    step(20);
    EXPECT_LT(glm::distance(xy(arm->transformPoint({-0.5f, 0.f, 0.f})),
                            xy(torso->transformPoint({0.5f, 0.f, 0.f}))),
              0.02f);

    arm->destroy();
    step(5);
    EXPECT_FALSE(shoulder->connected());
    // The torso loses its body and gets a new one: the hip joint on the leg is made again.
    torso->removeComponent(body(torso));
    step();
    EXPECT_FALSE(hip->connected());
    Body* again = torso->add<Body>();
    again->setGravityScale(0.f);
    EXPECT_EQ(warnings("Leg: HingeJoint lost its connected body"), 1) << "its Ref went with the old body";
    // A new body on the same entity is not picked up by itself; the joint has to be given it.
    hip->setConnectedBody(again);
    auto gap = [&] {
        return glm::distance(xy(leg->transformPoint({0.f, 0.5f, 0.f})), xy(torso->position()));
    };
    step();
    EXPECT_TRUE(hip->connected());
    // The gap is not meant to be zero, as the leg's top starts 1 m below the torso's centre. What
    // shows that the hinge holds is that the gap stays as it was just after reconnecting, however
    // the two turn.
    const float held = gap();
    step(50);
    EXPECT_NEAR(gap(), held, 0.01f) << "the leg hangs from the torso again";
    EXPECT_LT(torso->position().y, -1.f) << "and pulls it down";
}
