// The Segway rider once he is off his scooter: self-righting in timed steps, then crawling.
#include <algorithm>
#include <cmath>

#include "SegwayRig.h"
#include "game/riders/segway/SegwayPart.h"

using namespace tr;
using namespace tr::segway;
using namespace tr::test;

namespace {

// Tests the man after he has lost the scooter, from the throw through self-righting to crawling.
// throwOff() opens both grips and lets him land, and handsOnGround() decides which way he rights
// himself: in the air through three timed steps, on the ground through the last one alone.
// Get_UpsideDown_Alone_Count tracks this and reaches 4 in the crawl posture, and only then do arm
// strokes run. The later tests use real ground and missing shins.
struct AloneRig : SegwayRig {
    /// Throws the man off his scooter (both hands let go) and lets him land.
    void throwOff() {
        seconds(0.3f);
        pc().cut_Hand_Segway_L();
        pc().cut_Hand_Segway_R();
        // A failed ASSERT leaves only this helper, not the test that called it, so the test would
        // go on with a man still on his scooter.
        ASSERT_TRUE(pc().isMan_Alone);
        seconds(1.5f);
    }
    /// A probe of our own on the ground, so that "the hands touch the ground" is up to the test.
    void handsOnGround(bool on) {
        Entity* probe = scene->createEntity("TestProbe");
        probe->setPosition({rider->find("Body")->position().x, on ? 0.f : 50.f, 0.f});
        // Replaces the whole list of probes, so no other point can report ground. The controller
        // looks at it in a frame, which is why tests step one before reading isGrounded. The probe
        // stays where the body was at this call.
        pc().groundHand_Creep_Points = {Ref<Entity>(probe)};
    }
    bool pinned(int id, float angle) const {
        // Equal limits leave the hinge a single angle. The comparison is exact, so it holds only
        // if both limits were set to this very value.
        return hinge(id, 0).lowerAngle() == angle && hinge(id, 0).upperAngle() == angle;
    }
};

} // namespace

TEST_F(AloneRig, SelfRightingInTheAirRunsEveryStepOnItsTimes) {
    build();
    throwOff();
    handsOnGround(false);
    frames(1);
    ASSERT_FALSE(pc().isGrounded);
    press(Key::Space);
    frames(1);
    EXPECT_TRUE(pc().isGet_UpsideDown_Alone);
    // The count names the step that is due. Each step logs its number and then raises the count,
    // so "Count = 1" in the log goes with a value of 2 afterwards.
    EXPECT_EQ(pc().Get_UpsideDown_Alone_Count, 1);
    // A second run would log the first step's line again and bring the total above 2.
    press(Key::Space);
    frames(1);
    seconds(0.1f);
    EXPECT_EQ(logged("upside down Count = 1"), 2)
        << "the step logs its line twice; a second jump starts nothing";
    EXPECT_EQ(pc().Get_UpsideDown_Alone_Count, 2);
    EXPECT_TRUE(hinge(kLegLowerL, 0).useLimits() && hinge(kLegLowerR, 0).useLimits());
    EXPECT_TRUE(pinned(kLegUpperR, -200.f) && pinned(kLegUpperL, -200.f));

    // 0.95 s stops short of the 1 s wait and the next 0.1 s passes it. The 1.4 s and 0.1 s below
    // do the same for the wait of 1.5 s.
    seconds(0.95f);
    EXPECT_EQ(pc().Get_UpsideDown_Alone_Count, 2) << "the second step comes 1 s later";
    seconds(0.1f);
    EXPECT_EQ(logged("upside down Count = 2"), 1);
    EXPECT_TRUE(pinned(kLegUpperR, -360.f) && pinned(kLegUpperL, -360.f));

    seconds(1.4f);
    EXPECT_EQ(pc().Get_UpsideDown_Alone_Count, 3) << "the last step comes 1.5 s after that";
    seconds(0.1f);
    EXPECT_EQ(logged("upside down Count = 3"), 1);
    EXPECT_EQ(pc().Get_UpsideDown_Alone_Count, 4);
    EXPECT_FALSE(pc().isGet_UpsideDown_Alone);
    EXPECT_FALSE(hinge(kLegLowerL, 0).useLimits() || hinge(kLegLowerR, 0).useLimits());
    EXPECT_TRUE(pinned(kHead, kCrawlHeadUp));
    // The same pose as after the second crawl stroke, so the first stroke of the crawl swaps the
    // arms.
    EXPECT_TRUE(pinned(kArmUpperR, kCrawlArmPull) && pinned(kArmUpperL, kCrawlArmReach));
}

TEST_F(AloneRig, WithHandsOnTheGroundOnlyTheCrawlPostureIsTaken) {
    build();
    throwOff();
    handsOnGround(true);
    frames(1);
    ASSERT_TRUE(pc().isGrounded);
    press(Key::Space);
    frames(1);
    // The count goes straight to 3, so the two steps that turn the legs through -200 and -360
    // degrees are left out.
    EXPECT_EQ(pc().Get_UpsideDown_Alone_Count, 3);
    seconds(0.12f);
    EXPECT_EQ(pc().Get_UpsideDown_Alone_Count, 4);
    EXPECT_EQ(logged("upside down Count = 1"), 0);
    EXPECT_EQ(logged("upside down Count = 3"), 1);
}

TEST_F(AloneRig, AnArrowRightsHimAndThenHeCrawlsWithStrokesAtTheirPace) {
    build();
    throwOff();
    handsOnGround(true);
    press(Key::Right);
    frames(1);
    EXPECT_TRUE(pc().isCreep_Alone);
    EXPECT_TRUE(pc().isGet_UpsideDown_Alone) << "lying, the arrow first rights him";
    const float lying = rider->position().x;
    frames(2);
    EXPECT_NEAR(rider->position().x, lying, 0.01f) << "no crawling before the crawl posture";
    EXPECT_FLOAT_EQ(wheel().motorSpeed(), 0.f) << "the arrows no longer drive the scooter";

    seconds(0.2f);
    ASSERT_EQ(pc().Get_UpsideDown_Alone_Count, 4);
    EXPECT_EQ(logged("upside down Count = 3"), 1);
    // Righting himself took some time already, and a timer part of the way through would bring the
    // first stroke early.
    pc().Creep_Ani_Timer = 0.f; // count the strokes' pace from here
    const float start = rider->position().x;
    const float delay = pc().Creep_Ani_Delay;
    // The extra 0.06 s puts each check just behind its stroke. It is counted again in the expected
    // distance, which covers two delays and this margin.
    seconds(delay + 0.06f);
    EXPECT_EQ(pc().Step_Go_Alone, 1) << "the first arm stroke";
    seconds(delay);
    EXPECT_EQ(pc().Step_Go_Alone, 0) << "the second one, a delay later";
    const float crawled = rider->position().x - start;
    EXPECT_NEAR(crawled, pc().Speed_Creep_Alone * (2.f * delay + 0.06f), 0.25f)
        << "crawling right at his speed";

    release(Key::Right);
    frames(1);
    EXPECT_FALSE(pc().isCreep_Alone);
    const float stop = rider->position().x;
    seconds(0.5f);
    EXPECT_NEAR(rider->position().x, stop, 0.2f);
    press(Key::Left);
    seconds(0.5f);
    // Half a second at full speed would give 0.5 of Speed_Creep_Alone; asking for 0.3 leaves room
    // for getting under way.
    EXPECT_LT(rider->position().x, stop - 0.3f * pc().Speed_Creep_Alone);
}

TEST_F(AloneRig, CrawlStrokesAlternateTheArms) {
    build();
    throwOff();
    // Setting the count by hand lets Creep_Ani() be called directly, free of the righting steps
    // and their waits.
    pc().Get_UpsideDown_Alone_Count = 4;
    pc().Creep_Ani();
    EXPECT_TRUE(pinned(kArmUpperL, kCrawlArmPull) && pinned(kArmUpperR, kCrawlArmReach));
    EXPECT_EQ(pc().Step_Go_Alone, 1);
    pc().Creep_Ani();
    EXPECT_TRUE(pinned(kArmUpperR, kCrawlArmPull) && pinned(kArmUpperL, kCrawlArmReach));
    EXPECT_EQ(pc().Step_Go_Alone, 0);
    pc().Get_UpsideDown_Alone_Count = 3;
    pc().Creep_Ani();
    EXPECT_EQ(pc().Step_Go_Alone, 0) << "no strokes outside the crawl posture";
}

// With the template's own probes on real ground, nothing faked: a man who lay still with his arms
// in the air, or crawled on his back, fails this.
TEST_F(AloneRig, OnRealGroundHeCrawlsFaceDownAwayFromTheScooter) {
    struct Case {
        const char* name;
        float spin;     // degrees per second given to the torso as he falls: lands him on his back
        bool heldRight; // Right held from the ride on, never pressed again, no jump
    };
    for (const Case c : {Case{"as he falls", 0.f, false}, Case{"rolled over", -500.f, false},
                         Case{"Right held from the ride", 0.f, true}}) {
        SCOPED_TRACE(c.name);
        build();
        // The key goes down while he still rides, so no new press arrives once he is alone. He has
        // to notice that it is held.
        if (c.heldRight) press(Key::Right);
        seconds(0.3f);
        pc().cut_Hand_Segway_L();
        pc().cut_Hand_Segway_R();
        pc().objBody->get<Body>()->setAngularVelocity(c.spin);
        const float wheelX = pc().SegwayWheels->position().x;
        seconds(2.f);
        // For the held key, measuring starts 2 s after the throw. The other cases take a new start
        // once the crawl posture is reached.
        float start = pc().objBody->position().x;
        if (!c.heldRight) {
            press(Key::Space);
            frames(1);
            release(Key::Space);
            seconds(4.f);
            ASSERT_EQ(pc().Get_UpsideDown_Alone_Count, 4);
            start = pc().objBody->position().x;
            press(Key::Right);
        }
        int faceDown = 0, samples = 0;
        for (int i = 0; i < 100; ++i) { // 8 s
            frames(4);
            const float a = zAngleOf(pc().objBody->rotation());
            // Adds 1 when the torso is within 50 degrees of face down. With 100 samples the check
            // below needs at least 81 of them.
            faceDown += std::abs(a - kCrawlFaceDown) < 50.f;
            ++samples;
        }
        const float crawled = pc().objBody->position().x - start;
        // 0.6 of the full 8 s distance, which allows for slow strokes and bumps but not for a man
        // lying still.
        EXPECT_GT(crawled, 0.6f * pc().Speed_Creep_Alone * 8.f) << "he must make headway";
        EXPECT_GT(faceDown, samples * 8 / 10) << "chest down most of the time";
        EXPECT_GT(pc().objBody->position().x, wheelX + 3.f) << "he leaves the scooter's wheel behind";
        for (int id : {kHandR, kHandL})
            EXPECT_LT(part(id).entity()->position().y, 0.25f) << "hands on the ground, not in the air";
        // Lets go before the next round, which would otherwise begin with Right held even in the
        // cases that press it later.
        release(Key::Right);
        frames(1);
    }
}

namespace {
int noPartWarnings() {
    const auto& lines = Log::get().captured();
    // Matches the start of the line, so a warning about whichever part number is counted.
    return int(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.starts_with("PlayerController: no body part");
    }));
}
} // namespace

// Thrown off and righting himself, then crawling: the first and the last step reach for the shins.
void rightHimselfAndCrawl(AloneRig& rig) {
    rig.handsOnGround(false);
    rig.frames(1);
    ASSERT_FALSE(rig.pc().isGrounded) << "in the air he takes every step of righting himself";
    rig.press(Key::Space);
    rig.seconds(4.f);
    ASSERT_EQ(rig.pc().Get_UpsideDown_Alone_Count, 4) << "he righted himself all the same";
    // Puts a new probe under the body where it is now, since righting himself may have moved him.
    rig.handsOnGround(true);
    rig.press(Key::Right);
    rig.seconds(4.f);
}

TEST_F(AloneRig, ShinsCutOffAndSweptAwayGoUnremarked) {
    build();
    throwOff();
    // The 0.3 s after this hit outlasts the 0.2 s lock, so the second shin's hit counts too. The
    // 2.5 s after that covers the 2 s until cut parts move to the container.
    pc().TouchEnemy(kLegLowerL);
    seconds(0.3f);
    pc().TouchEnemy(kLegLowerR);
    seconds(2.5f);
    // A kill zone takes severed pieces out of their container for good.
    for (int id : {kLegLowerL, kFootL, kLegLowerR, kFootR}) part(id).entity()->destroy();
    frames(1);
    // Drops what the injuries logged, so only righting and crawling can add to the count.
    Log::get().clearCaptured();
    rightHimselfAndCrawl(*this);
    EXPECT_EQ(noPartWarnings(), 0);
}

TEST_F(AloneRig, APartTheTemplateLacksWarnsOnce) {
    // Cutting the list to kLegLowerL entries removes that index and all above it, as if the
    // template had never filled them.
    build(kAxleHeight, 200.f, [](PlayerController& p) { p.bodyList.resize(std::size_t(kLegLowerL)); });
    throwOff();
    rightHimselfAndCrawl(*this);
    // Both the first and the last step of righting reach for this shin, so one line shows that the
    // warning is not repeated.
    EXPECT_EQ(logged("PlayerController: no body part " + std::to_string(kLegLowerL)), 1);
}
