// The dragging enemy, the kill zones and the clean-up zone on the real engine: the real Segway
// rider template where the rider's controller matters, code-made parts where only layers and tags
// do.
#include <filesystem>

#include "game/hazards/Enemy_drag.h"
#include "game/hazards/HazardFixture.h"
#include "game/hazards/KillAllBehind.h"
#include "game/hazards/killAll.h"
#include "game/level/GameManager.h"
#include "game/riders/common/RiderRig.h"
#include "game/riders/segway/PlayerController.h"
#include "platform/physics/PhysicsWorld.h"

namespace tr::test {
namespace {

/// A flat level with the real game manager and the real Segway rider, and a grip of the dragging
/// enemy parked far away until a test moves it.
struct DragRig : RiderRig<DragRig> {
    // Null until build has run; the scene owns the entity, so the pointer is good only as long as
    // that scene.
    Entity* grip = nullptr;

    DragRig() { seed = 3; }

    // Each test calls this first. The rename comes before the first frames because the enemy's
    // Char follows from the name of the rider's root. A failed ASSERT leaves only this function,
    // not the calling test.
    void build(const std::string& riderName) {
        scene = &engine.newScene("Rig");
        scene->createEntity("GameManager")->add<GameManager>();
        flatGround(100.f);
        rider = spawn("Player/SegwayGuy", {0.f, 0.4f, 0.f});
        ASSERT_NE(rider, nullptr);
        rider->setName(riderName);
        grip = scene->createEntity("Grip");
        grip->setPosition({30.f, 10.f, 0.f});
        // Kinematic, so gravity leaves the grip where a test puts it.
        grip->add<Body>()->setType(BodyType::Kinematic);
        auto* box = grip->add<BoxCollider>();
        box->setSize({0.5f, 0.5f});
        box->setTrigger(true);
        grip->add<Enemy_drag>();
        run(0.1);
    }
    void run(double seconds) {
        // Rounding to the nearest count keeps a quotient that falls just short of a whole number
        // from losing a frame.
        for (int i = 0, n = int(std::lround(seconds / kFrame)); i < n; ++i) engine.frame(kFrame);
    }
    // Centres the grip on the part once and then lets physics report the overlap. The grip does
    // not follow the part afterwards, so a rider who moves later does so by himself or through
    // parenting.
    void gripAt(Entity* part) {
        grip->setPosition(part->position());
        run(0.06);
    }
};

TEST_F(DragRig, AnUnpinnedRiderIsStoppedAndLosesButStaysWhereHeIs) {
    build("SegwayGuy");
    auto* pc = PlayerController::instance.get();
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(grip->get<Enemy_drag>()->Char, 1);
    // Fetched before the grab, since the caught rider's parts are renamed to Died and could no
    // longer be looked up as Head.
    Entity* head = rider->find("Head");
    gripAt(head);
    EXPECT_FALSE(pc->isGhim) << "the pinned flag is the controller's to set, never the enemy's";
    EXPECT_EQ(head->name(), "Died") << "the rider's parts are retired";
    EXPECT_EQ(rider->parent(), nullptr) << "an unpinned rider is not carried";
    EXPECT_EQ(head->get<Body>()->type(), BodyType::Dynamic);
    EXPECT_TRUE(GameManager::instance->isGameOver);
}

TEST_F(DragRig, APinnedRiderOfAnyOtherRootNameIsCarriedByHisRoot) {
    build("Stuntman");
    EXPECT_EQ(grip->get<Enemy_drag>()->Char, 1) << "a root of another name is a Segway rider";
    // Pinning needs a grabbing part that this rig lacks, so the flag is set by hand. It must be
    // set before the grip arrives, because the grab decides between carrying and merely stopping
    // the rider.
    PlayerController::instance->isGhim = true; // what the grabbing part's touch does
    Entity* head = rider->find("Head");
    gripAt(head);
    ASSERT_EQ(rider->parent(), grip);
    EXPECT_EQ(head->get<Body>()->type(), BodyType::Static) << "the caught part is held";
    EXPECT_TRUE(PlayerController::instance->isGhim);
    // Fifty steps of 0.04 lift the enemy by 2 units; asking for more than 1.5 leaves room for lag
    // while still ruling out a rider left on the ground.
    const float before = head->position().y;
    // Moved by code in steps, as the claw's lift moves it.
    for (int i = 0; i < 50; ++i) {
        grip->setPosition(grip->position() + glm::vec3(0.f, 0.04f, 0.f));
        engine.frame(kFrame);
    }
    EXPECT_GT(head->position().y, before + 1.5f) << "the rider goes where the enemy goes";
    EXPECT_TRUE(GameManager::instance->isGameOver);
}

TEST(EnemyDragChar, RiderRootNamesPickTheirController) {
    // Names are matched exactly, including case: JiangShi gives 3, but jiangshi falls back to 1,
    // as does an empty name.
    struct Case {
        const char* root;
        int want;
    } cases[] = {{"SegwayGuy", 1},      {"DadSon", 2},   {"JiangShi", 3},
                 {"WheelChair_Guy", 4}, {"jiangshi", 1}, {"", 1}};
    for (const Case& c : cases) EXPECT_EQ(Enemy_drag::charFor(c.root), c.want) << c.root;
}

struct DragAndZoneTest : HazardTest {
    void SetUp() override {
        HazardTest::SetUp();
        // Replaces the build file written by the base SetUp, so it has to come after it. The
        // library is opened only in load, which therefore reads this longer tag list with ManBody,
        // BikeBody and Finish.
        dir.write("build.json", R"({"scenes": ["Trap"], "tags": ["Player", "PlayerTarget", "Enemy", "Arrow",
                  "Explorer", "Man", "ManBody", "Baby", "BikeBody", "Finish"]})");
    }
};

TEST_F(DragAndZoneTest, TheSonAndTheBikeFrameNeverTriggerTheEnemyTheFathersPartsDo) {
    // Layer and tag both count. ManBody grabs on layer 8 but not on layer 10, while Baby and
    // BikeBody fail even on layer 8.
    struct Case {
        int layer;
        const char* tag;
        bool grabs;
    } cases[] = {{8, "Baby", false},
                 {8, "BikeBody", false},
                 {10, "ManBody", false},
                 {8, "ManBody", true},
                 {8, "Man", true}};
    for (const Case& c : cases) {
        load(R"({"name": "DadSon", "tag": "Player", "children": [{"name": "Man", "tag": "Man"}]},
                {"name": "Grip", "components": [{"type": "BoxCollider", "size": [1, 1], "isTrigger": true},
                                                 {"type": "Enemy_drag"}]})");
        // The part starts at x 5, well outside the 1 by 1 trigger, so the later move is a real
        // entry and not an overlap present from the start.
        Entity* p = part("Part", {5, 0}, c.layer, c.tag);
        p->setParent(find("DadSon/Man"), true);
        run(0.04);
        EXPECT_EQ(find("Grip")->get<Enemy_drag>()->Char, 2);
        move(p, {0, 0});
        run(0.02);
        // A grab retires the figure under the name Died and hangs it below the grip. The tag Man
        // then shows that the figure itself was taken and not just the box that touched.
        Entity* man = find("Grip/Died");
        EXPECT_EQ(man != nullptr, c.grabs) << "layer " << c.layer << " tag " << c.tag
                                           << ": without a live controller a grab carries the figure";
        if (man) {
            EXPECT_EQ(man->tag(), "Man");
        }
    }
}

TEST_F(DragAndZoneTest, KillZoneTakesTheWholeTreeButOnlyThePartOutOfASeveredContainer) {
    load(R"({"name": "Zone", "components": [{"type": "BoxCollider", "size": [2, 2], "isTrigger": true},
                                             {"type": "killAll"}]},
            {"name": "Crate", "children": [{"name": "Lid"}]},
            {"name": "Body_out", "tag": "Finish", "children": [{"name": "Hand"}, {"name": "Foot"}]})");
    // The box sits two levels below Crate, so the removal has to climb past Lid to the root for
    // the check to pass.
    Entity* lid = part("LidBox", {5, 0}, 0);
    lid->setParent(find("Crate/Lid"), true);
    // Here the climb must stop one level below Body_out: Hand goes with its box, while its sibling
    // Foot and the container remain.
    Entity* hand = part("HandBox", {5, 3}, 0);
    hand->setParent(find("Body_out/Hand"), true);
    run(0.04);
    move(lid, {0, 0});
    run(0.02);
    EXPECT_EQ(find("Crate"), nullptr) << "from the top of its tree";
    move(hand, {0, 0.3f});
    run(0.02);
    EXPECT_EQ(find("Body_out/Hand"), nullptr);
    ASSERT_NE(find("Body_out"), nullptr) << "the container of severed parts stays";
    EXPECT_NE(find("Body_out/Foot"), nullptr);
}

TEST_F(DragAndZoneTest, CleanUpZoneRemovesOnePartAndTheRiderStays) {
    load(R"({"name": "Zone", "components": [{"type": "BoxCollider", "size": [2, 2], "isTrigger": true},
                                             {"type": "KillAllBehind"}]},
            {"name": "Rider", "tag": "Player", "children": [{"name": "Arm"}, {"name": "Leg"}]})");
    // The box is a child of Arm, so finding Arm afterwards shows that, unlike killAll, this zone
    // does not climb to the parent.
    Entity* arm = part("ArmBox", {5, 0});
    arm->setParent(find("Rider/Arm"), true);
    run(0.04);
    move(arm, {0, 0});
    run(0.02);
    EXPECT_EQ(find("Rider/Arm/ArmBox"), nullptr);
    EXPECT_NE(find("Rider/Arm"), nullptr) << "only the entity that entered";
    EXPECT_NE(find("Rider/Leg"), nullptr);
}

} // namespace
} // namespace tr::test
