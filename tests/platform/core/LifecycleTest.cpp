// The lifecycle table: every transition a behaviour can take, the hooks it sees on the way, and
// the check that a running behaviour is live.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace tr;
using State = Lifecycle::State;

namespace {

// Walks behaviours through tables of steps and compares, after each step, the state reached and
// the hooks called since the step before. Life notes its hooks in calls, the fixture's b points at
// the behaviour under test, and take() empties the list so that each step is judged alone. A
// second test clears the enabled flag with no hook, so that the Running state and the flag
// disagree, and checks that the next frame notices.
class Life : public Behaviour {
    TR_COMPONENT_TYPE(Life)
public:
    std::vector<std::string> calls;
    void onCreated() override { calls.push_back("created"); }
    void onStart() override { calls.push_back("start"); }
    void onFrame() override { calls.push_back("frame"); }
    void onEnabled() override { calls.push_back("enabled"); }
    void onDisabled() override { calls.push_back("disabled"); }
    void onDestroyed() override { calls.push_back("destroyed"); }
    /// Changes the flag without telling anyone: what a missed report would look like.
    void disableBehindTheEnginesBack() { enabled_ = false; }
};

using Calls = std::vector<std::string>;

struct LifecycleTest : ::testing::Test {
    Engine engine;
    Scene* scene = nullptr;
    Entity* e = nullptr;
    Life* b = nullptr;
    void SetUp() override {
        scene = &engine.newScene("L");
        e = scene->createEntity("e");
    }
    /// The calls since the last look.
    Calls take() {
        // Reads through b, so b must be set first and its memory must still be there: after a
        // destroy this works only until the frame that frees it.
        Calls out = b->calls;
        b->calls.clear();
        return out;
    }
};

TEST_F(LifecycleTest, EveryTransitionOfTheTable) {
    struct Step {
        const char* what;
        std::function<void(LifecycleTest&)> act;
        // The exact hooks in order, since the previous step; in a first step this includes those
        // called while the component was added.
        Calls hooks;
        State after;
    };
    auto frame = [](LifecycleTest& t) { t.engine.frame(0.02f); };
    // The flag is copied into the returned lambda, which is called long after enable() itself has
    // returned.
    auto enable = [](bool on) { return [on](LifecycleTest& t) { t.b->setEnabled(on); }; };
    auto activate = [](bool on) { return [on](LifecycleTest& t) { t.e->setActive(on); }; };
    struct Case {
        const char* what;
        bool startActive;
        bool startEnabled;
        std::vector<Step> steps;
    };
    // Enabled means live but not started yet, Running means started. A disable before the start
    // therefore leads back to Created, one after it to Disabled, and enabling again gives Enabled
    // with a start still to come or Running with none.
    const std::vector<Case> cases = {
        {"created live, started at the next stage",
         true,
         true,
         {{"attach", [](LifecycleTest&) {}, {"created", "enabled"}, State::Enabled},
          {"frame", frame, {"start", "frame"}, State::Running}}},
        {"created disabled waits for its enable",
         true,
         false,
         {{"attach", [](LifecycleTest&) {}, {"created"}, State::Created},
          {"frame", frame, {}, State::Created},
          {"enable", enable(true), {"enabled"}, State::Enabled},
          {"frame", frame, {"start", "frame"}, State::Running}}},
        {"disabled before its start does not start",
         true,
         true,
         {{"attach", [](LifecycleTest&) {}, {"created", "enabled"}, State::Enabled},
          {"disable", enable(false), {"disabled"}, State::Created},
          {"frame", frame, {}, State::Created},
          {"enable", enable(true), {"enabled"}, State::Enabled},
          {"frame", frame, {"start", "frame"}, State::Running}}},
        {"disable and enable after the start: no second start",
         true,
         true,
         {{"frame", frame, {"created", "enabled", "start", "frame"}, State::Running},
          {"disable", enable(false), {"disabled"}, State::Disabled},
          {"frame", frame, {}, State::Disabled},
          {"enable", enable(true), {"enabled"}, State::Running},
          {"frame", frame, {"frame"}, State::Running}}},
        {"deactivating the entity is like disabling",
         true,
         true,
         {{"frame", frame, {"created", "enabled", "start", "frame"}, State::Running},
          {"deactivate", activate(false), {"disabled"}, State::Disabled},
          {"enable while inactive", enable(true), {}, State::Disabled},
          {"activate", activate(true), {"enabled"}, State::Running}}},
        {"on an inactive entity nothing happens until it is active",
         false,
         true,
         {{"attach", [](LifecycleTest&) {}, {}, State::Attached},
          {"frame", frame, {}, State::Attached},
          {"activate", activate(true), {"created", "enabled"}, State::Enabled}}},
        {"destroyed while running",
         true,
         true,
         {{"frame", frame, {"created", "enabled", "start", "frame"}, State::Running},
          {"destroy",
           [](LifecycleTest& t) { t.e->destroy(); },
           {"disabled", "destroyed"},
           State::Destroyed}}},
        {"destroyed while disabled",
         true,
         true,
         {{"frame", frame, {"created", "enabled", "start", "frame"}, State::Running},
          {"disable", enable(false), {"disabled"}, State::Disabled},
          {"destroy",
           [](LifecycleTest& t) { t.b->entity()->removeComponent(t.b); },
           {"destroyed"},
           State::Destroyed}}},
        {"destroyed before it was ever created: no hooks",
         false,
         true,
         {{"destroy", [](LifecycleTest& t) { t.e->destroy(); }, {}, State::Destroyed}}},
    };
    for (const Case& c : cases) {
        e = scene->createEntity(c.what);
        // Set before the component is added: with startActive false the add must then call no hook
        // and leave the behaviour Attached.
        e->setActive(c.startActive, false);
        auto made = std::make_unique<Life>();
        // The flag is set while the behaviour has no entity yet, so a case that starts disabled
        // sees created alone, with neither enabled nor disabled.
        made->setEnabled(c.startEnabled);
        b = static_cast<Life*>(e->addComponent(std::move(made)));
        // The entity owns the behaviour now; alive goes empty as soon as it is destroyed, while
        // the raw b can still be read for its last state and hooks.
        Ref<Life> alive(b);
        for (const Step& s : c.steps) {
            s.act(*this);
            if (s.after == State::Destroyed) {
                EXPECT_FALSE(alive) << c.what << " / " << s.what;
                EXPECT_EQ(b->lifeState(), State::Destroyed) << c.what << " / " << s.what;
            } else {
                EXPECT_EQ(b->lifeState(), s.after) << c.what << " / " << s.what;
            }
            EXPECT_EQ(take(), s.hooks) << c.what << " / " << s.what;
        }
        if (alive) e->destroy();
        // Finishes the put-off destroy; b and e may point at freed memory from here until the next
        // case sets them.
        engine.frame(0.02f);
    }
}

TEST_F(LifecycleTest, ARunningBehaviourThatIsNotLiveIsAnEngineMistakeAndIsNotStepped) {
    b = e->add<Life>();
    engine.frame(0.02f);
    ASSERT_EQ(b->lifeState(), State::Running);
    b->disableBehindTheEnginesBack();
#if !defined(NDEBUG) || defined(TRAPRIDE_CHECKED)
    EXPECT_DEATH(engine.frame(0.02f), "engine check failed at .*Lifecycle.cpp");
#else
    auto sink = Log::get().setSink([](Log::Level, const std::string&) {});
    // Drops the hooks of the first, good frame, so that the list below holds only what the bad
    // frame called.
    take();
    const unsigned long before = verifyFailures();
    engine.frame(0.02f);
    EXPECT_TRUE(take().empty()) << "skipped safely";
    // At least one, since the number of stages in the frame that report the mistake is not fixed
    // here.
    EXPECT_GE(verifyFailures(), before + 1);
    Log::get().setSink(sink);
#endif
}

} // namespace
