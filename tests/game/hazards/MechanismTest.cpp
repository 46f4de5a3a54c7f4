// Moving mechanisms on the real engine: lifts reaching their waypoints, rotators turning the long
// way, blinkers on time, retracting spikes toggled once per part, colour cyclers.
#include "game/hazards/ChangeColor.h"
#include "game/hazards/ChongThut.h"
#include "game/hazards/HazardFixture.h"
#include "game/hazards/Multi_Flip_Flop.h"
#include "game/hazards/Multi_Meter.h"
#include "game/hazards/Multi_Velocity.h"
#include "game/hazards/Rotate_Around.h"
#include "game/hazards/ThangMay.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Sprite.h"

namespace tr::test {
namespace {

// The cab starts at 0, only 0.3 from waypoint A and so within arrival distance. The first step
// therefore counts A as reached, swaps the show and hide lists, moves index on to 1 and already
// travels toward B. Reaching C, the last waypoint, swaps the lists back and ends the run because
// isLoop is false.
TEST_F(HazardTest, LiftStartingHomeHeadsOutAtOnceAndANonLoopingOneStopsAtTheLast) {
    load(R"({"name": "Lift", "components": [{"type": "ThangMay", "target": ["A", "B", "C"], "bodyPos": "Cab",
              "speed": 2, "speed_Back": 1, "isLoop": false, "Obj_hide": ["Down"], "Obj_show": ["Up"]}]},
            {"name": "A", "position": [0, 0.3]}, {"name": "B", "position": [0, 3]}, {"name": "C", "position": [2, 3]},
            {"name": "Cab", "components": [{"type": "Body", "bodyType": "kinematic"}, {"type": "BoxCollider"}]},
            {"name": "Down", "active": false}, {"name": "Up"})");
    auto* lift = find("Lift")->get<ThangMay>();
    engine.frame(kFrame);
    EXPECT_TRUE(shown("Down")) << "home reached in the first step";
    EXPECT_FALSE(shown("Up"));
    EXPECT_EQ(lift->index, 1);
    // One frame at speed 2 is 0.04 units; speed_Back would give 0.02.
    EXPECT_NEAR(find("Cab")->position().y, 2.f * kFrame, 1e-4f) << "toward B at speed, not speed_Back";
    // The limit of 400 frames, or 8 seconds, turns a lift that never arrives into a failed
    // assertion instead of an endless loop.
    for (int i = 0; i < 400 && lift->isGo_Enable; ++i) engine.frame(kFrame);
    ASSERT_FALSE(lift->isGo_Enable);
    EXPECT_TRUE(shown("Up"));
    EXPECT_FALSE(shown("Down"));
    const glm::vec3 stop = find("Cab")->position();
    // The lift stops near the waypoint, not exactly on it: 0.4 of arrival distance plus one frame
    // of travel at speed_Back, 0.42 in all.
    EXPECT_LT(glm::distance(stop, find("C")->position()), 0.4f + 1.f * kFrame);
    run(1.0);
    EXPECT_EQ(find("Cab")->position(), stop) << "a finished lift stays put";
}

TEST_F(HazardTest, LiftComingDownOnAPartHoldsAndCrushesInsteadOfPushingItThroughTheGround) {
    // The well floor is static; home waypoint A lies below it, so an unchecked lift would drive the
    // part through the floor.
    load(
        R"({"name": "Lift", "components": [{"type": "ThangMay", "target": ["A"], "bodyPos": "Cab", "speed": 1.5,
              "Crush": "Cab/Crush"}]},
            {"name": "A", "position": [0, -0.6]},
            {"name": "Floor", "position": [0, -0.5], "components": [{"type": "BoxCollider", "size": [6, 1]}]},
            {"name": "Cab", "position": [0, 1.5], "components": [{"type": "Body", "bodyType": "kinematic"},
              {"type": "BoxCollider", "size": [2.4, 0.25]}],
             "children": [{"name": "Crush", "tag": "Enemy", "active": false,
              "components": [{"type": "BoxCollider", "size": [2.5, 0.45], "isTrigger": true}]}]})");
    // The floor's top is at 0, so this box of height 0.3 spans 0.01 to 0.31. The cab is 0.25 high
    // and would touch it with its centre at about 0.435. The crush area reaches 0.1 further down
    // than the cab and so meets the part first.
    Entity* shin = part("Shin", {0.f, 0.16f});
    bool crushed = false;
    for (int i = 0; i < 150; ++i) {
        engine.frame(kFrame);
        // Remembered across frames, because the crush area may be on at one moment and off again
        // by the end of the loop.
        crushed = crushed || shown("Cab/Crush");
    }
    EXPECT_TRUE(crushed) << "the crush area switched on against the squeezed part";
    EXPECT_GT(shin->position().y, 0.1f) << "the part stays on the floor, not in it";
    EXPECT_GT(find("Cab")->position().y, 0.3f) << "the lift holds on the part";
    EXPECT_TRUE(find("Lift")->get<ThangMay>()->isGo_Enable) << "holding is not stopping for good";

    // Once the part is gone the lift goes on down its leg.
    shin->destroy();
    // At speed 1.5 one second is ample to get from about 0.43 to below 0, the height the part had
    // blocked.
    run(1.0);
    EXPECT_FALSE(shown("Cab/Crush"));
    EXPECT_LT(find("Cab")->position().y, 0.f);
}

// Builds the text of two scene entities. Angles is a JSON list, and extra goes inside the
// component right after it, so a non-empty extra has to begin with a comma.
std::string rotator(const std::string& angles, float start, const std::string& extra = "") {
    return R"({"name": "Rot", "components": [{"type": "Rotate_Around", "isRot_From_To_Enable": true, "RotateSpeed": 100,
              "Tran_Target": "Arm", "isLoop": true, "Angles": )" +
           angles + extra + R"(}]}, {"name": "Arm", "rotation": )" + std::to_string(start) + "}";
}

// The short way from 10 to 350 is 20 degrees through zero, the long way 340. At 100 degrees a
// second the long way takes 3.4 of the 4 seconds run here, which leaves the arm on its way back
// and index at 0 again.
TEST_F(HazardTest, RotatorTurnsAcrossZeroTheLongWay) {
    load(rotator("[10, 350]", 10));
    // Each starts at the opposite extreme, so the first sampled angle replaces both.
    float lowest = 360.f, highest = 0.f;
    for (int i = 0; i < 200; ++i) {
        engine.frame(kFrame);
        const float a = find("Arm")->angle();
        lowest = std::min(lowest, a);
        highest = std::max(highest, a);
    }
    // Allows 3 degrees of slack below the start at 10; a turn through zero would pass close to 0.
    EXPECT_GT(lowest, 7.f) << "never crosses 0 downwards";
    EXPECT_GT(highest, 340.f);
    EXPECT_EQ(find("Rot")->get<Rotate_Around>()->index, 0) << "reached 350 and heads back to 10";
}

TEST_F(HazardTest, RotatorAtItsFirstAngleShowsEntryZeroInTheFirstFrame) {
    // At 1.5 degrees the arm is close enough to the first angle, 0, to count as there. L0 starts
    // hidden and L1 shown, the reverse of what is expected, so an untouched list fails the test.
    load(rotator("[0, 90]", 1.5f, R"(, "Obj_Flipflop": ["L0", "L1"])") +
         R"(, {"name": "L0", "active": false}, {"name": "L1"})");
    engine.frame(kFrame);
    EXPECT_TRUE(shown("L0"));
    EXPECT_FALSE(shown("L1"));
}

TEST_F(HazardTest, BlinkerWithOneIntervalSwitchesEveryInterval) {
    load(
        R"({"name": "Blink", "components": [{"type": "Multi_Flip_Flop", "objShow": ["On"], "objHide": ["Off"], "obj_flipflop_time": [0.5]}]},
            {"name": "On", "active": false}, {"name": "Off"})");
    std::vector<double> switches;
    // Matches the scene, where On starts inactive, so the first recorded change is a real switch.
    bool last = false;
    // 130 frames are 2.6 seconds, just past the fourth switch at 2.5.
    for (int i = 0; i < 130; ++i) {
        engine.frame(kFrame);
        if (shown("On") != last) {
            last = shown("On");
            switches.push_back(engine.time().time);
            EXPECT_NE(shown("On"), shown("Off"));
        }
    }
    ASSERT_GE(switches.size(), 4u);
    // The first switch comes after two intervals, at 1.0, and the others follow every 0.5: 1.5,
    // 2.0 and 2.5. One frame of tolerance covers the step in which the wait runs out.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(switches[i], 1.0 + 0.5 * double(i), kFrame + 1e-6) << i;
}

TEST_F(HazardTest, RetractingSpikesToggleOncePerEnteringPartWithAClick) {
    load(R"({"name": "Spikes", "components": [{"type": "ChongThut"},
              {"type": "Animator", "states": {"go": {"length": 0.1, "tracks": []}, "idle": {"length": 0.1, "tracks": []}}}],
             "children": [{"name": "Switch", "components": [{"type": "BoxCollider", "size": [2, 2], "isTrigger": true},
              {"type": "Switch_ChongThut_Trigger"}]}]})");
    Entity* a = part("A", {5, 0});
    Entity* b = part("B", {5, 2});
    // Layer 9 instead of the rider parts' default 8, so its entry must neither toggle nor click.
    Entity* ground = part("Ground", {5, 4}, 9);
    run(0.04);
    auto* spikes = find("Spikes")->get<ChongThut>();
    move(a, {0, 0});
    EXPECT_FALSE(spikes->isGo);
    EXPECT_EQ(find("Spikes")->get<Animator>()->currentState(), "idle");
    // The first part is still inside, so the second toggle answers to a new part entering and not
    // to the area having been empty.
    move(b, {0, 0.5});
    move(ground, {0, -0.5});
    EXPECT_TRUE(spikes->isGo);
    EXPECT_EQ(find("Spikes")->get<Animator>()->currentState(), "go");
    EXPECT_EQ(clicks(), 2) << "one click per rider part, none for other layers";
}

TEST_F(HazardTest, ColourCyclerStepsThroughItsColoursAndLeavesASingleOneAlone) {
    for (const char* colours : {R"(["#ff0000", "#0000ff"])", R"(["#ff0000"])"}) {
        // Each pass loads the scene afresh, which restores the green lamp and restarts the
        // interval.
        load(std::string(R"({"name": "Lamp", "components": [{"type": "Sprite", "color": "#00ff00"},
                  {"type": "ChangeColor", "SprR_To_Change": "Lamp", "Delta_Time_To_Change": 0.1, "Color_To_Change": )") +
             colours + "}]}");
        Sprite* s = find("Lamp")->get<Sprite>();
        const bool cycles = std::string(colours).find("0000ff") != std::string::npos;
        const Color green{0, 1, 0, 1}, red{1, 0, 0, 1}, blue{0, 0, 1, 1};
        // Checks fall at 0.08, 0.12 and 0.24 seconds around the 0.1 interval: before the first
        // change, after it, and after the second but before a third at about 0.3 would bring red
        // back.
        run(0.08);
        EXPECT_EQ(s->color, green) << "scene colour until the first interval";
        run(0.04);
        EXPECT_EQ(s->color, cycles ? red : green) << colours;
        run(0.12); // the interval is counted in frame times, so it may take one frame more
        EXPECT_EQ(s->color, cycles ? blue : green) << colours;
    }
}

TEST_F(HazardTest, LineSwitchWatchesUpLeftFirstAndFiresOnce) {
    // The markers stand at (0, 1) and (3, -2), and the watched entity starts at (1, 0), on the
    // firing side of neither. One coordinate is enough to fire: (1, 2) is not left of the first
    // marker but lies above it.
    struct Case {
        const char* markers;
        glm::vec2 to;
        bool fires;
    } cases[] = {
        {R"("Pos_up_left": "UL")", {-1, 0}, true},                         // left of it
        {R"("Pos_up_left": "UL")", {1, 2}, true},                          // above it
        {R"("Pos_up_left": "UL")", {1, -1}, false},                        // right and below: not its side
        {R"("Pos_right_down": "RD")", {4, 0}, true},                       // right of it
        {R"("Pos_right_down": "RD")", {2, -3}, true},                      // below it
        {R"("Pos_up_left": "UL", "Pos_right_down": "RD")", {4, 0}, false}, // only up-left counts
        {"", {-10, 10}, false},                                            // no marker: never
    };
    for (const Case& c : cases) {
        // The comma after the marker fields is added only when there are some, as an empty case
        // would otherwise make the scene invalid JSON.
        load(std::string(
                 R"({"name": "Meter", "components": [{"type": "Multi_Meter", "Pos_target": "Watched", )") +
             c.markers + std::string(c.markers[0] ? ", " : "") +
             R"("Obj_hide": ["Lamp"], "ColliderHide": ["Wall"]}]},
              {"name": "UL", "position": [0, 1]}, {"name": "RD", "position": [3, -2]},
              {"name": "Watched", "position": [1, 0]}, {"name": "Lamp"},
              {"name": "Wall", "components": [{"type": "BoxCollider"}]})");
        run(0.1);
        EXPECT_TRUE(shown("Lamp")) << c.markers;
        find("Watched")->setPosition({c.to.x, c.to.y, 0.f});
        run(0.04);
        EXPECT_EQ(!shown("Lamp"), c.fires) << c.markers << " to " << c.to.x << "," << c.to.y;
        // The wall's collider is switched off as a component, so enabled is checked here and not
        // the entity's active state.
        EXPECT_EQ(!find("Wall")->get<BoxCollider>()->enabled(), c.fires);
        if (!c.fires) continue;
        // Arms a second crossing by hand: the lamp is lit again and the watched entity returns to
        // its neutral start before crossing once more. A switch that could fire twice would put
        // the lamp out.
        find("Lamp")->setActive(true);
        find("Watched")->setPosition({1.f, 0.f, 0.f});
        run(0.04);
        find("Watched")->setPosition({c.to.x, c.to.y, 0.f});
        run(0.04);
        EXPECT_TRUE(shown("Lamp")) << "fires once only";
    }
}

TEST_F(HazardTest, DirectionSwitchFollowsTheWatchedEntityAndIgnoresRest) {
    load(
        R"({"name": "Dir", "components": [{"type": "Multi_Velocity", "TargetPos": "Cab", "obj_hide": ["Down"], "obj_show": ["Up"]}]},
            {"name": "Cab"}, {"name": "Down"}, {"name": "Up"})");
    run(1.0);
    EXPECT_TRUE(shown("Down")) << "at rest the lists keep their scene state";
    EXPECT_TRUE(shown("Up"));
    Entity* cab = find("Cab");
    // Moves the cab by dy in each frame, not in one jump, so the direction can be read from
    // successive positions; ten frames of 0.05 make half a unit.
    auto step = [&](float dy, int frames) {
        for (int i = 0; i < frames; ++i) {
            cab->setPosition(cab->position() + glm::vec3(0.f, dy, 0.f));
            engine.frame(kFrame);
        }
    };
    step(0.05f, 10);
    EXPECT_TRUE(shown("Up"));
    EXPECT_FALSE(shown("Down"));
    step(-0.05f, 10);
    EXPECT_FALSE(shown("Up"));
    EXPECT_TRUE(shown("Down"));
}

} // namespace
} // namespace tr::test
