// Turrets, arrows, push strips and homing mines on the real engine.
#include "game/hazards/Call_Prefab_AddForce.h"
#include "game/hazards/DuoiMuiTen_Trigger.h"
#include "game/hazards/HazardFixture.h"
#include "game/hazards/Lookat_Player.h"
#include "game/hazards/MuiTen_Controller.h"
#include "game/hazards/Rada.h"

namespace tr::test {
namespace {

// The Body sits on the root while the trigger collider and its behaviour sit on the child Tail.
// Blood starts inactive, so seeing it means the hit code switched it on.
const char* kArrow =
    R"({"name": "Arrow", "tag": "Arrow", "components": [{"type": "Body", "mass": 0.1, "gravityScale": 0}],
  "children": [{"name": "Tail", "components": [{"type": "BoxCollider", "size": [0.6, 0.1], "isTrigger": true},
    {"type": "DuoiMuiTen_Trigger", "myParent": "", "objBlood": "Tail/Blood"}], "children": [{"name": "Blood", "active": false}]}]})";

// Builds a turret at the origin and a target at the given x. The Muzzle lies at x -1, on the side
// the turret turns towards its target. The text is closed after the target, so callers can append
// further entities with a leading comma.
std::string turret(float targetX) {
    return R"({"name": "Turret", "components": [{"type": "Lookat_Player"},
              {"type": "Call_Prefab_AddForce", "ArrowPrefab": "Arrow", "time_to_Fire": [2, 2], "xPos": "Turret/Muzzle"}],
             "children": [{"name": "Muzzle", "position": [-1, 0]}]},
            {"name": "Aim", "tag": "PlayerTarget", "position": [)" +
           std::to_string(targetX) + ", 0]}";
}

// The limit is 30 and excluded: a target at exactly 30 is out, one at 29.99 is in. Targets on both
// sides are used because the distance has no sign.
TEST_F(HazardTest, TurretRangeIsStrict) {
    struct Case {
        float x;
        bool inRange;
    } cases[] = {{-30.f, false}, {-29.99f, true}, {-10.f, true}, {30.5f, false}};
    for (const Case& c : cases) {
        load(turret(c.x), {{"Arrow", kArrow}});
        // A single frame is enough for the turret to measure the distance and set its flag.
        engine.frame(kFrame);
        auto* look = find("Turret")->get<Lookat_Player>();
        EXPECT_EQ(look->isFire_Enable, c.inRange) << c.x;
        EXPECT_NEAR(look->Dis_To_Player, std::abs(c.x), 1e-4f);
    }
}

TEST_F(HazardTest, TurretOutOfRangeNeitherTurnsNorFires) {
    load(turret(40.f), {{"Arrow", kArrow}});
    const glm::quat before = find("Turret")->rotation();
    // Three seconds are longer than the 2 s firing interval, so the launcher has become ready
    // while the target at 40 is out of range.
    run(3.0);
    EXPECT_EQ(find("Turret")->rotation(), before);
    EXPECT_TRUE(find("Turret")->get<Call_Prefab_AddForce>()->isFire_Enable) << "ready, but holding fire";
    EXPECT_EQ(find("Arrow"), nullptr);
    // At 20 the target is inside the limit of 30, and the waiting launcher must not begin a new
    // interval first.
    find("Aim")->setPosition({20.f, 0.f, 0.f});
    engine.frame(kFrame);
    EXPECT_NE(find("Arrow"), nullptr) << "a ready launcher fires in the first frame the rider is in range";
}

TEST_F(HazardTest, TurretAimsItsMinusXAtTheRiderMirroredOnTheRight) {
    for (float x : {-8.f, 8.f}) {
        load(turret(x), {{"Arrow", kArrow}});
        run(1.5);
        // The local minus x axis is turned into world space, which gives the direction the turret
        // really points in.
        const glm::vec3 minusX = find("Turret")->transformDirection({-1, 0, 0});
        const glm::vec3 up = find("Turret")->up();
        EXPECT_NEAR(minusX.x, x > 0 ? 1.f : -1.f, 0.02f) << x;
        // Half a turn about z would also point minus x to the right, but with up.y at -1. This
        // check forces the mirrored pose.
        EXPECT_GT(up.y, 0.95f) << "never upside down";
    }
}

TEST_F(HazardTest, LauncherFiresEveryTwoSecondsToTheFrame) {
    load(turret(-10.f), {{"Arrow", kArrow}});
    std::vector<double> shots;
    std::size_t seen = 0;
    // Shots are due near 1, 3 and 5 seconds. The 330 frames must reach the third and end before a
    // fourth near 7 seconds.
    for (int i = 0; i < 330; ++i) {
        engine.frame(kFrame);
        std::size_t n = 0;
        // Flying arrows are scene roots, so counting live roots of that name shows a new shot as a
        // rise in the count from one frame to the next.
        for (auto& r : engine.activeScene()->roots()) n += r->name() == "Arrow" && !r->destroyed();
        if (n > seen) shots.push_back(engine.time().time);
        seen = n;
    }
    // An assert, because the lines below index three shots and would read past the end of a
    // shorter list.
    ASSERT_EQ(shots.size(), 3u);
    // Started in the first frame; the routine ends after the frame steps, so the shot is a frame later.
    EXPECT_NEAR(shots[0], 1.0, 2 * kFrame + 1e-6);
    EXPECT_NEAR(shots[1] - shots[0], 2.0, kFrame + 1e-6);
    EXPECT_NEAR(shots[2] - shots[1], 2.0, kFrame + 1e-6);
}

TEST_F(HazardTest, ArrowOnTheGroundIgnoresTheRiderLater) {
    load(
        std::string(
            R"({"template": "Arrow", "name": "Arrow"}, {"name": "Ground", "layer": 9, "position": [0, -2], "components": [
          {"type": "BoxCollider", "size": [4, 0.5]}]})"),
        {{"Arrow", kArrow}});
    Entity* arrow = find("Arrow");
    // The ground's top is at -2 + 0.25 = -1.75. The tail is 0.1 high, so at y -1.7 its lower edge
    // just reaches the ground.
    arrow->setPosition({0, -1.7f, 0});
    run(0.06);
    EXPECT_EQ(arrow->get<Body>(), nullptr) << "stopped where it landed";
    auto* tail = find("Arrow/Tail")->get<DuoiMuiTen_Trigger>();
    EXPECT_TRUE(tail->isHit);
    Entity* leg = part("Leg", {5, 0});
    move(leg, {0, -1.7f});
    // The arrow is still a root, so the leg that touched it has not taken it along.
    EXPECT_EQ(find("Arrow")->parent(), nullptr);
    EXPECT_FALSE(shown("Arrow/Tail/Blood"));
    EXPECT_FALSE(Log::get().contains("arrow stuck in Leg"));
    // The riders' parts count what is tagged "Arrow": a spent one must not be counted by a rider
    // who rolls over it, and it must not lie there for the rest of the level.
    EXPECT_EQ(find("Arrow")->tag(), "Untagged");
    EXPECT_EQ(find("Arrow/Tail")->tag(), "Untagged");
    // The arrow is checked half a second before its time on the ground ends and again half a
    // second after. The short steps since landing also count, so they must stay below that half
    // second.
    run(DuoiMuiTen_Trigger::kGroundLife - 0.5f);
    EXPECT_NE(find("Arrow"), nullptr);
    run(1.0f);
    EXPECT_EQ(find("Arrow"), nullptr) << "a missed arrow goes after a while";
}

TEST_F(HazardTest, ArrowSticksInTheFirstPartAndBleeds) {
    load(R"({"template": "Arrow", "name": "Arrow"})", {{"Arrow", kArrow}});
    Entity* head = part("Head", {5, 0});
    run(0.04);
    move(head, {0, 0});
    // A part that is hit becomes the arrow's parent, so the arrow is now found under Head. The
    // null check makes a miss a failed expectation rather than a crash.
    EXPECT_EQ(find("Head/Arrow") ? find("Head/Arrow")->parent() : nullptr, head);
    EXPECT_TRUE(shown("Head/Arrow/Tail/Blood"));
    run(0.04);
    EXPECT_EQ(find("Head/Arrow")->get<Body>(), nullptr);
    // The distance between arrow and head is stored before the head jumps. Comparing offsets
    // instead of positions shows that the arrow is carried along.
    const glm::vec3 offset = find("Head/Arrow")->position() - head->position();
    head->setPosition({3, 1, 0});
    run(0.04);
    EXPECT_NEAR(glm::distance(find("Head/Arrow")->position() - head->position(), offset), 0.f, 1e-3f)
        << "moves with the part";
}

TEST_F(HazardTest, OnTheFatherLevelOnlyTheFatherBleeds) {
    struct Case {
        const char* tag;
        bool bleeds;
    } cases[] = {{"Man", true}, {"Baby", false}, {"Untagged", false}};
    for (const Case& c : cases) {
        // The entity with PlayerControll_An is what makes this a father level. There the part's
        // tag decides: "Man" bleeds, "Baby" and "Untagged" do not.
        load(
            R"({"name": "Dad", "components": [{"type": "PlayerControll_An"}]}, {"template": "Arrow", "name": "Arrow"})",
            {{"Arrow", kArrow}});
        Entity* p = part("Part", {5, 0}, 8, c.tag);
        run(0.04);
        move(p, {0, 0});
        ASSERT_NE(find("Part/Arrow"), nullptr) << c.tag << ": every rider part keeps the arrow";
        EXPECT_EQ(shown("Part/Arrow/Tail/Blood"), c.bleeds) << c.tag;
        // The hit sound does not depend on the bleeding: each case must play it exactly once.
        const auto& h = find("Sounds")->get<SoundSource>()->history();
        EXPECT_EQ(std::count(h.begin(), h.end(), "Arrow_Hit_Player"), 1) << c.tag;
    }
}

TEST_F(HazardTest, PushStripStopsWhenTheFirstPartLeaves) {
    load(R"({"name": "Strip", "components": [{"type": "BoxCollider", "size": [2, 2], "isTrigger": true},
              {"type": "MuiTen_Controller", "Obj_Begin_End": ["B", "E"], "Force": 0.2}]},
            {"name": "B", "position": [0, 0]}, {"name": "E", "position": [0, 5]},
            {"name": "Rider", "tag": "Player", "position": [0, 30], "components": [{"type": "Body", "gravityScale": 0, "mass": 1}]})");
    Entity* a = part("A", {5, 0});
    Entity* b = part("B2", {5, 2});
    run(0.04);
    move(a, {0, 0});
    move(b, {0, 0.5});
    Body* rider = find("Rider")->get<Body>();
    // A alone gives 0.2 in the first frame and A with B give 0.2 in the second, so 0.4 in all. A
    // push per part would make 0.6. The 5 units between B and E set the direction but not the
    // strength.
    EXPECT_NEAR(rider->velocity().y, 0.2f * 2, 1e-3f) << "one impulse per frame, straight up";
    move(a, {5, 0});
    // Read after A has left while B is still on the strip. The speed must stay as it is from here,
    // since the first exit ends the push.
    const float v = rider->velocity().y;
    run(0.2);
    EXPECT_FLOAT_EQ(rider->velocity().y, v);
}

TEST_F(HazardTest, MineGlidesWhileAnyPartIsInsideAndStopsWhenTheLastLeaves) {
    load(
        R"({"name": "Radar", "components": [{"type": "CircleCollider", "radius": 2, "isTrigger": true}, {"type": "Rada", "objMine": "Mine"}]},
            {"name": "Mine", "position": [0, 10]},
            {"name": "Rider", "tag": "Player", "position": [10, 10]})");
    Entity* a = part("A", {5, -5});
    Entity* b = part("B", {5, -8});
    run(0.04);
    move(a, {0, 0});
    move(b, {0, 0.5});
    move(a, {5, -5});
    // Read after A has left, so any further movement is due to B alone.
    const float x = find("Mine")->position().x;
    run(0.1);
    EXPECT_GT(find("Mine")->position().x, x) << "one part still inside";
    move(b, {5, -8});
    const glm::vec3 stop = find("Mine")->position();
    run(0.2);
    EXPECT_EQ(find("Mine")->position(), stop);
    // The mine is still short of the rider at x 10, so it stopped because the radar emptied and
    // not because it arrived.
    EXPECT_LT(stop.x, 10.f);
}

// A revive replaces the rider with a new entity: turrets and mines take the new one up.
TEST_F(HazardTest, TurretAndMineTakeUpARevivedRider) {
    load(turret(-10.f) +
             R"(, {"name": "Radar", "components": [{"type": "CircleCollider", "radius": 2, "isTrigger": true},
              {"type": "Rada", "objMine": "Mine"}]}, {"name": "Mine", "position": [0, 10]},
            {"name": "Rider", "tag": "Player", "position": [-10, 10]})",
         {{"Arrow", kArrow}});
    part("A", {0, 0}); // keeps the mine gliding
    run(0.1);
    find("Aim")->destroy();
    find("Rider")->destroy();
    // A frame passes with no rider in the scene, so turret and mine must get through the gap
    // before a new one appears.
    engine.frame(kFrame);
    // The new entities have other names, so they can be recognised by tag but not by name. They
    // also stand on the opposite side, which makes taking them up visible as a turn and a change
    // of course.
    Entity* aim = engine.activeScene()->createEntity("NewAim");
    aim->setTag("PlayerTarget");
    aim->setPosition({8, 0, 0});
    Entity* rider = engine.activeScene()->createEntity("NewRider");
    rider->setTag("Player");
    rider->setPosition({10, 10, 0});
    // Taken just before the new rider can act. The old one stood at x -10, so only a mine that
    // follows the new rider at x 10 ends up to the right of this.
    const float mineX = find("Mine")->position().x;
    run(1.5);
    EXPECT_EQ(find("Turret")->get<Lookat_Player>()->playerPos.get(), aim);
    EXPECT_NEAR(find("Turret")->transformDirection({-1, 0, 0}).x, 1.f, 0.02f) << "turned to the new rider";
    EXPECT_GT(find("Mine")->position().x, mineX) << "the mine heads for the new rider";
}

} // namespace
} // namespace tr::test
