// Buttons as the player and the input scripts use them: clicks by name or path, presses at the
// button's place on screen, held controls, locked buttons, and handler bindings checked at load.
#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"
#include "platform/render/SceneRender.h"
#include "platform/ui/Button.h"
#include "support/TestTypes.h"

namespace tr::test {
namespace {

/// Writes "ENTITY: TEXT" for every call, so a test sees who was called with what.
class UiProbe : public Behaviour {
    TR_COMPONENT_TYPE(UiProbe)
public:
    // Bindings in the scene refer to handlers by these names. The parameter types matter too: they
    // decide which arguments a binding may pass, as the test of bad bindings shows.
    static void describe(TypeBuilder<UiProbe>& t) {
        t.handler("Hit", &UiProbe::Hit).handler("Add", &UiProbe::Add);
    }
    void Hit(std::string text) { Log::get().info(entity()->name() + ": " + text); }
    void Add(int n) { Log::get().info(entity()->name() + ": add " + std::to_string(n)); }
};

/// A world object that writes down what the pointer does to it.
class Touchable : public Behaviour {
    // It has no fields; its purpose is to leave a line in the log when a press gets through the
    // interface to the world.
    TR_COMPONENT_TYPE(Touchable)
public:
    static void describe(TypeBuilder<Touchable>&) {}
    void onPointerDown() override { Log::get().info("world down"); }
};

// Builds the JSON of one button with a caption as its child. `rect` and `fields` are pasted in
// after the component's type, so they must be lists of members without the braces around them.
std::string button(const std::string& name, const std::string& rect, const std::string& fields) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "UiRect", )" + rect +
           R"(}, {"type": "UiImage", "color": "#808080"}, {"type": "Button", )" + fields + R"(}],
              "children": [{"name": "Caption", "components": [{"type": "UiRect", "size": [40, 20]},
                            {"type": "UiText", "text": "Go", "fontSize": 16}]}]})";
}

// Ok at the left, Locked at the right, Gas (a held control) at the bottom, and a crate in the world
// behind Ok; the reference screen 1280x720 is scaled to 320x180 (a quarter).
const std::string kScene =
    R"([
    {"name": "Cam", "components": [{"type": "Camera", "size": 5}]},
    {"name": "Managers", "components": [{"type": "UiProbe"}]},
    {"name": "Other", "components": [{"type": "UiProbe"}]},
    {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [)" +
    button("Ok", R"("anchorMin": [0.25, 0.5], "anchorMax": [0.25, 0.5], "size": [200, 120])",
           R"("onClick": [{"call": "UiProbe.Hit", "args": ["ok"]}],
                                     "onPress": [{"call": "UiProbe.Hit", "args": ["ok down"], "target": "Other"}],
                                     "onRelease": [{"call": "UiProbe.Hit", "args": ["ok up"], "target": "Other"}])") +
    "," +
    button("Locked", R"("anchorMin": [0.75, 0.5], "anchorMax": [0.75, 0.5], "size": [200, 120])",
           R"("interactable": false, "onClick": [{"call": "UiProbe.Hit", "args": ["locked"]}],
                                     "onPress": [{"call": "UiProbe.Hit", "args": ["locked down"]}])") +
    "," +
    button("Gas", R"("anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0], "size": [200, 120])",
           R"("onPress": [{"call": "UiProbe.Add", "args": [1]}],
                                     "onRelease": [{"call": "UiProbe.Add", "args": [-1]}])") +
    R"(]},
    {"name": "Crate", "position": [-4.44, 0], "components": [{"type": "Touchable"},
        {"type": "Body", "bodyType": "kinematic"}, {"type": "BoxCollider", "size": [3, 3]}]}
])";

// Both types are registered before the base class is set up and before any scene is loaded,
// because the scene text names them.
struct Buttons : SceneRender {
    void SetUp() override {
        useTestType<UiProbe>("UiProbe");
        useTestType<Touchable>("Touchable");
        SceneRender::SetUp();
    }
};

TEST_F(Buttons, ScriptedClicksByNameOrPathReachTheirHandlersButNotALockedButton) {
    loadOk(kScene);
    // One command per line, starting with its time in seconds. The same button is addressed once
    // by its name and once by its path from the canvas.
    play("0.1 click Ok\n0.2 click Canvas/Ok\n0.3 click Locked\n0.4 click Canvas/Locked\n0.5 click Nowhere\n");
    // A frame is 1/60 s, so 40 frames reach about 0.67 s, past the last command at 0.5.
    frames(40);
    const auto& lines = Log::get().captured();
    const std::vector<std::string> expected = {
        "Other: ok down", "Other: ok up", "Managers: ok", // press, release, click: in that order
        "Other: ok down", "Other: ok up", "Managers: ok", "scripted input: no interface button \"Nowhere\"",
    };
    std::vector<std::string> got;
    // Keeps the probes' lines and the complaint about Nowhere; other messages in the log are not
    // part of the comparison.
    for (auto& l : lines)
        if (l.find(": ") != std::string::npos || l.find("Nowhere") != std::string::npos) got.push_back(l);
    EXPECT_EQ(got, expected) << "a locked button does nothing and says nothing";
}

TEST_F(Buttons, APressAtTheButtonsPlaceOnScreenClicksIt) {
    loadOk(kScene);
    frames(1);
    // Ok is centred at a quarter of the width, halfway down: (80, 90) on this 320x180 picture.
    const glm::vec2 ok = Camera::main(engine)->screenToWorld({80, 90});
    // Locked is centred at 0.75 * 320 = 240.
    const glm::vec2 locked = Camera::main(engine)->screenToWorld({240, 90});
    // Ok is 200x120 on the reference screen and so 50x30 here. It covers x 55 to 105 and y 75 to
    // 105, which leaves (160, 20) well outside.
    const glm::vec2 away = Camera::main(engine)->screenToWorld({160, 20});
    // Makes one script line: time, command and position.
    auto at = [](float t, const char* what, glm::vec2 p) {
        return std::to_string(t) + " " + what + " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    };
    play(at(0.1f, "pointer-down", ok) + at(0.15f, "pointer-up", ok) +     // a click
         at(0.2f, "pointer-down", ok) + at(0.25f, "pointer-move", away) + // pressed, then slid off
         at(0.3f, "pointer-up", away) +                                   //   and let go: no click
         at(0.4f, "pointer-down", locked) + at(0.45f, "pointer-up", locked));
    frames(40);
    EXPECT_EQ(Log::get().count("Managers: ok"), 1);
    // Two presses landed on Ok and both were released, but only the first was released on the
    // button, so the click count above is 1. Sliding off still ends the press and calls onRelease.
    EXPECT_EQ(Log::get().count("Other: ok down"), 2);
    EXPECT_EQ(Log::get().count("Other: ok up"), 2);
    EXPECT_FALSE(logged("Managers: locked down"));
    EXPECT_FALSE(logged("Managers: locked"));
    EXPECT_FALSE(logged("world down")) << "a press on the interface never reaches the world";
    // The pointer's position follows every event, even one that a locked button ignored: the last
    // was at Locked.
    EXPECT_NEAR(engine.input().pointerWorld().x, locked.x, 1e-4f);
    EXPECT_NEAR(engine.input().pointerWorld().y, locked.y, 1e-4f);
}

TEST_F(Buttons, AHeldControlStaysDownUntilReleasedAndInputKnowsIt) {
    loadOk(kScene);
    // Gas is 120 / 4 = 30 pixels high and stands on the bottom edge, so it covers y 150 to 180 and
    // 170 falls inside.
    const glm::vec2 gas = Camera::main(engine)->screenToWorld({160, 170});
    // The script holds the control by name and lets go by path; both must mean the same button.
    // The pointer press at 0.5 has no release, so it is still down when the canvas is closed.
    play("0.1 button-down Gas\n0.3 button-up Canvas/Gas\n0.5 pointer-down " + std::to_string(gas.x) + " " +
         std::to_string(gas.y) + "\n");
    auto* b = engine.activeScene()->find("Canvas/Gas")->get<Button>();
    frames(9); // t = 0.15
    EXPECT_TRUE(b->held());
    // Game code can ask for a held control by its short name or by its path.
    EXPECT_TRUE(engine.input().button("Gas"));
    EXPECT_TRUE(engine.input().button("Canvas/Gas"));
    EXPECT_EQ(Log::get().count("Managers: add 1"), 1);
    EXPECT_FALSE(logged("Managers: add -1"));
    frames(12); // t = 0.35
    EXPECT_FALSE(b->held());
    EXPECT_FALSE(engine.input().button("Gas"));
    EXPECT_EQ(Log::get().count("Managers: add -1"), 1);
    // 9 + 12 + 12 = 33 frames, or 0.55 s.
    frames(12); // t = 0.55: a finger on it
    EXPECT_TRUE(engine.input().button("Gas"));
    // A pointer and a scripted command run the same onPress calls, so the count goes from 1 to 2.
    EXPECT_EQ(Log::get().count("Managers: add 1"), 2);
    // Closing the panel under the finger lets go of the pedal.
    engine.activeScene()->find("Canvas")->setActive(false);
    // No frame runs in between: switching off the parent releases the button at once and calls
    // onRelease. Without that, the -1 would never balance the +1 and the pedal would stay down.
    EXPECT_FALSE(b->held());
    EXPECT_EQ(Log::get().count("Managers: add -1"), 2);
}

TEST_F(Buttons, InactiveButtonsCannotBeClickedAndPressesBesideThemReachTheWorld) {
    loadOk(kScene);
    engine.activeScene()->find("Canvas/Ok")->setActive(false);
    const glm::vec2 ok = Camera::main(engine)->screenToWorld({80, 90});
    // The same button is tried both ways: by name, which must report that there is none, and by a
    // press at its place, which must go through.
    play("0.1 click Ok\n0.2 pointer-down " + std::to_string(ok.x) + " " + std::to_string(ok.y) + "\n");
    frames(20);
    EXPECT_FALSE(logged("Managers: ok"));
    EXPECT_TRUE(logged("scripted input: no interface button \"Ok\""));
    EXPECT_EQ(Log::get().count("world down"), 1) << "with the button gone, the crate behind it is touched";
}

TEST_F(Buttons, CallsGoToTheTargetElseTheFirstLiveBehaviourOfTheClass) {
    // Managers comes before Other in the scene, so a call without a target goes to Managers, while
    // onPress and onRelease name Other.
    loadOk(kScene);
    auto* ok = engine.activeScene()->find("Canvas/Ok")->get<Button>();
    ok->press();
    // True means let go on the button, which makes it a click; onRelease runs first and onClick
    // after it.
    ok->release(true);
    EXPECT_TRUE(logged("Other: ok down")) << "the target";
    EXPECT_TRUE(logged("Managers: ok")) << "the first of its class";

    engine.activeScene()->find("Managers")->get<UiProbe>()->setEnabled(false);
    // The log is emptied before every round, so that lines from the earlier round cannot satisfy
    // the checks.
    Log::get().clearCaptured();
    ok->press();
    // With Managers disabled, the untargeted onClick moves on to the next live UiProbe, the one on
    // Other.
    ok->release(true);
    EXPECT_TRUE(logged("Other: ok")) << "a disabled behaviour is skipped";

    engine.activeScene()->find("Other")->destroy();
    engine.activeScene()->find("Managers")->destroy();
    // A frame lets the destroyed entities go before the button is used again.
    frames(1);
    Log::get().clearCaptured();
    ok->press();
    ok->release(true);
    // The two messages tell the cases apart: a target that has no live behaviour any more, and a
    // class with none left in the scene. In both the button goes on without a call.
    EXPECT_TRUE(logged("button Canvas/Ok: no live UiProbe on the target to call Hit on"));
    EXPECT_TRUE(logged("button Canvas/Ok: no live UiProbe to call Hit on"));
}

TEST_F(Buttons, BadBindingsNameTheFileTheEntityAndTheField) {
    struct Case {
        std::string binding;
        const char* message;
    };
    // Bindings are checked when the scene is loaded, not at the first click: the form of the name,
    // class, handler, number and type of arguments, target, and unknown keys.
    const Case cases[] = {
        {R"({"call": "Nobody.Hit", "args": ["x"]})", "unknown class \"Nobody\""},
        {R"({"call": "UiProbe.Miss", "args": ["x"]})", "UiProbe has no handler \"Miss\""},
        {R"({"call": "UiProbe.Hit"})", "UiProbe.Hit: takes 1 argument(s)"},
        {R"({"call": "UiProbe.Add", "args": ["one"]})", "UiProbe.Add: argument 1: expected a whole number"},
        {R"({"call": "UiProbeHit", "args": []})", "is not Class.Handler"},
        {R"({"call": "UiProbe.Hit", "args": ["x"], "target": "Cam"})", "target Cam has no UiProbe"},
        {R"({"call": "UiProbe.Hit", "args": ["x"], "target": "Ghost"})", "no entity at path \"Ghost\""},
        {R"({"call": "UiProbe.Hit", "args": ["x"], "when": "now"})", "unknown key \"when\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.binding);
        // Cam exists but carries no UiProbe, and Ghost does not exist, so the two target cases
        // fail for different reasons.
        DataErrors errors = load(R"([{"name": "Cam", "components": [{"type": "Camera"}]},
            {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
              {"name": "Quit", "components": [{"type": "Button", "onRelease": [)" +
                                 c.binding + "]}]}]}]");
        // Exactly one error, so a bad binding must not cause further complaints about the same
        // button.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, "scenes/T.json");
        EXPECT_NE(errors[0].place.find("Canvas/Quit, field Button.onRelease"), std::string::npos)
            << errors[0].place;
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
    }
}

} // namespace
} // namespace tr::test
