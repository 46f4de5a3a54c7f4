// The rocket wheelchair on the real rider template and real Box2D: the rocket's push per physics
// step along the chair's facing, its flame shown only while it fires, and what the keyboard and the
// end of the level do to it.
#include <cmath>

#include "WheelChairRig.h"
#include "game/Layers.h"

using namespace tr;
using namespace tr::test;
using namespace tr::wheelchair;

namespace {

// Each test here starts with the rocket off and the whole rider at rest, then drives it through
// doRocket() and stopRocket() or the Space key, and reads the outcome from momentum() and the
// flame.
struct Floating : WheelChairRig {
    /// High above the ground and without gravity: every change of momentum is the rocket's.
    void SetUp() override {
        WheelChairRig::SetUp();
        build(40.f);
        scene->ext<PhysicsWorld>().setGravity({0.f, 0.f});
        // The frame inside build() ran under gravity, so the bodies may already be moving. They
        // are stopped only after gravity is off, or the next step would set them falling again.
        for (Body* b : bodies()) {
            b->setVelocity({0.f, 0.f});
            b->setAngularVelocity(0.f);
        }
    }
    std::vector<Body*> bodies() const {
        std::vector<Body*> out;
        rider->getAllInChildren<Body>(out);
        return out;
    }
    // Summed over the bodies because joints only pass momentum from one to another: their forces
    // are equal and opposite and cancel in the sum, while a single body's velocity would also show
    // the pull of its neighbours.
    glm::vec2 momentum() const {
        glm::vec2 p{0.f};
        for (Body* b : bodies()) p += b->mass() * b->velocity();
        return p;
    }
};

} // namespace

TEST_F(Floating, HoldingTheRocketPushesOncePerStepAlongTheChairsFacing) {
    // Tilted back, so a push along the world's x axis would be told apart.
    chair().setAngle(35.f);
    frames(1);
    const glm::vec2 before = momentum();
    glm::vec2 expected{0.f};
    wc().doRocket();
    for (int i = 0; i < 50; ++i) {
        // Read before the frame, since the push in that frame's step follows the facing the chair
        // has when the step begins; afterwards the angle would include the step's own turn.
        const float a = glm::radians(chair().angle());
        expected += wc().force_Rocket * glm::vec2(std::cos(a), std::sin(a));
        frames(1);
        ASSERT_TRUE(wc().rocketOn);
    }
    const glm::vec2 pushed = momentum() - before;
    EXPECT_NEAR(pushed.x, expected.x, 1.f);
    EXPECT_NEAR(pushed.y, expected.y, 1.f);
    // Vectors add up to their full length only while they point the same way, so this also limits
    // how far the chair may turn during the second.
    EXPECT_NEAR(glm::length(pushed), 50.f * wc().force_Rocket, 3.f)
        << "fifty pushes of force_Rocket in one second";
    // At 35 degrees y/x is about 0.70, and 0.4 is reached at about 22 degrees, which leaves the
    // chair some room to swing. A push along the world's x axis would give 0.
    EXPECT_GT(pushed.y, 0.4f * pushed.x) << "the thrust turned with the chair";
}

TEST_F(Floating, TheFlameShowsWhileTheRocketFiresAndGoesInTheNextStep) {
    EXPECT_FALSE(flame().activeSelf());
    wc().doRocket();
    EXPECT_FALSE(flame().activeSelf()) << "nothing happens before a physics step";
    frames(1);
    EXPECT_TRUE(flame().activeSelf());
    EXPECT_TRUE(flame().get<SoundSource>()->isPlaying()) << "the roar starts with the flame";
    wc().stopRocket();
    EXPECT_TRUE(flame().activeSelf());
    frames(1);
    EXPECT_FALSE(flame().activeSelf());
    EXPECT_FALSE(wc().rocketOn);
    // Taken after the step that put the flame out, so a last push before it cannot count against
    // the coasting.
    const glm::vec2 coasting = momentum();
    frames(5);
    EXPECT_NEAR(glm::length(momentum() - coasting), 0.f, 1e-3f) << "no push once released";
}

TEST_F(Floating, TheEndOfTheLevelPutsTheRocketOutWhileItIsStillHeld) {
    for (bool victory : {false, true}) {
        SCOPED_TRACE(victory ? "victory" : "game over");
        // The second pass needs a running level again: the flag left by the first would keep the
        // rocket out, and the flame check below would stop the test.
        gm().isGameOver = gm().isVictory = false;
        wc().doRocket();
        frames(2);
        ASSERT_TRUE(flame().activeSelf());
        (victory ? gm().isVictory : gm().isGameOver) = true;
        // Taken before the first step that sees the end of the level, so that step must not push
        // either.
        const glm::vec2 before = momentum();
        frames(1);
        EXPECT_TRUE(wc().rocket) << "the command is still held";
        EXPECT_FALSE(wc().rocketOn);
        EXPECT_FALSE(flame().activeSelf());
        frames(3);
        EXPECT_NEAR(glm::length(momentum() - before), 0.f, 1e-3f);
    }
}

TEST_F(Floating, SpaceHoldsTheRocketUntilItIsReleasedButNotAfterTheLevelEnds) {
    press(Key::Space);
    frames(1);
    EXPECT_TRUE(wc().rocket);
    frames(3);
    EXPECT_TRUE(wc().rocket) << "held, not pressed again";
    release(Key::Space);
    frames(1);
    EXPECT_FALSE(wc().rocket);
    EXPECT_TRUE(flame().activeSelf()) << "keys are read after the frame's physics steps";
    frames(1);
    EXPECT_FALSE(flame().activeSelf());

    // The rocket is already released here, so a command found after this press could only come
    // from the keyboard.
    gm().isGameOver = true;
    press(Key::Space);
    frames(1);
    EXPECT_FALSE(wc().rocket) << "the keyboard is not read once the level is over";
}

TEST_F(WheelChairRig, TheTemplateIsARiderTheLevelFlowKnows) {
    build();
    EXPECT_EQ(rider->name(), "WheelChair_Guy") << "the revive re-creates Player/ + this name";
    EXPECT_EQ(rider->tag(), "Player");
    EXPECT_NE(rider->get<WheelsControl>(), nullptr);
    EXPECT_NE(layer::RiderParts, rider->layer()) << "the chair alone must not reach the finish";
    Entity* man = rider->find("Man");
    ASSERT_NE(man, nullptr);
    EXPECT_EQ(man->tag(), "Man");
    ASSERT_EQ(wc().bodyList.size(), std::size_t(kPartCount));
    for (int id = 0; id < kPartCount; ++id) {
        SCOPED_TRACE("part " + std::to_string(id));
        ASSERT_TRUE(wc().bodyList[std::size_t(id)]);
        EXPECT_EQ(part(id).ID, id);
        EXPECT_EQ(part(id).entity()->layer(), layer::RiderParts);
        EXPECT_TRUE(part(id).entity()->isDescendantOf(man));
    }
    // The joints the deaths address by number.
    for (int id : {kHead, kArmUpperL, kArmLowerR, kLegUpperR, kLegUpperL})
        EXPECT_GE(part(id).myHingeJoints.size(), 1u);
    // The deaths treat the two differently: hinge 0 stays on and keeps the body together, hinge 1
    // holds him to the seat and lets go.
    EXPECT_EQ(part(kHip).myHingeJoints.size(), 2u);
    EXPECT_EQ(part(kBelt).mySpringJoints.size(), 3u);
    ASSERT_TRUE(wc().Body_out);
    EXPECT_EQ(wc().Body_out->tag(), "Finish");
    EXPECT_FALSE(flame().activeSelf()) << "no flame before the rocket fires";
    // The hazard tests reach up to index 3: clip 0 for an arrow, 1 for a grab, 3 for a death.
    EXPECT_GE(wc().Ahh_Clips.size(), 4u);
    for (auto& clip : wc().Ahh_Clips) EXPECT_NE(clip.clip, nullptr) << clip.name;
}
