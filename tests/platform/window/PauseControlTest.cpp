// The pause the engine asks the game's menu for: Escape toggles it, losing the window's focus only
// ever pauses, and a scene without a menu manager is left alone.
#include "platform/window/PauseControl.h"
#include "platform/render/SceneRender.h"
#include "platform/window/HotKeys.h"
#include "support/TestTypes.h"

namespace tr::test {
namespace {

/// Stands in for the game's menu manager: shows or hides "the pause panel" by the time scale.
class PauseProbe : public Behaviour {
    TR_COMPONENT_TYPE(PauseProbe)
public:
    // PauseControl is given its target as text, so the method can be called only under the name
    // registered here.
    static void describe(TypeBuilder<PauseProbe>& t) { t.handler("ShowPause", &PauseProbe::ShowPause); }
    // The log lines are what shown() and hidden() count, and the time scale is the paused state
    // the tests read back.
    void ShowPause(bool show) {
        Log::get().info(show ? "pause shown" : "pause hidden");
        engineRef().setTimeScale(show ? 0.f : 1.f);
    }
};

struct Pause : SceneRender {
    HotKeys keys{nullptr, nullptr};
    std::string savedClass, savedHandler;
    void SetUp() override {
        useTestType<PauseProbe>("PauseProbe");
        SceneRender::SetUp();
        // The target is static and outlives the test, so the previous one is kept for TearDown to
        // put back.
        savedClass = PauseControl::targetClass();
        savedHandler = PauseControl::targetHandler();
        PauseControl::setTarget("PauseProbe", "ShowPause");
    }
    void TearDown() override {
        // The engine was given the address of a member that is destroyed before the base class, so
        // it has to let go of it first.
        engine.removeSystem(&keys);
        PauseControl::setTarget(savedClass, savedHandler);
        SceneRender::TearDown();
    }
    int shown() const { return Log::get().count("pause shown"); }
    int hidden() const { return Log::get().count("pause hidden"); }
};

TEST_F(Pause, EscapeShowsThePausePanelWhileRunningAndHidesItWhilePaused) {
    loadOk(R"([{"name": "Menu", "components": [{"type": "PauseProbe"}]}])");
    play("0.1 key-down Escape\n0.15 key-up Escape\n0.3 key-down Escape\n0.35 key-up Escape\n");
    engine.addSystem(&keys);
    // Twelve frames at 60 a second are 0.2 s: past the press at 0.1 but before the one at 0.3,
    // which has to arrive while the time scale is 0.
    frames(12);
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(engine.timeScale(), 0.f);
    frames(12);
    EXPECT_EQ(hidden(), 1);
    EXPECT_EQ(shown(), 1) << "holding the key does not repeat it";
    EXPECT_EQ(engine.timeScale(), 1.f);
}

TEST_F(Pause, LosingFocusOnlyEverPauses) {
    loadOk(R"([{"name": "Menu", "components": [{"type": "PauseProbe"}]}])");
    EXPECT_TRUE(PauseControl::pause(engine));
    // The second call returns false and must not reach the handler, or it would add a log line.
    EXPECT_FALSE(PauseControl::pause(engine)) << "already paused";
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(hidden(), 0);
}

TEST_F(Pause, ASceneWithoutAManagerIsLeftAlone) {
    // A disabled component counts as no manager: toggle returns false and the handler isn't run.
    loadOk(R"([{"name": "Menu", "components": [{"type": "PauseProbe", "enabled": false}]}])");
    EXPECT_FALSE(PauseControl::toggle(engine));
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(engine.timeScale(), 1.f);
    PauseControl::setTarget("PauseProbe", "Missing");
    // With the probe enabled, the unknown handler name is the one reason left to refuse, and that
    // one is logged.
    engine.activeScene()->find("Menu")->get<PauseProbe>()->setEnabled(true);
    EXPECT_FALSE(PauseControl::toggle(engine));
    EXPECT_TRUE(logged("cannot pause: PauseProbe has no handler \"Missing\""));
}

} // namespace
} // namespace tr::test
