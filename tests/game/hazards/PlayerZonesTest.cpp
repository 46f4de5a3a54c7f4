// The zones that change the rider, fade a hazard's sound, cull far scenery and remove entities on
// time, on the real engine: the real Segway rider where his controller matters.
#include <box2d/box2d.h>
#include <glm/geometric.hpp>

#include "game/Layers.h"
#include "game/hazards/Change_Player_Property_Trigger.h"
#include "game/hazards/Change_SoundVolume_Enemy_Player.h"
#include "game/hazards/Destroy.h"
#include "game/hazards/Enviroment_showhide_Obj.h"
#include "game/hazards/HazardFixture.h"
#include "game/level/GameManager.h"
#include "game/riders/common/RiderRig.h"
#include "game/riders/segway/PlayerController.h"

namespace tr::test {
namespace {

/// The real Segway rider high above a flat ground, with the real game manager.
struct ZoneRig : RiderRig<ZoneRig> {
    ZoneRig() { seed = 4; }

    // Starts a new scene each time, so a test may call it more than once. An axleY of 8 gives the
    // rider room to fall, while 0.4 sets him down near the ground.
    void build(float axleY) {
        scene = &engine.newScene("Rig");
        scene->createEntity("GameManager")->add<GameManager>();
        flatGround(100.f);
        rider = spawn("Player/SegwayGuy", {0.f, axleY, 0.f});
        ASSERT_NE(rider, nullptr);
    }
    /// A property zone far away (a test moves it onto the rider); set its fields before the next frame.
    Change_Player_Property_Trigger* zone(glm::vec2 size = {6.f, 6.f}) {
        Entity* z = scene->createEntity("Zone");
        z->setPosition({40.f, 40.f, 0.f});
        auto* box = z->add<BoxCollider>();
        box->setSize(size);
        box->setTrigger(true);
        return z->add<Change_Player_Property_Trigger>();
    }
    std::vector<Body*> riderBodies() const {
        std::vector<Body*> out;
        rider->getAllInChildren<Body>(out);
        return out;
    }
    void run(double seconds) {
        for (int i = 0, n = int(std::lround(seconds / kFrame)); i < n; ++i) engine.frame(kFrame);
    }
    // Moves the zone and then runs on for 0.04 seconds, so the entry or exit has been reported by
    // the time the caller checks.
    void place(Change_Player_Property_Trigger* z, glm::vec3 at) {
        z->entity()->setPosition(at);
        run(0.04);
    }
};

TEST_F(ZoneRig, ARiderInsideFallsSlowerAndFallsNormallyAgainOnceOut) {
    // The same drop twice: first through a zone of low gravity for every body of the rider.
    auto drop = [&](bool withZone) {
        build(8.f);
        if (withZone) {
            auto* z = zone({8.f, 30.f});
            // The two lists go in pairs, so every body gets its own entry of 0.2.
            for (Body* b : riderBodies()) {
                z->Rig_To_Change_Grav.push_back(b);
                z->New_Gravitys.push_back(0.2f);
            }
            // The zone is 30 high and centred on 8, spanning -7 to 23, so the rider stays inside
            // for the whole fall.
            z->entity()->setPosition({0.f, 8.f, 0.f});
        }
        run(0.1);
        // Measured only after the first 0.1 seconds, when the zone has already taken hold.
        const float from = rider->position().y;
        run(0.4);
        return from - rider->position().y;
    };
    const float free = drop(false);
    const float slowed = drop(true);
    EXPECT_GT(free, 0.5f);
    // Gravity is cut to a fifth; allowing up to 0.4 of the free fall leaves room for the speed
    // gained before the zone acted and for the ragdoll's own motion.
    EXPECT_LT(slowed, free * 0.4f) << "inside, the rider falls slower";
    // Looked up again because the pointer inside the lambda is gone; the scene is still the one
    // from the second drop.
    auto* z = scene->find("Zone", true)->get<Change_Player_Property_Trigger>();
    EXPECT_GT(z->triggerCount, 1) << "every entering part counts";
    EXPECT_FLOAT_EQ(rider->get<Body>()->gravityScale(), 0.2f);
    z->entity()->setPosition({40.f, 40.f, 0.f});
    run(0.04);
    EXPECT_LE(z->triggerCount, 0);
    for (Body* b : riderBodies())
        EXPECT_FLOAT_EQ(b->gravityScale(), z->Old_Gravitys.at(0)) << b->entity()->path();
}

TEST_F(ZoneRig, TheShippedThinAirMeetsTheRiderAndNothingElse) {
    // Its layer meets only the rider's parts: a layer rule gone wrong would leave the level's thin
    // air silently still, or let every plank and drop that passes through be tested against it.
    build(8.f);
    // A body that is no part of the rider, placed 2 right and 1 above the centre of the air, which
    // is scaled to 10 by 6.
    Entity* crate = scene->createEntity("Crate");
    crate->setPosition({2.f, 9.f, 0.f});
    crate->add<Body>();
    crate->add<BoxCollider>()->setSize({0.5f, 0.5f});
    Entity* air = spawn("Hazards/LowGravityZone", {0.f, 8.f, 0.f});
    ASSERT_NE(air, nullptr);
    air->setLocalScale({10.f, 6.f, 1.f});
    run(0.2);
    auto* z = air->get<Change_Player_Property_Trigger>();
    // Proves that the zone does catch the rider, without which finding no contact with the crate
    // would mean little.
    EXPECT_GT(z->triggerCount, 1);
    EXPECT_FLOAT_EQ(rider->get<Body>()->gravityScale(), 0.35f);
    const PhysicsWorld& physics = scene->ext<PhysicsWorld>();
    EXPECT_TRUE(physics.layersCollide(air->layer(), layer::RiderParts));
    // Walks all 32 layers and not just those in use, so that a layer put to use later is covered
    // too.
    for (int l = 0; l < 32; ++l) {
        if (l == layer::RiderParts) continue;
        EXPECT_FALSE(physics.layersCollide(air->layer(), l)) << "layer " << l;
    }
    // Box2D lists a contact as soon as two bounding boxes overlap, even for sensors and before the
    // shapes touch, but none for pairs its filter rejects. An empty result therefore shows that
    // the layer rule itself keeps them apart.
    for (b2ContactEdge* ce = crate->get<Body>()->box2d()->GetContactList(); ce; ce = ce->next)
        for (b2Fixture* f : {ce->contact->GetFixtureA(), ce->contact->GetFixtureB()})
            EXPECT_NE(Collider::of(f)->entity(), air) << "the crate inside the thin air meets it";
}

TEST_F(ZoneRig, LeavingRestoresTheValuesOfTheStartNotThoseOnEntering) {
    build(0.4f);
    run(0.1);
    // Added once the rider has run for 0.1 seconds, so the values this zone finds at its start are
    // those of a rider already set up.
    auto* z = zone();
    z->Rig_To_Change_Grav = {Ref<Body>()}; // one empty entry: the rider's root body
    z->New_Gravitys = {0.3f};
    z->New_Force_Break = 30.f;
    run(0.04);
    auto* pc = PlayerController::instance.get();
    ASSERT_NE(pc, nullptr);
    // Read while the zone is still far away, so it is the untouched value that every exit has to
    // bring back.
    const float startBreak = pc->Force_Break_When_Grounded;
    ASSERT_EQ(z->Rig_To_Change_Grav[0].get(), rider->get<Body>());
    // The first pass ends by leaving 55 and 0.7 behind, so the second one enters with foreign
    // values. A zone that saved on entering would put those back; this one must return startBreak
    // and 1.
    for (int pass = 0; pass < 2; ++pass) {
        place(z, rider->position());
        EXPECT_FLOAT_EQ(pc->Force_Break_When_Grounded, 30.f);
        EXPECT_FLOAT_EQ(rider->get<Body>()->gravityScale(), 0.3f);
        place(z, {40.f, 40.f, 0.f});
        EXPECT_FLOAT_EQ(pc->Force_Break_When_Grounded, startBreak) << "pass " << pass;
        EXPECT_FLOAT_EQ(rider->get<Body>()->gravityScale(), 1.f);
        // Another zone changed both in between; this one still puts back what it found at start.
        pc->Force_Break_When_Grounded = 55.f;
        rider->get<Body>()->setGravityScale(0.7f);
    }
    // A third visit, entered with the values changed at the end of the second pass.
    place(z, rider->position());
    place(z, {40.f, 40.f, 0.f});
    EXPECT_FLOAT_EQ(pc->Force_Break_When_Grounded, startBreak);
    EXPECT_FLOAT_EQ(rider->get<Body>()->gravityScale(), 1.f);
}

TEST_F(ZoneRig, ARiderParentedToAMovingPlatformGoesWithItAndIsLetGoOnLeaving) {
    build(0.4f);
    Entity* platform = scene->createEntity("Platform");
    // The platform has no collider, so it cannot push or carry the rider by touch; only the
    // parenting can move him.
    platform->add<Body>()->setType(BodyType::Kinematic);
    auto* z = zone({4.f, 4.f});
    z->isParent = true;
    z->Player_Parent = platform;
    run(0.1);
    place(z, rider->position() + glm::vec3(0.f, 1.f, 0.f));
    ASSERT_EQ(rider->parent(), platform);
    Entity* head = rider->find("Head");
    const glm::vec3 before = head->position();
    // 25 steps of 0.08 make 2 units. The zone has to move in step with the platform, or the rider
    // would leave it on the way and be let go.
    for (int i = 0; i < 25; ++i) {
        platform->setPosition(platform->position() + glm::vec3(0.08f, 0.f, 0.f));
        z->entity()->setPosition(z->entity()->position() + glm::vec3(0.08f, 0.f, 0.f));
        engine.frame(kFrame);
    }
    EXPECT_GT(head->position().x, before.x + 1.5f) << "the whole ragdoll rides with its new parent";
    EXPECT_GT(head->position().y, before.y - 0.3f) << "and stays on his feet";
    place(z, {40.f, 40.f, 0.f});
    EXPECT_EQ(rider->parent(), nullptr);
}

TEST_F(HazardTest, PropertyZoneDoesNothingWithoutASegwayRider) {
    load(R"({"name": "Zone", "components": [{"type": "BoxCollider", "size": [2, 2], "isTrigger": true},
              {"type": "Change_Player_Property_Trigger", "New_Gravitys": [0.1], "Rig_To_Change_Grav": ["Crate"]}]},
            {"name": "Crate", "position": [9, 9], "components": [{"type": "Body"}]})");
    // The part is on the rider layer and does enter the zone, so the count stays at 0 for want of
    // a Segway controller and not for want of a touch.
    Entity* p = part("Part", {5, 0});
    run(0.04);
    move(p, {0, 0});
    auto* z = find("Zone")->get<Change_Player_Property_Trigger>();
    EXPECT_EQ(z->triggerCount, 0);
    EXPECT_FLOAT_EQ(find("Crate")->get<Body>()->gravityScale(), 1.f);
}

TEST_F(HazardTest, PropertyZoneListsThatCannotWorkAreLoadErrors) {
    // Each case is one fault and the words the error must contain. Entries count from 0, so the
    // null after Crate is entry 1.
    struct Case {
        const char* fields;
        const char* says;
    } cases[] = {{R"("New_Gravitys": [0.1, 0.2], "Rig_To_Change_Grav": ["Crate"])", "1 bodies for 2"},
                 {R"("New_Gravitys": [0.1], "Rig_To_Change_Grav": ["Crate", null])", "entry 1 is empty"},
                 {R"("isParent": true)", "Player_Parent"}};
    for (const Case& c : cases) {
        const std::string err = loadError(
            std::string(R"({"name": "Zone", "components": [{"type": "Change_Player_Property_Trigger", )") +
            c.fields + R"(}]}, {"name": "Crate", "components": [{"type": "Body"}]})");
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        // The message also has to name the entity, so that a level's author can find the faulty
        // zone.
        EXPECT_NE(err.find("Zone"), std::string::npos) << err;
    }
}

TEST_F(HazardTest, FaderFollowsDistanceAndOnOffModeOnlyTouchesItsOwnSource) {
    // Fading runs straight from 1 at distance 8 to 0 at 45: at 26.5 it is (45 - 26.5) / 37 = 0.5.
    // In on/off mode the volume is still 1 at 44.9 and 0 from 45 on.
    struct Case {
        float distance;
        float fading, onOff;
    } cases[] = {{3.f, 1.f, 1.f},   {8.f, 1.f, 1.f},  {26.5f, 0.5f, 1.f},
                 {44.9f, 0.f, 1.f}, {45.f, 0.f, 0.f}, {60.f, 0.f, 0.f}};
    for (const Case& c : cases) {
        load(R"({"name": "Player", "tag": "Player"},
                {"name": "Buzz", "components": [{"type": "SoundSource"}, {"type": "Change_SoundVolume_Enemy_Player",
                    "Au_Sources": ["Buzz/Far"]}], "children": [{"name": "Far", "components": [{"type": "SoundSource"}]}]},
                {"name": "Hum", "components": [{"type": "SoundSource", "volume": 0.5},
                    {"type": "Change_SoundVolume_Enemy_Player", "isTurn_OFF_only": true, "Au_Sources": ["Buzz/Far"]}]})");
        find("Player")->setPosition({c.distance, 0.f, 0.f});
        run(0.04);
        // At 44.9 the exact volume is 0.1 / 37, about 0.003, so the table's 0 gets a wider
        // tolerance there. Hum lists the same source, and this check would also catch it writing
        // to that one.
        EXPECT_NEAR(find("Buzz/Far")->get<SoundSource>()->volume,
                    std::clamp(c.fading, 0.f, 1.f) > 0.99f ? 1.f : c.fading,
                    c.distance == 44.9f ? 0.01f : 1e-4f)
            << c.distance;
        EXPECT_FLOAT_EQ(find("Buzz")->get<SoundSource>()->volume, 1.f) << "with sources listed its own stays";
        // The scene gives Hum a volume of 0.5, yet within range it is set to the full 1.
        EXPECT_FLOAT_EQ(find("Hum")->get<SoundSource>()->volume, c.onOff) << c.distance;
    }
}

TEST_F(HazardTest, CullerShowsNearHidesAtTheDistanceAndAfterGameOverStopsAtTheFirstFarChild) {
    // The order of the children matters: Late comes after Far, so a walk that ends at the first
    // far child never gets to it.
    load(R"({"name": "Player", "tag": "Player"},
            {"name": "GM", "components": [{"type": "GameManager"}]},
            {"name": "Scenery", "components": [{"type": "Enviroment_showhide_Obj", "dis_to_hide": 10}], "children": [
               {"name": "Near", "position": [9.9, 0], "active": false}, {"name": "Edge", "position": [10, 0]},
               {"name": "Far", "position": [0, 30]}, {"name": "Late", "position": [13.5, 0]}]})");
    run(0.04);
    EXPECT_TRUE(shown("Scenery/Near"));
    EXPECT_FALSE(shown("Scenery/Edge")) << "hidden at exactly the distance";
    EXPECT_FALSE(shown("Scenery/Far"));
    EXPECT_FALSE(shown("Scenery/Late"));
    GameManager::instance->isGameOver = true;
    // From x 4 the distances are 5.9 for Near, 6 for Edge, about 30.3 for Far and 9.5 for Late.
    // Late would be shown if the walk went on past Far.
    find("Player")->setPosition({4.f, 0.f, 0.f});
    run(0.04);
    EXPECT_TRUE(shown("Scenery/Near"));
    EXPECT_TRUE(shown("Scenery/Edge")) << "children before the first far one are still shown when near";
    EXPECT_FALSE(shown("Scenery/Late")) << "near, but after the first far child: left as it was";
}

TEST_F(HazardTest, DestroyRemovesEachListedEntityAfterItsOwnDelay) {
    load(R"({"name": "Timer", "components": [{"type": "Destroy", "Item_Kill": [
               {"Item_destroy": "Bridge", "Time_destroy": 2}, {"Item_destroy": "Crate", "Time_destroy": 0.5}]}]},
            {"name": "Bridge"}, {"name": "Crate"})");
    // The checks fall at 0.4, 0.6, 1.9 and 2.1 seconds, 0.1 either side of the delays 0.5 and 2.
    // Crate is listed second but goes first, so the delays run side by side and not one after the
    // other.
    run(0.4);
    EXPECT_NE(find("Crate"), nullptr);
    run(0.2);
    EXPECT_EQ(find("Crate"), nullptr);
    run(1.3);
    EXPECT_NE(find("Bridge"), nullptr);
    run(0.2);
    EXPECT_EQ(find("Bridge"), nullptr);
    // A negative delay is refused when the scene loads, and the error names the field.
    const std::string err = loadError(
        R"({"name": "T", "components": [{"type": "Destroy", "Item_Kill": [{"Time_destroy": -1}]}]})");
    EXPECT_NE(err.find("Time_destroy"), std::string::npos) << err;
}

} // namespace
} // namespace tr::test
