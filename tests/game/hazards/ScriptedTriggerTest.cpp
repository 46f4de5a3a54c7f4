// Scripted triggers on the real engine: which entities fire them, one-time and exit triggers,
// delayed pushes called off by a leaving part, and the inside state that waits for the last part.
#include "game/hazards/Delay_Trigger.h"
#include "game/hazards/HazardFixture.h"
#include "game/hazards/Multi_Trigger.h"
#include "game/hazards/Multi_Trigger_flipflop.h"
#include "game/hazards/ThanhSup_Trigger.h"
#include "platform/physics/HingeJoint.h"

namespace tr::test {
namespace {

// Wraps one Multi_Trigger and the Lamp it hides, so a dark Lamp is the sign that the trigger
// fired. The fields text follows a comma inside the component, so it must hold at least one JSON
// member and no trailing comma.
std::string multiTrigger(const std::string& fields) {
    return R"({"name": "Area", "components": [{"type": "BoxCollider", "size": [2, 2], "isTrigger": true},
        {"type": "Multi_Trigger", "Obj_hide": ["Lamp"], )" +
           fields + R"(}]}, {"name": "Lamp"})";
}

// Either match is enough: layer 8 fires with the tag "Enemy", and the tag "Player" fires on layer
// 0. Layer 9 with "Enemy" matches neither.
TEST_F(HazardTest, MultiTriggerQualifiesByLayerOrByTag) {
    struct Case {
        int layer;
        const char* tag;
        bool fires;
    } cases[] = {{8, "Untagged", true},
                 {8, "Enemy", true},
                 {0, "Player", true},
                 {0, "Untagged", false},
                 {9, "Enemy", false}};
    for (const Case& c : cases) {
        // Loading again for each case brings back a visible Lamp and a fresh trigger, so one case
        // cannot decide the next.
        load(multiTrigger(R"("Layer_Collider": 8, "strTag_Collider": "Player")"));
        // The part starts 5 units away, beyond the area's half width of 1, so that the later move
        // is a real enter.
        Entity* p = part("Part", {5, 0}, c.layer, c.tag);
        run(0.04);
        move(p, {0, 0});
        EXPECT_EQ(!shown("Lamp"), c.fires) << "layer " << c.layer << " tag " << c.tag;
    }
}

TEST_F(HazardTest, MultiTriggerOneTimeFiresForTheFirstPartOnly) {
    load(multiTrigger(R"("isTouch_one_time": true)"));
    Entity* a = part("A", {5, 0});
    Entity* b = part("B", {5, 3});
    run(0.04);
    move(a, {0, 0});
    EXPECT_FALSE(shown("Lamp"));
    // The Lamp is lit again by hand; otherwise a second firing would hide something already hidden
    // and go unnoticed.
    find("Lamp")->setActive(true);
    // Two more enters follow: B joins while A is inside, then A leaves and comes back. Neither may
    // hide the Lamp again.
    move(b, {0, 0.5});
    move(a, {5, 0});
    move(a, {0, 0});
    EXPECT_TRUE(shown("Lamp")) << "a spent trigger must not fire again";
    EXPECT_TRUE(find("Area")->get<Multi_Trigger>()->isTouched);
}

TEST_F(HazardTest, MultiTriggerOnExitIgnoresEntersAndFiresPerLeavingPart) {
    load(multiTrigger(R"("isTriggerExit": true)"));
    Entity* a = part("A", {5, 0});
    Entity* b = part("B", {5, 3});
    run(0.04);
    move(a, {0, 0});
    move(b, {0, 0.5});
    // Both parts are inside by now, so a trigger that reacted to enters would already have hidden
    // the Lamp.
    EXPECT_TRUE(shown("Lamp"));
    move(a, {5, 0});
    EXPECT_FALSE(shown("Lamp"));
    // Lit again so that B's leaving has something visible to hide. The trigger has no one-time
    // flag here and must fire a second time.
    find("Lamp")->setActive(true);
    move(b, {5, 3});
    EXPECT_FALSE(shown("Lamp")) << "the second part leaving fires again";
}

// The lists pair up by index: Plank gets mass 4 and gravity 0.5, Loose gets mass 2 and gravity 0.
// Plank already has a Body and Loose has none, which covers both the reuse and the add.
TEST_F(HazardTest, MultiTriggerKeepsAnExistingBodyAndSwitchesJointsAfterGoReturns) {
    load(R"({"name": "Area", "components": [{"type": "BoxCollider", "size": [2, 2], "isTrigger": true},
        {"type": "Multi_Trigger", "obj_Add_Rigid": ["Plank", "Loose"], "Rigid_Mass": [4, 2], "Rigid_Gravity": [0.5, 0],
         "myHingeJoints": ["Plank"], "myHingeJoint_Timer": 0, "isHingeEnable": false}]},
      {"name": "Plank", "position": [0, 6], "components": [{"type": "Body", "bodyType": "dynamic", "mass": 1, "gravityScale": 0},
        {"type": "BoxCollider", "size": [2, 0.2]}, {"type": "HingeJoint"}]},
      {"name": "Loose", "position": [4, 6], "components": [{"type": "BoxCollider", "size": [0.5, 0.5]}]})");
    run(0.04);
    // The pointer is kept to prove that the existing Body is changed in place. A replacement would
    // also leave the joint and other holders with a stale body.
    Body* before = find("Plank")->get<Body>();
    HingeJoint* joint = find("Plank")->get<HingeJoint>();
    // Go is called directly, so no part has to enter, and the checks below see the state before
    // another frame has run.
    find("Area")->get<Multi_Trigger>()->Go();
    EXPECT_EQ(find("Plank")->get<Body>(), before);
    EXPECT_FLOAT_EQ(before->mass(), 4.f);
    EXPECT_FLOAT_EQ(before->gravityScale(), 0.5f);
    ASSERT_NE(find("Loose")->get<Body>(), nullptr);
    EXPECT_FLOAT_EQ(find("Loose")->get<Body>()->mass(), 2.f);
    EXPECT_TRUE(joint->enabled()) << "a zero delay still waits for the routine";
    // One frame lets the routine with the zero delay get its turn, and only then is the joint
    // switched off.
    engine.frame(kFrame);
    EXPECT_FALSE(joint->enabled());
}

TEST_F(HazardTest, ListsWithGoneEntriesSkipThemAndWarn) {
    load(R"({"name": "Flip", "components": [{"type": "ThanhSup_Trigger", "Objects_Hide": ["A", "B", "C"]}]},
            {"name": "A"}, {"name": "B"}, {"name": "C"})");
    find("B")->destroy();
    // The frame lets the destruction of B finish, so that Go meets a list entry whose entity is
    // gone.
    engine.frame(kFrame);
    find("Flip")->get<ThanhSup_Trigger>()->Go();
    EXPECT_FALSE(shown("A"));
    // C comes after the gone entry, so this shows that the loop goes on instead of stopping at B.
    // The index in the warning counts from zero, which makes B entry 1.
    EXPECT_FALSE(shown("C"));
    EXPECT_TRUE(Log::get().contains("ThanhSup_Trigger on Flip: Objects_Hide entry 1 is gone; skipped"));
}

// Each bad scene must fail to load with a text that leads to the mistake: the entity, the
// component, then the field at fault. The first case lists one entity but gives no mass, hence
// "each of the 1 entities".
TEST_F(HazardTest, LoadRulesNameTheTrapAndWhatIsWrong) {
    struct Case {
        const char* entities;
        const char* message;
    } cases[] = {
        {R"({"name": "T", "components": [{"type": "Multi_Trigger", "obj_Add_Rigid": ["T"], "Rigid_Mass": []}]})",
         "T, Multi_Trigger: Rigid_Mass and Rigid_Gravity need a value for each of the 1 entities of "
         "obj_Add_Rigid"},
        {R"({"name": "T", "components": [{"type": "ThanhSup_Trigger", "Objects_Show": [null]}]})",
         "T, ThanhSup_Trigger: Objects_Show entry 0 is empty (null)"},
        {R"({"name": "T", "components": [{"type": "Multi_Flip_Flop", "obj_flipflop_time": []}]})",
         "T, Multi_Flip_Flop: obj_flipflop_time needs at least one interval"},
        {R"({"name": "T", "components": [{"type": "Lookat_Player"}, {"type": "Call_Prefab_AddForce", "time_to_Fire": [2]}]})",
         "T, Call_Prefab_AddForce: time_to_Fire needs two entries"},
        {R"({"name": "T", "components": [{"type": "Rotate_Around", "Angles": [10, 20], "Obj_Flipflop": ["T"]}]})",
         "T, Rotate_Around: Obj_Flipflop needs one entity for each of the 2 angles"},
        {R"({"name": "T", "components": [{"type": "Switch_ChongThut_Trigger"}]})",
         "T, Switch_ChongThut_Trigger: the switch must be a child of an entity with ChongThut"},
    };
    for (const Case& c : cases) {
        std::string err = loadError(c.entities);
        // The scene path and the message are searched for separately, so the wording between them
        // is free to change.
        EXPECT_NE(err.find("scenes/Trap.json"), std::string::npos) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

// Push and sound share a delay of 0.5 s. The Horn starts disabled and the Rider floats without
// gravity, so an enabled Horn and a changed velocity show that the delayed actions ran.
std::string delayTrigger() {
    return R"({"name": "Area", "components": [{"type": "BoxCollider", "size": [2, 2], "isTrigger": true},
        {"type": "Delay_Trigger", "Direct_To_Push": [0, 3, 4], "Force_To_Push": 500, "Force_delay_time": 0.5,
         "Au_To_Play": "Horn", "Au_delay_time": 0.5}]},
      {"name": "Horn", "components": [{"type": "SoundSource", "enabled": false}]},
      {"name": "Rider", "tag": "Player", "position": [0, 20], "components": [{"type": "Body", "gravityScale": 0}]})";
}

TEST_F(HazardTest, DelayTriggerPushIsCalledOffByAPartLeavingWhileAnotherStays) {
    load(delayTrigger());
    Entity* a = part("A", {5, 0});
    Entity* b = part("B", {5, 3});
    run(0.04);
    move(a, {0, 0});
    move(b, {0, 0.5});
    // A leaves while B is still inside, and this is what calls off both pending actions. The order
    // matters, since a lone part leaving has no such effect.
    move(a, {5, 0});
    // One second is twice the delay, so anything still pending would have run before the checks.
    run(1.0);
    EXPECT_EQ(find("Rider")->get<Body>()->velocity(), glm::vec2(0.f));
    EXPECT_FALSE(find("Horn")->get<SoundSource>()->enabled());
}

TEST_F(HazardTest, DelayTriggerSinglePartLeavingCancelsNothing) {
    load(delayTrigger());
    Entity* a = part("A", {5, 0});
    run(0.04);
    move(a, {0, 0});
    // A was the only part inside, so the area is empty now, yet the push and the sound still come.
    move(a, {5, 0});
    run(1.0);
    // Direction (0, 3, 4) normalised in three dimensions: only its y of 0.6 pushes, 300 N for one step.
    const glm::vec2 v = find("Rider")->get<Body>()->velocity();
    EXPECT_NEAR(v.x, 0.f, 1e-4f);
    // The direction has length 5, so its y is 3 / 5 = 0.6 and the push is 500 * 0.6 = 300. Leaving
    // out z before normalising would give the full 500 instead.
    EXPECT_NEAR(v.y, 300.f * kFrame, 0.05f);
    EXPECT_TRUE(find("Horn")->get<SoundSource>()->enabled());
}

// The trigger swaps two lists while occupied: "Off" is hidden and "On" shown. The swap back must
// wait until the area is empty, not just until some part leaves.
TEST_F(HazardTest, FlipflopWaitsForTheLastPartToLeave) {
    load(R"({"name": "Area", "components": [{"type": "BoxCollider", "size": [2, 2], "isTrigger": true},
        {"type": "Multi_Trigger_flipflop", "Obj_hide": ["Off"], "Obj_show": ["On"]}]},
      {"name": "Off"}, {"name": "On", "active": false})");
    Entity* parts[3] = {part("A", {5, 0}), part("B", {5, 2}), part("C", {5, 4})};
    run(0.04);
    // The parts land at y -0.5, 0 and 0.5, all within the area's half height of 1.
    for (int i = 0; i < 3; ++i) move(parts[i], {0, -0.5f + 0.5f * float(i)});
    move(parts[0], {5, 0});
    move(parts[1], {5, 2});
    // Two of three parts have left. Switching back on the first exit would fail here.
    EXPECT_TRUE(shown("On"));
    EXPECT_FALSE(shown("Off"));
    move(parts[2], {5, 4});
    EXPECT_FALSE(shown("On"));
    EXPECT_TRUE(shown("Off"));
}

} // namespace
} // namespace tr::test
