// What hazards do to the hopping zombie, through real trigger overlaps on its parts: the enemy
// lock shared by every part, death at the first cut or blast, arrow counting, pinning, and the
// hat that falls off when its joint breaks.
#include "ZombieRig.h"

#include "game/riders/zombie/Hat.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/SliderJoint.h"

using namespace tr;
using namespace tr::zombie;
using namespace tr::test;

namespace {

// The tests call build() themselves and let the zombie settle for half a second before placing a
// hazard. Hazards stay in the level after their first contact, so a later check may still have the
// earlier ones lying around.
struct ZombieHits : ZombieRig {
    /// A small trigger with `tag` on the part's body: it overlaps the part at the next step.
    Entity* hazard(const std::string& tag, int id) {
        Entity* e = scene->createEntity(tag + "_" + std::to_string(id));
        e->setTag(tag);
        const glm::vec2 at = part(id).entity()->get<Body>()->worldCenterOfMass();
        e->setPosition({at.x, at.y, 0.f});
        e->add<CircleCollider>()->setRadius(0.03f);
        e->get<CircleCollider>()->setTrigger(true);
        return e;
    }
    int bursts() const { return int(engine.findAllWithTag("BloodCreate").size()); }
    // Called between two contacts so that the next count belongs to the second one alone. The
    // frame it runs also uses up a little of the enemy lock's half second.
    void clearBursts() {
        for (Entity* e : engine.findAllWithTag("BloodCreate")) e->destroy();
        frames(1);
    }
};

} // namespace

TEST_F(ZombieHits, TheFirstCutKillsAndLeavesTheZombieLimp) {
    build();
    seconds(0.5f);
    hazard("Enemy", kHandR);
    frames(2);
    EXPECT_EQ(logged("body break"), 1);
    EXPECT_EQ(logged("Gameover"), 1);
    EXPECT_TRUE(gm().isGameOver);
    EXPECT_EQ(bursts(), 1);
    EXPECT_TRUE(zc().Total_Blood_Effect->activeSelf());
    EXPECT_EQ(cries(), std::vector<std::string>{"cry_zombie_3"});
    // Limp: the arms let go, the torso leaves its slide, the legs lose their springs and rods.
    EXPECT_FALSE(zc().autoStand);
    EXPECT_FALSE(spring(kArmUpperR, 0).enabled() || spring(kArmUpperL, 0).enabled());
    EXPECT_FALSE(spring(kTorso, 0).enabled());
    EXPECT_FALSE(part(kTorso).entity()->get<SliderJoint>()->enabled());
    for (int id : {int(kShinF), int(kShinB), int(kRobe)}) EXPECT_FALSE(spring(id, 0).enabled()) << id;
    // Hinge 0 and the rod let go, while hinge 1 has to be held within its limits.
    for (int id : {int(kFootF), int(kFootB)}) {
        EXPECT_FALSE(hinge(id, 0).enabled());
        EXPECT_FALSE(rod(id).enabled());
        EXPECT_TRUE(hinge(id, 1).useLimits());
    }
    EXPECT_FLOAT_EQ(hinge(kArmUpperL, 0).lowerAngle(), -90.f);
    EXPECT_FLOAT_EQ(hinge(kArmLowerR, 0).upperAngle(), 180.f);
    EXPECT_FLOAT_EQ(hinge(kThighB, 0).lowerAngle(), -120.f);
    EXPECT_FLOAT_EQ(hinge(kThighB, 0).upperAngle(), 0.f);
    // Nothing came off: the zombie is never cut apart.
    for (int id = 0; id < kPartCount; ++id) EXPECT_FALSE(part(id).isCutted) << id;
    // A second outlasts the half-second enemy lock, so a lock still closed cannot be what keeps
    // the count at one.
    seconds(1.f);
    EXPECT_EQ(logged("body break"), 1) << "a dead zombie is not killed again";
}

// The lock is one flag on the controller, not one per part, so a contact at the foot also shuts
// out the head. It works apart from death: the zombie is killed by the first contact, yet later
// ones still close the lock and draw blood.
TEST_F(ZombieHits, OneEnemyContactClosesEveryPartForHalfASecond) {
    build();
    seconds(0.5f);
    hazard("Enemy", kFootF);
    frames(2);
    ASSERT_FALSE(zc().isTouchEnemy_Enable);
    clearBursts();
    // A second enemy on another part inside the half second: ignored, so no blood either.
    hazard("Enemy", kHead);
    frames(2);
    EXPECT_EQ(bursts(), 0);
    // At fifty frames a second about 0.1 s has gone by here, so this check falls at about 0.4 s
    // and the next at about 0.6 s, one on each side of the half second.
    seconds(0.3f);
    EXPECT_FALSE(zc().isTouchEnemy_Enable);
    seconds(0.2f);
    EXPECT_TRUE(zc().isTouchEnemy_Enable) << "reopened half a second after the first contact";
    hazard("Enemy", kArmUpperL);
    frames(2);
    EXPECT_FALSE(zc().isTouchEnemy_Enable) << "the next contact is taken again";
    EXPECT_EQ(bursts(), 1);
}

// The part's own mark has to be looked at before the lock is taken; otherwise an enemy touching a
// severed piece would shield the rest of the body for half a second. The trigger must reach no
// unmarked part, or that part would take the contact.
TEST_F(ZombieHits, AMarkedPartIgnoresEnemiesAndKeepsTheLockOpen) {
    build();
    seconds(0.5f);
    part(kHead).isCutted = true;
    hazard("Enemy", kHead);
    frames(2);
    EXPECT_TRUE(zc().isTouchEnemy_Enable);
    EXPECT_EQ(bursts(), 0);
    EXPECT_FALSE(gm().isGameOver);
}

TEST_F(ZombieHits, AnExplosionKillsEvenWhileTheLockIsClosed) {
    build();
    seconds(0.5f);
    // Closed by hand, without a contact, so no death or blood comes before the two hazards and the
    // single burst at the end is the explosion's.
    zc().isTouchEnemy_Enable = false;
    hazard("Enemy", kTorso);
    frames(2);
    EXPECT_FALSE(gm().isGameOver) << "the closed lock keeps the enemy out";
    hazard("Explorer", kTorso);
    frames(2);
    EXPECT_TRUE(gm().isGameOver);
    EXPECT_EQ(logged("body break"), 1);
    EXPECT_EQ(bursts(), 1);
}

namespace {
// The outcomes fit a count where a body arrow weighs one, a head arrow (part 1) two, and anything
// above five kills. Five body arrows make 5 and are survived; three in the head make 2, 4, 6; one
// in the head and four elsewhere make 2, 3, 4, 5, 6, so the fifth kills.
struct ArrowCase {
    const char* name;
    std::vector<int> parts; // where each arrow lands
    int killedBy;           // 1-based arrow that kills; 0: survives them all
};
class ZombieArrowCount : public ZombieHits, public ::testing::WithParamInterface<ArrowCase> {};
} // namespace

TEST_P(ZombieArrowCount, CountedUntilOneTooMany) {
    const ArrowCase c = GetParam();
    build();
    seconds(0.5f);
    for (std::size_t i = 0; i < c.parts.size(); ++i) {
        Entity* arrow = hazard("Arrow", c.parts[i]);
        frames(3);
        EXPECT_EQ(arrow->tag(), "Untagged") << "retagged once counted";
        // The index is 0-based and killedBy 1-based: with killedBy 6 the zombie must live through
        // i = 4 and be dead at i = 5. The check after every arrow catches a death that comes too
        // early as well as one that never comes.
        const bool dead = c.killedBy != 0 && int(i) + 1 >= c.killedBy;
        EXPECT_EQ(gm().isGameOver, dead) << "after arrow " << i + 1;
    }
    if (c.killedBy) {
        EXPECT_EQ(logged("Arrow killed me"), 1);
        EXPECT_EQ(logged("body break"), 1);
        const auto heard = cries();
        EXPECT_EQ(heard.back(), "cry_zombie_3");
        // The fatal arrow brings the death cry instead of the arrow cry, hence one less: with
        // killedBy 3, two arrow cries and then cry_zombie_3.
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "cry_zombie_1"), c.killedBy - 1)
            << "every arrow it survives makes it cry";
    } else {
        EXPECT_EQ(cries(), std::vector<std::string>(c.parts.size(), "cry_zombie_1"));
    }
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// made of letters, digits or underscores, without spaces.
INSTANTIATE_TEST_SUITE_P(ZombieRig, ZombieArrowCount,
                         ::testing::Values(ArrowCase{"fiveBodyArrowsAreSurvived", {0, 2, 8, 10, 12}, 0},
                                           ArrowCase{"theSixthKills", {0, 2, 8, 10, 12, 14}, 6},
                                           ArrowCase{"threeHeadArrowsKill", {1, 1, 1}, 3},
                                           ArrowCase{"headCountsDouble", {1, 0, 0, 0, 3}, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZombieHits, AnArrowThatStaysOrTouchesASecondPartCountsOnce) {
    build();
    seconds(0.5f);
    Entity* arrow = hazard("Arrow", kArmLowerR);
    frames(3);
    EXPECT_EQ(zc().ArrowCount, 1);
    // Dragged across the hand, still inside the arm.
    const glm::vec2 hand = part(kHandR).entity()->get<Body>()->worldCenterOfMass();
    // Grown from 0.03 so that it reaches the hand without leaving the arm. The hand meets it as a
    // new contact, and only the tag changed at the first count keeps it from counting again.
    arrow->get<CircleCollider>()->setRadius(0.3f);
    arrow->setPosition({hand.x, hand.y, 0.f});
    frames(3);
    EXPECT_EQ(zc().ArrowCount, 1);
}

// isGhim guards the pinning and its cry but not the blood, so the second grab adds a burst and no
// sound.
TEST_F(ZombieHits, ADraggingEnemyPinsTheZombieOnce) {
    build();
    seconds(0.5f);
    hazard("Enemy_Drag", kArmLowerL);
    frames(2);
    EXPECT_TRUE(zc().isGhim);
    EXPECT_TRUE(gm().isGameOver);
    EXPECT_FALSE(zc().autoStand) << "pinned, it goes limp";
    EXPECT_EQ(cries(), std::vector<std::string>{"cry_zombie_2"});
    EXPECT_EQ(bursts(), 1);
    clearBursts();
    hazard("Enemy_Drag", kHead);
    frames(2);
    EXPECT_EQ(cries().size(), 1u) << "pinned once";
    EXPECT_EQ(bursts(), 1) << "but every grab bleeds";
}

TEST_F(ZombieHits, TheHatFallsOffWhenItsJointBreaks) {
    build();
    seconds(0.5f);
    Entity* hat = rider->find("Man/Head/Hat");
    ASSERT_NE(hat, nullptr);
    HingeJoint* joint = hat->get<HingeJoint>();
    // A joint with an infinite break force would never let go, and the rest of the test would
    // prove nothing.
    ASSERT_TRUE(std::isfinite(joint->breakForce()));
    // Hopping about does not knock it off.
    press(Key::Right);
    seconds(3.f);
    release(Key::Right);
    seconds(1.f);
    EXPECT_FALSE(joint->broken());
    EXPECT_FALSE(hat->isDescendantOf(zc().Body_out.get()));

    // The ride above left the joint whole, so this upward blow is what breaks it. The controller's
    // container must then be the hat's direct parent.
    hat->get<Body>()->addImpulse({0.f, 25.f});
    frames(2);
    EXPECT_TRUE(joint->broken());
    EXPECT_EQ(hat->parent(), zc().Body_out.get());
    EXPECT_EQ(logged("Hat moved to Body_out"), 1);
    const float high = hat->position().y;
    seconds(1.5f);
    EXPECT_LT(hat->position().y, high - 0.5f) << "it falls away on its own";
    EXPECT_FALSE(gm().isGameOver) << "losing the hat is not dying";
}

// The cuts are uneven: one leg goes at the thigh, the other at the shin. Only those two parts are
// checked for the mark, but the shin and feet hanging below them must follow into Body_out.
TEST_F(ZombieHits, DroppingBothLegsSendsThemToTheLoosePieces) {
    build();
    seconds(0.5f);
    zc().Rot_2_Chan();
    EXPECT_FALSE(hinge(kThighF, 0).enabled());
    EXPECT_FALSE(hinge(kShinB, 0).enabled());
    EXPECT_TRUE(part(kThighF).isCutted && part(kShinB).isCutted);
    // Just over two seconds, the time after which the wheelchair rider's severed head is moved to
    // its container too.
    seconds(2.1f);
    for (int id : {int(kThighF), int(kShinB), int(kShinF), int(kFootF), int(kFootB)}) {
        EXPECT_TRUE(part(id).entity()->isDescendantOf(zc().Body_out.get())) << id;
        EXPECT_EQ(part(id).entity()->layer(), 0) << id;
    }
}
