// The level camera: easing after its target, retargeting, holding after a game over, camera zones
// and the screen shake.
#include <box2d/b2_contact.h>
#include <gtest/gtest.h>

#include "game/camera/CameraMove.h"
#include "game/camera/ShakeCamera.h"
#include "game/level/LevelFixture.h"
#include "platform/physics/PhysicsWorld.h"

using namespace tr;
using tr::test::LevelTest;

namespace {

// The camera and the rider are looked up by name on each call instead of being stored, so a test
// that loads the level again works on the entities of the new scene.
struct CameraTest : LevelTest {
    Entity* cam() const { return find("Main Camera"); }
    // Dereferenced unchecked: a level with a follower must be loaded before this is called.
    CameraFollow1& follow() const { return *CameraFollow1::instance.get(); }
    Entity* rider() const { return find("Rider"); }
    /// Where the follower aims with its current offsets.
    glm::vec3 aim() const {
        const glm::vec3 t = follow().target->position();
        return {t.x - follow().offsetx, t.y - follow().offset, cam()->position().z};
    }
};

// Compares each axis on its own. The default tolerance suits exact steps and resting positions;
// moves that run over many frames pass a wider one.
void expectNear(glm::vec3 a, glm::vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace

TEST_F(CameraTest, EasesAFractionOfTheWayEachFrame) {
    struct Case {
        float speed;
        float fraction; // of the way closed by one frame of 0.1 s
    };
    // The fraction is speed times frame time, held at 1: 3 * 0.1 closes 0.3 of the way, while 25 *
    // 0.1 = 2.5 must land on the aim and not shoot past it. Speed 0 never moves the camera.
    for (const Case c : {Case{0.f, 0.f}, Case{3.f, 0.3f}, Case{25.f, 1.f}}) {
        SCOPED_TRACE(c.speed);
        // A fresh level for each row, so that no position or speed is carried over from the row
        // before.
        load("World2_Level3");
        follow().cameraSpeed = c.speed;
        cam()->setPosition({-4.f, 2.f, -10.f});
        rider()->setPosition({6.f, 1.f, 0.f});
        const glm::vec3 from = cam()->position();
        // The aim is the rider's position minus the offsets, both -1: 6 + 1 = 7 and 1 + 1 = 2. The
        // camera already has y = 2, so just x changes; at speed 3 it goes from -4 by 0.3 * 11 to
        // -0.7.
        const glm::vec3 to{7.f, 2.f, -10.f}; // 1 to the right of and 1 above the rider, own depth
        engine.frame(0.1f);
        expectNear(cam()->position(), from + (to - from) * c.fraction);
    }
}

TEST_F(CameraTest, ANewTargetKeepsTheCameraWhereItIs) {
    // Lets the easing towards the rider come to rest, so that the position noted next is a settled
    // one.
    run(2.0);
    const glm::vec3 before = cam()->position();
    Entity* torso = engine.activeScene()->createEntity("Torso");
    torso->setPosition({3.f, -2.f, 0.f});
    // The new target's present distance to the camera has to become the offset. With the old
    // offsets kept, the camera would drift towards the torso during the next half second.
    follow().Update_Target(torso);
    run(0.5);
    expectNear(cam()->position(), before);
    // One unit to the right for the target must mean one unit for the camera, which shows that the
    // follower is really on the torso. The wider tolerance below allows for easing that only nears
    // its aim.
    torso->setPosition({4.f, -2.f, 0.f});
    run(2.0);
    expectNear(cam()->position(), before + glm::vec3(1.f, 0.f, 0.f), 1e-3f);
}

TEST_F(CameraTest, ARetiredOrDestroyedTargetIsFoundAgainByName) {
    Entity* torso = engine.activeScene()->createEntity("Torso");
    follow().Update_Target(torso);
    // The current target still exists here but bears another name, which is enough for the
    // follower to give it up.
    torso->setName("Died");
    // The revived rider's part bears the original name.
    Entity* fresh = engine.activeScene()->createEntity("Rider");
    fresh->setPosition({20.f, 5.f, 0.f});
    // The old rider gives up the name as well, so that the search can find just the fresh part.
    rider()->setName("Died");
    engine.frame(kFrame);
    EXPECT_TRUE(Log::get().contains("Reset Camera"));
    EXPECT_EQ(follow().target.get(), fresh);
    // Back at -1, not at the distance that Update_Target took from the torso.
    EXPECT_EQ(follow().offset, -1.f);
    EXPECT_EQ(follow().offsetx, -1.f);

    // The second way to lose a target: it is gone, and this time nothing else bears the name.
    fresh->destroy();
    // Drops the message of the first search, so that the count below covers the half second
    // without a target.
    Log::get().clearCaptured();
    run(0.5);
    EXPECT_EQ(Log::get().count("Reset Camera"), 1) << "said once while nothing bears the name";
    const glm::vec3 resting = cam()->position();
    run(0.5);
    expectNear(cam()->position(), resting);
}

// The limit of two seconds is bracketed: at 1.9 s the camera has still followed the rider far to
// the right, at 2.1 s it is held.
TEST_F(CameraTest, HoldsStillTwoSecondsAfterGameOverUntilARevive) {
    rider()->setPosition({30.f, 1.f, 0.f});
    gm().Gameover();
    run(1.9);
    const glm::vec3 stillFollowing = cam()->position();
    EXPECT_GT(stillFollowing.x, 20.f);
    run(0.2);
    const glm::vec3 held = cam()->position();
    // The rider jumps 60 units to the other side, so a follower that was still running would show
    // at once.
    rider()->setPosition({-30.f, 1.f, 0.f});
    run(1.0);
    expectNear(cam()->position(), held);
    EXPECT_FALSE(follow().isFollow_Enable);

    // Clearing the flag is all it takes; nobody switches the follower back on by hand.
    gm().isGameOver = false; // a revived rider was placed
    run(0.04);
    EXPECT_TRUE(follow().isFollow_Enable);
    // The rider waits at x = -30, so the first move after the hold must go left.
    EXPECT_LT(cam()->position().x, held.x);
}

TEST_F(CameraTest, AZonePansWhileTheLastReportOfARiderSaysInside) {
    Scene& s = *engine.activeScene();
    Entity* zone = s.createEntity("Zone");
    zone->setPosition({0.f, 5.f, 0.f});
    // Centred on (0, 5), the zone spans x from -2 to 2 and y from 3 to 7; the boxes placed below
    // start inside it.
    zone->add<BoxCollider>()->setSize({4.f, 4.f});
    zone->get<BoxCollider>()->setTrigger(true);
    auto* pan = zone->add<CameraMove>();
    pan->Go_X = 1.f;
    pan->Go_Y = -0.5f;
    // Called once the collider and the pan speeds are set, because the zone is put together by
    // hand and not loaded from a scene file.
    engine.createBehaviours(zone);
    follow().cameraSpeed = 0.f; // only the zone moves the camera
    run(0.1);
    ASSERT_EQ(pan->CamTrans.get(), cam());

    // Makes a box with the tag the zone reacts to. Without gravity it stays where it is put, so it
    // leaves the zone only when the test moves it.
    auto rider = [&](const std::string& name, float x) {
        Entity* e = box(name, {x, 5.f}, 8);
        e->setTag("Player");
        e->get<Body>()->setGravityScale(0.f);
        return e;
    };
    Entity* a = rider("A", 0.f);
    rider("B", 0.5f);
    run(0.04);
    ASSERT_TRUE(pan->isGo);
    const glm::vec3 start = cam()->position();
    run(1.0);
    // Go_X = 1 and Go_Y = -0.5 give (10, -5) in one second, that is ten units per second for each
    // unit of speed. The tolerance leaves room for the frame steps.
    expectNear(cam()->position(), start + glm::vec3(10.f, -5.f, 0.f), 0.05f);

    a->setPosition({0.f, 50.f, 0.f}); // one of the two leaves
    run(0.04);
    // B is still inside, yet the pan stops: the zone goes by the latest report and does not count
    // who is left.
    EXPECT_TRUE(Log::get().contains("Stop camera"));
    const glm::vec3 stopped = cam()->position();
    run(0.5);
    expectNear(cam()->position(), stopped);
}

// A game over pauses the pan but must not forget that the part is inside: it never leaves and
// enters again, so no new report would restart the pan after the revive.
TEST_F(CameraTest, AZoneHoldsItsPanWhileTheRiderLiesDeadInside) {
    Entity* zone = engine.activeScene()->createEntity("Zone");
    zone->setPosition({0.f, 5.f, 0.f});
    zone->add<BoxCollider>()->setSize({4.f, 4.f});
    zone->get<BoxCollider>()->setTrigger(true);
    auto* pan = zone->add<CameraMove>();
    pan->Go_X = 1.f;
    engine.createBehaviours(zone);
    follow().cameraSpeed = 0.f;
    Entity* part = box("Part", {0.f, 5.f}, 8);
    part->setTag("Player");
    part->get<Body>()->setGravityScale(0.f);
    run(0.1);
    ASSERT_TRUE(pan->isGo);
    gm().Gameover();
    // Gives the zone a moment to notice the game over before the resting position is noted.
    run(0.04);
    const glm::vec3 held = cam()->position();
    run(3.0);
    expectNear(cam()->position(), held);
    gm().isGameOver = false; // revived inside the zone
    run(0.5);
    // Half a second at ten units per second is about 5 units; asking for more than 4 leaves slack
    // for the frame in which the pan resumes.
    EXPECT_GT(cam()->position().x, held.x + 4.f);
}

TEST_F(CameraTest, AShakeLastsThreeFramesAndLeavesTheLastJitter) {
    follow().setEnabled(false); // only the shake moves the camera here
    auto& shake = *ShakeCamera::instance.get();
    const glm::vec3 origin = cam()->position();
    shake.DoShake();
    EXPECT_TRUE(shake.Shaking);
    // The reach shrinks by 0.02 per frame, 0.05 then 0.03 then 0.01, so nothing is left for a
    // fourth frame.
    const float radii[] = {0.05f, 0.03f, 0.01f};
    glm::vec3 last = origin;
    for (float r : radii) {
        engine.frame(kFrame);
        const glm::vec3 p = cam()->position();
        // Measured from where the shake began, not from the frame before: the jitters replace each
        // other and do not add up.
        EXPECT_LE(glm::length(p - origin), r + 1e-5f);
        EXPECT_NE(p, last);
        // The jitter also touches the rotation, which has to remain a unit quaternion.
        EXPECT_NEAR(glm::length(cam()->rotation()), 1.f, 1e-5f);
        last = p;
    }
    // The fourth frame ends the shake without moving the camera.
    engine.frame(kFrame);
    EXPECT_EQ(cam()->position(), last) << "not put back";
    EXPECT_FALSE(shake.Shaking);

    shake.ShakeIntensity_value = 0.f;
    shake.DoShake();
    engine.frame(kFrame);
    EXPECT_FALSE(shake.Shaking) << "an empty shake ends in its first frame";
    EXPECT_EQ(cam()->position(), last);
}

TEST_F(CameraTest, AZoneForTheRiderAloneMeetsHisRootAndNotHisLimbs) {
    // Both the rider's root and a limb lie inside the zone. A zone that meets only "Player" still
    // pans for the root, while Box2D keeps no contact for the limb; an open zone keeps both.
    auto zoneContacts = [&](const Collider* zone) {
        int n = 0;
        // Walks the world's own contact list. The zone may be either fixture of a pair, so both
        // sides are compared.
        for (b2Contact* c = engine.activeScene()->ext<PhysicsWorld>().box2d().GetContactList(); c;
             c = c->GetNext())
            if (Collider::of(c->GetFixtureA()) == zone || Collider::of(c->GetFixtureB()) == zone) ++n;
        return n;
    };
    // The empty string leaves the zone open to everything, the second value limits it to one tag.
    // The pan must come out the same for both; just the number of contacts differs.
    for (const char* only : {"", "Player"}) {
        SCOPED_TRACE(only);
        load("World2_Level3");
        Entity* zone = engine.activeScene()->createEntity("Zone");
        zone->setPosition({0.f, 5.f, 0.f});
        auto* area = zone->add<BoxCollider>();
        area->setSize({4.f, 4.f});
        area->setTrigger(true);
        area->setOnlyTagged(only);
        auto* pan = zone->add<CameraMove>();
        pan->Go_X = 1.f;
        engine.createBehaviours(zone);
        follow().cameraSpeed = 0.f;
        Entity* root = box("Root", {0.f, 5.f}, 8);
        root->setTag("Player");
        // At x = 1 the limb is inside the zone as well, but it carries no tag yet.
        Entity* limb = box("Limb", {1.f, 5.f}, 8);
        for (Entity* e : {root, limb}) e->get<Body>()->setGravityScale(0.f);
        run(0.1);
        ASSERT_TRUE(pan->isGo);
        const glm::vec3 start = cam()->position();
        run(0.5);
        // Half a second of Go_X = 1 is 5 units, whether or not the limb has a contact of its own.
        expectNear(cam()->position(), start + glm::vec3(5.f, 0.f, 0.f), 0.05f);
        EXPECT_EQ(zoneContacts(area), *only ? 1 : 2);

        // The tag changes below matter just to the zone that filters by tag.
        if (!*only) continue;
        limb->setTag("Player"); // a tag given later counts from the next step
        run(0.04);
        EXPECT_EQ(zoneContacts(area), 2);
        // Losing the tag removes the limb's contact although it has not moved. The zone must not
        // take this for a rider's exit, since a single such report would stop the pan.
        limb->setTag("Untagged");
        run(0.04);
        EXPECT_EQ(zoneContacts(area), 1);
        EXPECT_TRUE(pan->isGo) << "the limb's leaving is no rider leaving";
    }
}
