// Contact and trigger events: order, relative velocity, both sides, layers, and the exits owed
// when colliders are switched off, deactivated or destroyed, even from inside an event.
#include "PhysicsFixture.h"

#include <glm/geometric.hpp>

#include "platform/physics/HingeJoint.h"

using namespace tr;
using namespace tr::test;

namespace {
using EventTest = PhysicsTest;

/// Hears contact enters and nothing else: no stays.
class EntersOnly : public Behaviour {
    TR_COMPONENT_TYPE(EntersOnly)
public:
    int enters = 0;
    void onContactEnter(const Collision&) override { ++enters; }
};

EventLog* trigger(Entity* e) {
    e->get<Collider>()->setTrigger(true);
    return e->add<EventLog>();
}
} // namespace

TEST_F(EventTest, FallingBoxEntersStaysAndExitsWithItsImpactVelocity) {
    Entity* g = ground();
    auto* groundLog = g->add<EventLog>();
    Entity* crate = box("Crate", {0, 3});
    auto* log = crate->add<EventLog>();
    glm::vec2 before{0.f}, atImpact{0.f};
    crate->add<StepHook>()->fn = [&] { before = body(crate)->velocity(); };
    log->react = [&](EventLog&, const std::string& what) {
        if (what == "enter Ground") atImpact = before;
    };
    step(100);
    ASSERT_FALSE(log->enters.empty());
    const Collision& hit = log->enters[0];
    EXPECT_GT(glm::length(atImpact), 6.f) << "fell about 2.5 m";
    EXPECT_GT(hit.relativeVelocity.y, 0.f) << "the ground rushes up at the crate";
    EXPECT_NEAR(glm::length(hit.relativeVelocity), glm::length(atImpact), 0.05f * glm::length(atImpact));
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.f, 0.05f);
    EXPECT_EQ(hit.collider, crate->get<Collider>());
    EXPECT_EQ(hit.otherCollider, g->get<Collider>());
    ASSERT_EQ(groundLog->enters.size(), 1u);
    EXPECT_EQ(groundLog->enters[0].other, crate);
    EXPECT_FLOAT_EQ(groundLog->enters[0].relativeVelocity.y, -hit.relativeVelocity.y);
    EXPECT_NEAR(groundLog->enters[0].normal.y, -1.f, 1e-4f);

    crate->setPosition({0.f, 10.f, 0.f}); // lifted away by code
    step(3);
    std::vector<std::string> expected{"enter Ground"};
    expected.insert(expected.end(), log->lines.size() - 2, "stay Ground");
    expected.push_back("exit Ground");
    EXPECT_EQ(log->lines, expected) << "a stay in every step between enter and exit";
    EXPECT_GT(log->count("stay Ground"), 50);
    std::vector<std::string> groundSide{"enter Crate"};
    groundSide.insert(groundSide.end(), log->lines.size() - 2, "stay Crate");
    groundSide.push_back("exit Crate");
    EXPECT_EQ(groundLog->lines, groundSide) << "the other side hears the same";
}

TEST_F(EventTest, SwitchedOffLayerPairsStopContactsAndTriggers) {
    struct Row {
        int groundLayer, crateLayer;
        bool meet;
    } rows[] = {{8, 8, false}, {10, 10, false}, {8, 10, true}, {0, 8, true}};
    for (const Row& r : rows) {
        fresh();
        world->setLayerCollision(8, 8, false);
        world->setLayerCollision(10, 10, false);
        Entity* g = ground();
        g->setLayer(r.groundLayer);
        Entity* zone = box("Zone", {0, 2}, {2, 1}, nullptr);
        zone->setLayer(r.groundLayer);
        auto* zoneLog = trigger(zone);
        Entity* crate = box("Crate", {0, 5});
        crate->setLayer(r.crateLayer);
        auto* log = crate->add<EventLog>();
        step(100);
        const std::string row = std::to_string(r.groundLayer) + "-" + std::to_string(r.crateLayer);
        EXPECT_EQ(crate->position().y > 0.f, r.meet) << row;
        EXPECT_EQ(log->count("enter Ground"), r.meet ? 1 : 0) << row;
        EXPECT_EQ(zoneLog->count("trigger-enter Crate"), r.meet ? 1 : 0) << row;
        EXPECT_EQ(log->count("trigger-enter Zone"), r.meet ? 1 : 0) << row;
    }
}

TEST_F(EventTest, ChangedLayerAppliesFromTheNextStep) {
    world->setLayerCollision(0, 10, false);
    ground();
    Entity* crate = box("Crate", {0, 0.5f});
    auto* log = crate->add<EventLog>();
    step(20);
    ASSERT_EQ(log->count("enter Ground"), 1);
    crate->setLayer(10);
    EXPECT_EQ(log->count("exit Ground"), 0) << "not before the next step";
    step();
    EXPECT_EQ(log->count("exit Ground"), 1);
    step(50);
    EXPECT_LT(crate->position().y, -2.f);
}

TEST_F(EventTest, PartDestroyedInItsOwnTriggerEventHearsNothingMore) {
    // Two zones in the same place, entered in the same step: the arm's first handler destroys it.
    auto* zoneA = trigger(box("ZoneA", {0, 0}, {3, 1}, nullptr));
    auto* zoneB = trigger(box("ZoneB", {0, 0}, {3, 1}, nullptr));
    Entity* torso = box("Torso", {0, 3});
    Entity* arm = box("Arm", {1, 3}, {1, 0.2f});
    auto* hinge = torso->add<HingeJoint>();
    hinge->setAnchor({0.5f, 0.f});
    hinge->setConnectedBody(body(arm));
    std::vector<std::string> heard; // the arm's log goes with the arm
    arm->add<EventLog>()->react = [&](EventLog& self, const std::string& what) {
        heard.push_back(what);
        self.entity()->destroy();
    };
    step();
    ASSERT_TRUE(hinge->connected());
    step(100);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].rfind("trigger-enter Zone", 0), 0u);
    int armLines = 0;
    for (EventLog* z : {zoneA, zoneB}) {
        EXPECT_EQ(z->inside, 0) << "every enter a zone heard was followed by an exit";
        EXPECT_EQ(z->count("trigger-enter Torso"), 1) << "the torso fell through";
        armLines += z->count("trigger-enter Arm") + z->count("trigger-exit Arm");
    }
    EXPECT_EQ(armLines, 2) << "one zone heard the arm come and go; its touch of the other ended unheard";
    EXPECT_FALSE(hinge->connected()) << "the joint went with the arm's body";
    EXPECT_EQ(warnings("Torso: HingeJoint lost its connected body"), 1);
    EXPECT_LT(torso->position().y, -1.f);
}

TEST_F(EventTest, SwitchingOffEndsOverlapsWithExitsAtOnce) {
    world->setGravity({0.f, 0.f});
    Entity* zone = box("Zone", {0, 0}, {4, 4}, nullptr);
    auto* log = trigger(zone);
    Entity* balls[4];
    for (int i = 0; i < 4; ++i) balls[i] = ball("Ball" + std::to_string(i), {-1.5f + float(i), 0.f});
    step();
    ASSERT_EQ(log->inside, 4);

    balls[0]->get<Collider>()->setEnabled(false);
    EXPECT_EQ(log->inside, 3) << "a collider switched off";
    balls[1]->setActive(false);
    EXPECT_EQ(log->inside, 2) << "an entity deactivated";
    balls[2]->destroy();
    EXPECT_EQ(log->inside, 1) << "an entity destroyed";
    balls[3]->removeComponent(body(balls[3]));
    EXPECT_EQ(log->inside, 0) << "a body removed: what stays is static, and static things do not meet";
    EXPECT_EQ(log->lines.back(), "trigger-exit Ball3");
    step(3);
    EXPECT_EQ(log->inside, 0);

    balls[0]->get<Collider>()->setEnabled(true);
    balls[1]->setActive(true);
    step();
    EXPECT_EQ(log->inside, 2);
    // The zone's own collider switched off inside a step: it hears the exits after that step.
    zone->add<StepHook>()->fn = [&] { zone->get<Collider>()->setEnabled(false); };
    step();
    EXPECT_EQ(log->inside, 0);
    EXPECT_EQ(log->count("trigger-exit Ball0"), 2);
}

TEST_F(EventTest, KinematicThingsMeetStaticTriggers) {
    auto* zoneLog = trigger(box("Zone", {0, 0}, {1, 1}, nullptr));
    Entity* crate = box("Crate", {5, -3}, {1, 1}, nullptr);
    Entity* saw = box("Saw", {-4, 0}, {0.5f, 0.5f}, &kKinematic);
    auto* sawLog = saw->add<EventLog>();
    body(saw)->setVelocity({5.f, 0.f});
    Entity* sweeper = box("Sweeper", {5, -6}, {1, 1}, &kKinematic);
    auto* sweepLog = trigger(sweeper);
    body(sweeper)->setVelocity({0.f, 5.f});
    step(100);
    EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"trigger-enter Saw", "trigger-exit Saw"}));
    EXPECT_EQ(sawLog->lines, (std::vector<std::string>{"trigger-enter Zone", "trigger-exit Zone"}));
    EXPECT_EQ(sweepLog->count("trigger-enter Crate"), 1) << "a kinematic trigger sweeping over a static box";
    EXPECT_EQ(sweepLog->count("trigger-exit Crate"), 1);
    (void)crate;
}

TEST_F(EventTest, KinematicThingsMeetTriggersThatCameOrWentOnTheWay) {
    // The saw is already moving when the zones along its path are placed, made triggers, turned
    // into kinematic bodies or removed: each counts from the step it changed.
    Entity* saw = box("Saw", {-6, 0}, {0.5f, 0.5f}, &kKinematic);
    auto* sawLog = saw->add<EventLog>();
    body(saw)->setVelocity({5.f, 0.f});
    Entity* solid = box("Solid", {-3, 0}, {1, 1}, nullptr);
    step(5);
    trigger(solid); // a solid zone made a trigger ahead of the saw
    auto* placed = trigger(box("Placed", {0, 0}, {1, 1}, nullptr)); // placed after the saw set off
    Entity* gone = box("Gone", {3, 0}, {1, 1}, nullptr);
    trigger(gone);
    Entity* lift = box("Lift", {6, 0}, {1, 1}, &kDynamic);
    body(lift)->setGravityScale(0.f);
    trigger(lift);
    step(1);
    body(lift)->setType(BodyType::Kinematic); // Box2D would have seen it as a dynamic body
    while (sawLog->count("trigger-enter Gone") == 0 && saw->position().x < 3.f) step();
    gone->destroy();
    step(60);
    EXPECT_EQ(sawLog->count("trigger-enter Solid"), 1);
    EXPECT_EQ(sawLog->count("trigger-exit Solid"), 1);
    EXPECT_EQ(placed->lines, (std::vector<std::string>{"trigger-enter Saw", "trigger-exit Saw"}));
    EXPECT_EQ(sawLog->count("trigger-enter Gone"), 1);
    EXPECT_EQ(sawLog->count("trigger-exit Gone"), 1) << "the zone destroyed around the saw";
    EXPECT_EQ(sawLog->count("trigger-enter Lift"), 1);
    EXPECT_EQ(sawLog->count("trigger-exit Lift"), 1);
}

TEST_F(EventTest, KinematicTriggerAlongATerrainChainIsOneOverlap) {
    // A trigger saw riding along a bumpy terrain of many segments touches one segment after the
    // other: that is one overlap from the first segment to the last, not one per segment.
    Entity* terrain = entity("Terrain", {0, 0});
    std::vector<glm::vec2> points;
    for (int i = 0; i <= 40; ++i) points.emplace_back(-10.f + 0.5f * float(i), i % 2 ? 0.1f : -0.1f);
    terrain->add<EdgeCollider>()->setPoints(points);
    Entity* saw = box("Saw", {-14, 0}, {0.6f, 0.6f}, &kKinematic);
    auto* sawLog = trigger(saw);
    body(saw)->setVelocity({5.f, 0.f});
    std::vector<int> insideAt;
    for (int i = 0; i < 250; ++i) {
        step();
        if (i == 20 || i == 150 || i == 249) insideAt.push_back(sawLog->inside);
    }
    EXPECT_EQ(sawLog->lines, (std::vector<std::string>{"trigger-enter Terrain", "trigger-exit Terrain"}));
    EXPECT_EQ(insideAt, (std::vector<int>{0, 1, 0})) << "before, over and past the terrain";
}

TEST_F(EventTest, StaysReachABehaviourAddedWhileTheTouchWentUnheard) {
    // Nobody on either side wants stays while the crate settles, so none is worked out; a
    // behaviour that does want them, added later on either side, hears them from the next step.
    Entity* g = ground();
    auto* groundEnters = g->add<EntersOnly>();
    Entity* crate = box("Crate", {0, 0.6f});
    auto* crateEnters = crate->add<EntersOnly>();
    step(30);
    ASSERT_EQ(crateEnters->enters, 1);
    ASSERT_EQ(groundEnters->enters, 1);
    auto* crateLog = crate->add<EventLog>();
    step(5);
    EXPECT_EQ(crateLog->count("stay Ground"), 5) << "added to the crate";
    EXPECT_EQ(crateLog->count("enter Ground"), 0) << "the touch began before it came";
    auto* groundLog = g->add<EventLog>();
    step(5);
    EXPECT_EQ(groundLog->count("stay Crate"), 5) << "added to the ground";
    EXPECT_EQ(crateLog->count("stay Ground"), 10);
}

TEST_F(EventTest, KinematicThingInsideAZoneBoxIsInsideOnlyWhereTheZoneIs) {
    // A small saw turning on the spot somewhere in a zone's bounding box: inside an unturned zone
    // it is in; a zone turned 45 degrees is a diamond, and the corners of its box hold nothing.
    struct Case {
        float zoneAngle;
        glm::vec2 saw;
        bool inside;
    } cases[] = {{0.f, {1.7f, 1.7f}, true},
                 {0.f, {2.05f, 0.f}, true}, // half out: the exact test decides
                 {45.f, {1.7f, 1.7f}, false},
                 {45.f, {0.5f, 0.5f}, true}};
    for (const Case& c : cases) {
        fresh();
        Entity* zone = box("Zone", {0, 0}, {4, 4}, nullptr);
        zone->setAngle(c.zoneAngle);
        auto* zoneLog = trigger(zone);
        Entity* saw = box("Saw", c.saw, {0.2f, 0.2f}, &kKinematic);
        body(saw)->setAngularVelocity(90.f);
        step(5);
        EXPECT_EQ(zoneLog->inside, c.inside ? 1 : 0) << c.zoneAngle << " " << c.saw.x << "," << c.saw.y;
    }
}

TEST_F(EventTest, KinematicTriggersMovingTogetherMeetOnceOnWhicheverSideListens) {
    // The fingers and the grip of a claw: two kinematic triggers that overlap and move as one.
    // Each finds the other; the pair is one overlap, heard by whichever side has a behaviour.
    struct Case {
        bool first, second;
    } cases[] = {{true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        fresh();
        Entity* hand = box("Hand", {0, 0}, {1.f, 0.5f}, &kKinematic);
        hand->get<Collider>()->setTrigger(true);
        Entity* grip = box("Grip", {0, 0.4f}, {0.8f, 0.6f}, &kKinematic);
        grip->get<Collider>()->setTrigger(true);
        EventLog* handLog = c.first ? hand->add<EventLog>() : nullptr;
        EventLog* gripLog = c.second ? grip->add<EventLog>() : nullptr;
        body(hand)->setVelocity({3.f, 0.f});
        body(grip)->setVelocity({3.f, 0.f});
        step(10);
        body(grip)->setVelocity({3.f, 5.f}); // the grip lets go upwards
        step(20);
        if (handLog) {
            EXPECT_EQ(handLog->lines, (std::vector<std::string>{"trigger-enter Grip", "trigger-exit Grip"}))
                << c.first << c.second;
        }
        if (gripLog) {
            EXPECT_EQ(gripLog->lines, (std::vector<std::string>{"trigger-enter Hand", "trigger-exit Hand"}))
                << c.first << c.second;
        }
    }
}

TEST_F(EventTest, KinematicTriggerIsHeardByWhatItSweepsOverWhetherItListensOrNot) {
    // A saw trigger passes a terrain and a crate that have behaviours: both are told, the terrain
    // once however many segments it has, and the saw too when it listens.
    for (int segments : {1, 20, 120}) {
        for (bool sawListens : {false, true}) {
            fresh();
            Entity* terrain = entity("Terrain", {0, 0});
            std::vector<glm::vec2> points;
            for (int i = 0; i <= segments; ++i)
                points.emplace_back(-10.f + 20.f * float(i) / float(segments), i % 2 ? 0.1f : -0.1f);
            terrain->add<EdgeCollider>()->setPoints(points);
            auto* terrainLog = terrain->add<EventLog>();
            auto* crateLog = box("Crate", {14, 0}, {1, 1}, nullptr)->add<EventLog>();
            box("Rock", {17, 0}, {1, 1}, nullptr); // heard by nobody but the saw
            Entity* saw = box("Saw", {-14, 0}, {0.6f, 0.6f}, &kKinematic);
            saw->get<Collider>()->setTrigger(true);
            auto* sawLog = sawListens ? saw->add<EventLog>() : nullptr;
            body(saw)->setVelocity({8.f, 0.f});
            step(250);
            const std::vector<std::string> passed{"trigger-enter Saw", "trigger-exit Saw"};
            EXPECT_EQ(terrainLog->lines, passed) << segments << sawListens;
            EXPECT_EQ(crateLog->lines, passed) << segments << sawListens;
            if (sawLog) {
                EXPECT_EQ(sawLog->lines,
                          (std::vector<std::string>{"trigger-enter Terrain", "trigger-exit Terrain",
                                                    "trigger-enter Crate", "trigger-exit Crate",
                                                    "trigger-enter Rock", "trigger-exit Rock"}))
                    << segments;
            }
        }
    }
}

TEST_F(EventTest, BehaviourAddedWhereAKinematicOverlapWentUnheardHearsItsEnterAndExit) {
    // Nobody listened while the saw sat in the box; a behaviour added to either side then hears
    // the overlap begin and, once the saw moves off, end: never an exit without its enter.
    for (bool onSaw : {false, true}) {
        fresh();
        Entity* crate = box("Crate", {0, 0}, {4, 4}, nullptr);
        Entity* saw = box("Saw", {0, 0}, {0.5f, 0.5f}, &kKinematic);
        saw->get<Collider>()->setTrigger(true);
        step(5);
        auto* log = (onSaw ? saw : crate)->add<EventLog>();
        const std::string other = onSaw ? "Crate" : "Saw";
        step(2);
        EXPECT_EQ(log->lines, (std::vector<std::string>{"trigger-enter " + other})) << onSaw;
        body(saw)->setVelocity({10.f, 0.f});
        step(30);
        EXPECT_EQ(log->lines, (std::vector<std::string>{"trigger-enter " + other, "trigger-exit " + other}))
            << onSaw;
        EXPECT_EQ(log->inside, 0) << onSaw;
    }
}

TEST_F(EventTest, ZoneMovedOrGrownOntoAStillKinematicThingMeetsIt) {
    // The saw stands still, so what is near it is not looked for again on its account: a zone
    // without a body, moved by code or grown where it stands, must still be seen to reach it.
    for (bool grow : {false, true}) {
        fresh();
        Entity* zone = box("Zone", {0, 0}, {1, 1}, nullptr);
        auto* zoneLog = trigger(zone);
        Entity* saw = box("Saw", {3, 0}, {0.5f, 0.5f}, &kKinematic);
        step(5);
        ASSERT_TRUE(zoneLog->lines.empty()) << grow;
        if (grow)
            zone->get<BoxCollider>()->setSize({8.f, 1.f});
        else
            zone->setPosition({3.f, 0.f, 0.f});
        step(2);
        EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"trigger-enter Saw"})) << grow;
        if (grow)
            zone->get<BoxCollider>()->setSize({1.f, 1.f});
        else
            zone->setPosition({0.f, 0.f, 0.f});
        step(2);
        EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"trigger-enter Saw", "trigger-exit Saw"}))
            << grow;
        (void)saw;
    }
}
