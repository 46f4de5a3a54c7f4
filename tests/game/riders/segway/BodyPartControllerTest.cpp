// The Segway rider's body parts: what a touching hazard does by its tag, cutting out and bursting.
#include "SegwayRig.h"

#include <functional>
#include <glm/geometric.hpp>

#include "game/riders/segway/SegwayPart.h"
#include "platform/physics/CircleCollider.h"
#include "platform/render/Sprite.h"

using namespace tr;
using namespace tr::segway;
using namespace tr::test;

namespace {

// Drops small trigger hazards onto the rider's body parts and checks what one touch does, then
// calls the cut-out and burst methods directly. A typical test runs build(), lets 0.3 s pass,
// places a hazard at the feet and steps one frame, in which the touch is handled; only then are
// parts, controller and log read. GlobalValue::isBlood decides between losing single parts and
// breaking the whole body, and the tests that change it do so before build(). Counted hits share a
// lock of 0.2 s, so spikes under both feet do not cut both at once.
struct PartRig : SegwayRig {
    /// A small static trigger area with a tag, at a world point (off at first, on when asked).
    Entity* hazard(const std::string& tag, glm::vec2 at, float radius = 0.02f) {
        Entity* e = scene->createEntity("Hazard_" + tag);
        e->setTag(tag);
        e->setPosition({at.x, at.y, 0.f});
        auto* c = e->add<CircleCollider>();
        c->setRadius(radius);
        c->setTrigger(true);
        return e;
    }
    /// The toe of the right foot: only that part is there.
    glm::vec2 rightToe() const {
        // The offset is in the foot's own space, so the point follows the foot however it is
        // turned. At x 0.17 a circle of radius 0.02 meets the right foot alone, while bothFeet()
        // takes x 0.02 at the same depth.
        glm::vec3 p = part(kFootR).entity()->transformPoint({0.17f, -0.05f, 0.f});
        return {p.x, p.y};
    }
    /// Between the two feet, where both are.
    glm::vec2 bothFeet() const {
        glm::vec3 p = part(kFootR).entity()->transformPoint({0.02f, -0.05f, 0.f});
        return {p.x, p.y};
    }
};

struct TagCase {
    // Becomes the suffix of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores, as GoogleTest demands.
    const char* name;
    const char* tag;
    bool blood;
    // Does not follow from the blood field: an Enemy bleeds in both modes, an Arrow in neither.
    bool bleeds;
    // Runs after the one frame and gets the fixture itself, so each case can look at the parts,
    // hinges and log lines that matter to it.
    std::function<void(PartRig&)> check;
};
class HitByTag : public PartRig, public ::testing::WithParamInterface<TagCase> {};

} // namespace

TEST_P(HitByTag, TheTagOfWhatTouchesDecides) {
    const TagCase& c = GetParam();
    GlobalValue::isBlood = c.blood;
    build();
    seconds(0.3f);
    hazard(c.tag, rightToe());
    frames(1);
    EXPECT_EQ(engine.findWithTag("BloodCreate") != nullptr, c.bleeds);
    EXPECT_EQ(engine.find("BloodFx_impact_col") != nullptr, c.bleeds);
    c.check(*this);
}

INSTANTIATE_TEST_SUITE_P(
    SegwayRig, HitByTag,
    ::testing::Values(TagCase{"EnemyCutsTheFoot", "Enemy", true, true,
                              [](PartRig& r) {
                                  EXPECT_TRUE(r.part(kFootR).isCutted);
                                  EXPECT_FALSE(r.gm().isGameOver);
                              }},
                      TagCase{"EnemyWithoutBloodBreaksTheBody", "Enemy", false, true,
                              [](PartRig& r) {
                                  // Without blood the hit still shows the blood effect, but it
                                  // ends the game for the whole body instead of cutting the foot.
                                  EXPECT_EQ(r.logged("body break"), 1);
                                  EXPECT_FALSE(r.part(kFootR).isCutted);
                                  EXPECT_TRUE(r.gm().isGameOver);
                              }},
                      TagCase{"ArrowsAreIgnoredWithBlood", "Arrow", true, false,
                              [](PartRig& r) {
                                  EXPECT_EQ(r.pc().ArrowCount, 0);
                                  EXPECT_EQ(r.engine.find("Hazard_Arrow")->tag(), "Arrow");
                              }},
                      TagCase{"ArrowsCountWithoutBloodAndBleedNothing", "Arrow", false, false,
                              [](PartRig& r) {
                                  // The counted arrow loses its tag. As "Untagged" it falls under
                                  // the last case of this table, so it has no effect on the next
                                  // part it meets.
                                  EXPECT_EQ(r.pc().ArrowCount, 1);
                                  EXPECT_EQ(r.engine.find("Hazard_Arrow")->tag(), "Untagged");
                              }},
                      TagCase{"AGrabLetsBothHandsGo", "Enemy_Drag", true, true,
                              [](PartRig& r) {
                                  EXPECT_TRUE(r.pc().isGhim);
                                  // The grip on the handlebar is hinge 0 on the right hand but
                                  // hinge 1 on the left, hence the different indices.
                                  EXPECT_FALSE(r.hinge(kHandR, 0).enabled());
                                  EXPECT_FALSE(r.hinge(kHandL, 1).enabled());
                                  EXPECT_FALSE(r.part(kHandR).isCutted);
                              }},
                      TagCase{"AGrabWithoutBloodBreaksTheBody", "Enemy_Drag", false, true,
                              [](PartRig& r) {
                                  EXPECT_TRUE(r.pc().isGhim);
                                  EXPECT_EQ(r.logged("body break"), 1);
                              }},
                      TagCase{"AnExplosionHitsEveryPart", "Explorer", true, true,
                              [](PartRig& r) {
                                  // With the delay at 0 the lock no longer holds anything back, so
                                  // the hits on all the parts can count at the same moment.
                                  EXPECT_FLOAT_EQ(r.pc().Time_When_Accident_Delay, 0.f);
                                  EXPECT_TRUE(r.part(1).isExplorer);
                                  EXPECT_EQ(r.logged("Gameover"), 1);
                              }},
                      TagCase{"OtherTagsDoNothing", "Untagged", true, false,
                              [](PartRig& r) {
                                  for (int i = 0; i < 14; ++i) EXPECT_FALSE(r.part(i).isCutted);
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

// Each of the three hazards would leave its own trace: blood, isGhim for the grab, and a delay of
// 0 for the explosion. The delay still being 0.2 shows that the explosion never ran.
TEST_F(PartRig, ACutPartIgnoresEveryFurtherTouch) {
    build();
    seconds(0.3f);
    part(kFootR).Cut_Out();
    for (const char* tag : {"Enemy", "Explorer", "Enemy_Drag"}) hazard(tag, rightToe());
    frames(1);
    EXPECT_EQ(engine.findWithTag("BloodCreate"), nullptr);
    EXPECT_FALSE(pc().isGhim);
    EXPECT_FLOAT_EQ(pc().Time_When_Accident_Delay, 0.2f);
    EXPECT_FALSE(gm().isGameOver);
}

// The first foot's touch turns the arrow's tag to "Untagged", so the second foot meets something
// that does nothing. One count and one cry are the proof.
TEST_F(PartRig, AnArrowCountsOnceEvenWhenItTouchesTwoParts) {
    GlobalValue::isBlood = false;
    build();
    seconds(0.3f);
    hazard("Arrow", bothFeet());
    frames(1);
    EXPECT_EQ(pc().ArrowCount, 1);
    EXPECT_EQ(cries().size(), 1u);
}

TEST_F(PartRig, ASecondGrabOnlyBleeds) {
    build();
    seconds(0.3f);
    // Stands in for an earlier grab. The hinges are left enabled on purpose, so a second letting
    // go would show in them.
    pc().isGhim = true;
    hazard("Enemy_Drag", rightToe());
    frames(1);
    EXPECT_NE(engine.findWithTag("BloodCreate"), nullptr);
    EXPECT_TRUE(hinge(kHandR, 0).enabled()) << "the hands are not let go twice";
    EXPECT_FALSE(pc().isMan_Alone);
}

namespace {
struct CutCase {
    const char* name;
    bool gameOver;
    // Puts the foot under the severed container beforehand. Cut_Out() then still marks the part
    // and shows its wounds, but without a cry.
    bool alreadyOut;
    bool cries;
};
class CutOut : public PartRig, public ::testing::WithParamInterface<CutCase> {};
} // namespace

TEST_P(CutOut, ShowsItsWoundsMovesOutAndCriesWhileTheRiderLives) {
    const CutCase& c = GetParam();
    build();
    seconds(0.3f);
    BodyPartController& foot = part(kFootL);
    if (c.gameOver) gm().isGameOver = true;
    if (c.alreadyOut) foot.entity()->setParent(severed);
    foot.Cut_Out();
    EXPECT_TRUE(foot.isCutted);
    EXPECT_EQ(cries().size(), c.cries ? 1u : 0u);
    // The two list checks keep the loops below from passing on an empty list.
    ASSERT_FALSE(foot.objShows.empty());
    for (auto& e : foot.objShows) EXPECT_TRUE(e->activeInHierarchy());
    ASSERT_FALSE(foot.objShows_out.empty());
    for (auto& e : foot.objShows_out) {
        EXPECT_TRUE(e->activeInHierarchy());
        EXPECT_EQ(e->parent(), severed) << "the pieces that leave with the part go at once";
    }
    foot.Cut_Out();
    EXPECT_EQ(cries().size(), c.cries ? 1u : 0u) << "a part is cut out once";
    // Waits 1.9 s and then 0.15 s, 2.05 s in all, to catch the move on both sides of 2 s. A part
    // that was already in the container would fail the first check, so it is left out.
    if (!c.alreadyOut) {
        seconds(1.9f);
        EXPECT_FALSE(under(kFootL, severed));
        seconds(0.15f);
        EXPECT_EQ(foot.entity()->parent(), severed) << "the part itself follows 2 s later";
    }
}

INSTANTIATE_TEST_SUITE_P(SegwayRig, CutOut,
                         ::testing::Values(CutCase{"Alive", false, false, true},
                                           CutCase{"AfterGameOver", true, false, false},
                                           CutCase{"AlreadyUnderTheContainer", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PartRig, APartBurstsOnceWithItsFragmentsThrownUpOrSideways) {
    build();
    seconds(0.3f);
    BodyPartController& thigh = part(kLegUpperL);
    Entity* pieces = thigh.Part_Parent.get();
    ASSERT_NE(pieces, nullptr);
    ASSERT_GT(pieces->childCount(), 0u);
    thigh.Part_Explore();
    // The second call comes before the physics step. If it pushed the fragments again, the forces
    // would add up and the speed measured below would be twice the expected one.
    thigh.Part_Explore();
    EXPECT_TRUE(thigh.isExplorer);
    EXPECT_TRUE(pieces->activeInHierarchy());
    for (auto& s : thigh.SpriteRenders_Hide) EXPECT_FALSE(s->visible());
    for (auto& c : thigh.Collider_Disable) EXPECT_FALSE(c->enabled());
    frames(1);
    const float g = 9.81f * kFrame;
    for (std::size_t i = 0; i < pieces->childCount(); ++i) {
        Body* b = pieces->child(i)->get<Body>();
        ASSERT_NE(b, nullptr);
        // One step of the force: velocity = force * dt / mass, on top of one step of gravity.
        glm::vec2 thrown = b->velocity() + glm::vec2(0.f, g);
        // Only the length of the throw is compared, since its direction may differ from fragment
        // to fragment. A heavier fragment flies off more slowly under the same force.
        EXPECT_NEAR(glm::length(thrown), thigh.Force_Explore_Part_Parent * kFrame / b->mass(), 0.05f) << i;
        // The small negative margin lets a purely sideways throw pass despite rounding.
        EXPECT_GE(thrown.y, -1e-3f) << "never downwards";
    }
}

TEST_F(PartRig, APartWithoutFragmentsOnlyRemembersItWasAsked) {
    build();
    BodyPartController& hand = part(kHandL);
    // With no fragments to show in its place, the hand has to keep its sprites visible, or it
    // would vanish.
    hand.Part_Parent.reset();
    hand.Part_Explore();
    EXPECT_TRUE(hand.isExplorer);
    for (auto& s : hand.SpriteRenders_Hide) EXPECT_TRUE(s->visible());
}

// Hazards report only entering. Spikes under both feet: one foot's hit counts, the other's falls
// in the 0.2 s lock, and the second foot, still on the spikes, must come off when the lock opens
// (a rider resting alive on a spiked floor was the result before). A foot that left the spikes
// meanwhile is not hurt later.
TEST_F(PartRig, AHitLockedOutLandsWhenTheLockOpensIfThePartIsStillInside) {
    for (const bool stays : {true, false}) {
        SCOPED_TRACE(stays ? "stays inside" : "leaves in time");
        build();
        seconds(0.3f);
        Entity* spikes = hazard("Enemy", bothFeet());
        frames(1);
        // Which foot is reported first is up to the physics, so the test reads it from the result
        // and names the other one second.
        const int first = part(kFootR).isCutted ? kFootR : kFootL;
        const int second = first == kFootR ? kFootL : kFootR;
        ASSERT_TRUE(part(first).isCutted);
        ASSERT_FALSE(part(second).isCutted) << "the lock holds the second foot's hit back";
        if (!stays) spikes->destroy();
        // About 0.1 s after the first hit the 0.2 s lock is still shut; the further 0.2 s takes
        // the total to about 0.3 s, past its opening.
        seconds(0.1f);
        EXPECT_FALSE(part(second).isCutted) << "not before the lock opens";
        seconds(0.2f);
        EXPECT_EQ(part(second).isCutted, stays);
        EXPECT_FALSE(gm().isGameOver);
    }
}
