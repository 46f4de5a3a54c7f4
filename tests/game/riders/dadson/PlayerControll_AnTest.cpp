// The father's injuries on the real template: marking and bursting limbs, the deaths, the head's
// impact bands at their edges, arrow counting with blood off.
#include "DadSonRig.h"

using namespace tr;
using namespace tr::test;

namespace {
// Injures the father on the real template and checks what comes off, what kills him and what is
// logged. Most tests call his methods directly, with an impact speed or with a part id, which is
// the index into his body list; two place an object on a part and let physics report the touch.
// Results are read from the parts' flags, their joints and the game manager. Blood is a global
// setting, switched before build() where a test needs it, and the fixture turns it on again
// afterwards.
bool anyOuterLimbOut(const PlayerControll_An& d) {
    return d.isArm_out_L || d.isArm_out_R || d.isLeg_out_L || d.isLeg_out_R;
}
} // namespace

TEST_F(DadSonRig, AnInnerSegmentIsMarkedFirstAndBurstsWithTheOuterOneAtTheSecondHit) {
    build();
    seconds(0.3f);
    dad().TouchEnemy(2);
    EXPECT_TRUE(part(2).isCutted);
    EXPECT_FALSE(part(3).isCutted);
    EXPECT_TRUE(hinge(2, 0).enabled());
    // The first hit left the upper arm on its joint; bursting it also takes off the outer segment,
    // whose id is one higher.
    dad().Explore(2);
    EXPECT_TRUE(part(2).isExplorer);
    EXPECT_FALSE(hinge(2, 0).enabled()) << "only the left upper arm lets go of the shoulder";
    EXPECT_TRUE(part(3).isCutted);
    EXPECT_FALSE(hinge(3, 0).enabled());
    EXPECT_FALSE(hinge(3, 1).enabled()) << "the hand lets go of the bar";
    EXPECT_FALSE(spring(3, 0).enabled());
    EXPECT_TRUE(dad().isArm_out_L);
    EXPECT_TRUE(part(2).Part_Parent->activeSelf()) << "the pieces fly";
    // An outer segment comes off at its first hit, with no marking before it.
    dad().TouchEnemy(5);
    EXPECT_TRUE(dad().isArm_out_R);
    EXPECT_FALSE(gm().isGameOver) << "losing both arms does not kill";
    // What follows is timed: after 2.1 s the severed part has moved below Body_out, and by 3.1 s
    // the burst one is frozen.
    seconds(2.1f);
    EXPECT_TRUE(part(3).entity()->isDescendantOf(dad().Body_out.get()));
    EXPECT_EQ(part(3).entity()->layer(), 0) << "a severed part leaves the rider layer";
    seconds(1.f);
    EXPECT_EQ(part(2).entity()->get<Body>()->type(), BodyType::Static) << "the burst part freezes";
}

namespace {
struct DeathCase {
    const char* name;
    std::vector<int> hits; ///< TouchEnemy calls, in order
    bool dies;
};
class FatherDeath : public DadSonRig, public ::testing::WithParamInterface<DeathCase> {};
} // namespace

TEST_P(FatherDeath, DiesOfTheTorsoTheHeadOrBothLegs) {
    const DeathCase& c = GetParam();
    build();
    seconds(0.3f);
    for (int id : c.hits) dad().TouchEnemy(id);
    EXPECT_EQ(gm().isGameOver, c.dies);
    EXPECT_EQ(logged("Get Man Alone") > 0, c.dies);
    if (c.dies) {
        EXPECT_FALSE(hinge(0, 0).enabled()) << "he lets go of the saddle";
        EXPECT_FALSE(spring(11, 0).enabled());
        EXPECT_FALSE(hinge(7, 0).useLimits()) << "the limbs hang loose";
    }
}

// Ids 0 and 1 are torso and head, 3 and 5 the outer arms, 7 and 9 the outer legs. The even ids
// from 2 to 8 are inner segments, which one hit only marks, so hitting all four does not kill.
INSTANTIATE_TEST_SUITE_P(DadSon, FatherDeath,
                         ::testing::Values(DeathCase{"Torso", {0}, true}, DeathCase{"Head", {1}, true},
                                           DeathCase{"BothLegs", {7, 9}, true},
                                           DeathCase{"OneLeg", {9}, false},
                                           DeathCase{"InnerSegmentsOnlyMarked", {2, 4, 6, 8}, false},
                                           DeathCase{"BothArms", {3, 5}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DadSonRig, AnExplosionLetsGoFirstThenBurstsEveryPartSilently) {
    build();
    seconds(0.3f);
    // Here -1 stands for the whole body instead of one part. The game must be over before the
    // parts burst, as that is what keeps them silent.
    dad().Explore(-1);
    EXPECT_TRUE(gm().isGameOver);
    for (int id = 0; id <= 9; ++id) EXPECT_TRUE(part(id).isExplorer) << id;
    int cries = 0;
    for (auto& s : played()) cries += s.rfind("cry_dad", 0) == 0;
    EXPECT_EQ(cries, 0) << "the game is already over when the parts cry";
}

namespace {
struct HeadCase {
    float speed;
    bool blood;
    // The order matters: the test treats each value from HeadOff on as deadly, so a new harmless
    // result belongs before it.
    enum { Nothing, RandomLimb, HeadOff, HeadBursts, Bloodless } result;
};
class HeadImpact : public DadSonRig, public ::testing::WithParamInterface<HeadCase> {};
} // namespace

TEST_P(HeadImpact, TheBandsMeetAtTheirEdges) {
    const HeadCase& c = GetParam();
    GlobalValue::isBlood = c.blood;
    build();
    seconds(0.3f);
    dad().CheckCollision_To_Ground(c.speed);
    const auto& d = dad();
    EXPECT_EQ(anyOuterLimbOut(d), c.result == HeadCase::RandomLimb);
    EXPECT_EQ(part(1).isCutted, c.result == HeadCase::HeadOff || c.result == HeadCase::HeadBursts);
    EXPECT_EQ(part(1).isExplorer, c.result == HeadCase::HeadBursts);
    EXPECT_EQ(logged("body break") == 1, c.result == HeadCase::Bloodless);
    EXPECT_EQ(gm().isGameOver, c.result >= HeadCase::HeadOff);
}

// Each edge belongs to the band below it: 20 does nothing and 20.01 costs a limb, 30 still costs a
// limb and 30.01 the head, 45 still takes the head off and 45.01 bursts it. Without blood the edge
// tested is the one at 30.
INSTANTIATE_TEST_SUITE_P(
    DadSon, HeadImpact,
    ::testing::Values(HeadCase{20.f, true, HeadCase::Nothing}, HeadCase{20.01f, true, HeadCase::RandomLimb},
                      HeadCase{30.f, true, HeadCase::RandomLimb}, HeadCase{30.01f, true, HeadCase::HeadOff},
                      HeadCase{45.f, true, HeadCase::HeadOff}, HeadCase{45.01f, true, HeadCase::HeadBursts},
                      HeadCase{30.f, false, HeadCase::Nothing}, HeadCase{30.01f, false, HeadCase::Bloodless},
                      HeadCase{60.f, false, HeadCase::Bloodless}));

namespace {
struct ArrowCase {
    const char* name;
    std::vector<int> parts;
    bool dies;
};
class Arrows : public DadSonRig, public ::testing::WithParamInterface<ArrowCase> {};
} // namespace

TEST_P(Arrows, ArrowsCountOnceEachAndDoubleInTheHead) {
    const ArrowCase& c = GetParam();
    GlobalValue::isBlood = false;
    build();
    seconds(0.3f);
    for (int id : c.parts) dad().TouchArrow_NoBloods(id);
    EXPECT_EQ(gm().isGameOver, c.dies);
    EXPECT_EQ(logged("Arrow killed me"), c.dies ? 1 : 0);
    // The killing arrow brings no such cry: six body hits give five cries, three head hits give
    // two.
    EXPECT_EQ(played("cry_dad_1"), int(c.parts.size()) - (c.dies ? 1 : 0)) << "a cry for each survived arrow";
}

// Six points kill, with two for the head and one elsewhere: three head hits make 6, two and a body
// hit make 5.
INSTANTIATE_TEST_SUITE_P(DadSon, Arrows,
                         ::testing::Values(ArrowCase{"FiveInTheBodySurvived", {0, 2, 7, 9, 11}, false},
                                           ArrowCase{"TheSixthKills", {0, 2, 7, 9, 11, 3}, true},
                                           ArrowCase{"ThreeInTheHeadKill", {1, 1, 1}, true},
                                           ArrowCase{"TwoInTheHeadOneInTheBody", {1, 1, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DadSonRig, WithBloodOffTheFirstEnemyHitKillsAndArrowsCountOnce) {
    GlobalValue::isBlood = false;
    build();
    seconds(0.3f);
    Entity* saw = scene->createEntity("Saw");
    saw->setTag("Enemy");
    // Placed after the rider has settled, so that the trigger overlaps the shin straight away.
    // With blood on, one hit on part 9 does not kill.
    saw->setPosition(part(9).entity()->position());
    auto* box = saw->add<BoxCollider>();
    box->setSize({0.2f, 0.2f});
    box->setTrigger(true);
    frames(2);
    EXPECT_EQ(logged("body break"), 1);
    EXPECT_TRUE(gm().isGameOver);
    EXPECT_TRUE(dad().Total_Blood_Effect->activeSelf());
    EXPECT_FALSE(part(9).isCutted) << "nothing comes off without blood";
}

TEST_F(DadSonRig, ABurstThighKeepsItsHipUntilItFreezesThenLetsGo) {
    build();
    seconds(0.3f);
    dad().TouchEnemy(8);
    dad().Explore(8);
    EXPECT_TRUE(part(8).isExplorer);
    EXPECT_TRUE(hinge(8, 0).enabled()) << "the burst thigh still hangs on the hip";
    EXPECT_TRUE(part(9).isCutted) << "the shin comes off with it";
    // Unlike the upper arm, whose hinge opens with the burst, the thigh holds on until it is
    // frozen; 3.1 s is past that moment.
    seconds(3.1f);
    EXPECT_EQ(part(8).entity()->get<Body>()->type(), BodyType::Static);
    EXPECT_FALSE(hinge(8, 0).enabled()) << "a frozen, hidden thigh must not pin the torso in the air";
}

namespace {
struct TouchCase {
    const char* name;
    const char* tag;
    bool trigger;
    int partId;
};
class Touches : public DadSonRig, public ::testing::WithParamInterface<TouchCase> {};
} // namespace

TEST_P(Touches, ATyreBurstsThePartAndAnExplosionTheWholeFather) {
    const TouchCase& c = GetParam();
    build();
    seconds(0.3f);
    Entity* thing = scene->createEntity("Thing");
    thing->setTag(c.tag);
    thing->setPosition(part(c.partId).entity()->position() + glm::vec3(0.f, 0.05f, 0.f));
    auto* box = thing->add<BoxCollider>();
    box->setSize({0.15f, 0.15f});
    box->setTrigger(c.trigger);
    // The solid object gets a body without gravity, so it does not fall away from the part before
    // they touch; the trigger has no body.
    if (!c.trigger) thing->add<Body>()->setGravityScale(0.f);
    frames(3);
    EXPECT_TRUE(part(c.partId).isExplorer);
    // Converted to a string because comparing two char pointers would compare addresses.
    if (std::string(c.tag) == "Explorer") {
        for (int id = 0; id <= 9; ++id) EXPECT_TRUE(part(id).isExplorer) << id;
        EXPECT_TRUE(gm().isGameOver);
        EXPECT_GE(logged("Explorer name = Thing"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(DadSon, Touches,
                         ::testing::Values(TouchCase{"TyreOnTheHead", "tire", false, 1},
                                           TouchCase{"ExplosionOnTheTorso", "Explorer", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });
