// The engine's frame order and lifecycle, proved with a behaviour that records every call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace tr;

namespace {

// Drives the engine one frame at a time with chosen lengths and checks what ran, in what order and
// how often. Each Recorder appends its hooks and routine turns to this shared list as id:what,
// which SetUp clears; make() builds one on a new entity and only() picks out the lines of one id.
// The last tests use no recorder and check poses kept over a new parent and the range of angles.
std::vector<std::string> g_calls;

class Recorder : public Behaviour {
    TR_COMPONENT_TYPE(Recorder)
public:
    explicit Recorder(std::string id) : id(std::move(id)) {}
    std::string id;
    // Read in onStart, which runs in the first frame and not in make(), so a test can still set it
    // in between.
    bool startRoutineAtStart = false;
    float routineWait = 0.f;
    std::function<void(Recorder&)> onPhysics;
    void rec(const std::string& what) { g_calls.push_back(id + ":" + what); }
    void onCreated() override { rec("created"); }
    void onStart() override {
        rec("start");
        if (startRoutineAtStart) startRoutine(Tick());
    }
    void onPhysicsStep() override {
        rec("physics");
        if (onPhysics) onPhysics(*this);
    }
    void onFrame() override { rec("frame"); }
    void onLateFrame() override { rec("late"); }
    void onEnabled() override { rec("enabled"); }
    void onDisabled() override { rec("disabled"); }
    void onDestroyed() override { rec("destroyed"); }
    Routine Tick() {
        for (;;) {
            // A wait of 0 still gives one turn per frame, the first in the frame that started the
            // routine.
            co_await wait(routineWait);
            rec("routine");
        }
    }
};

struct TimingTest : ::testing::Test {
    Engine engine;
    Scene* scene = nullptr;
    void SetUp() override {
        g_calls.clear();
        scene = &engine.newScene("T");
    }
    Recorder* make(const std::string& id, Entity* parent = nullptr) {
        Entity* e = scene->createEntity(id, parent);
        return e->add<Recorder>(id);
    }
    // The colon is part of the match, so asking for "deactivate" does not also pick up "deactivate
    // parent:start"; the id and colon are then cut off.
    std::vector<std::string> only(const std::string& id) const {
        std::vector<std::string> out;
        for (auto& c : g_calls)
            if (c.rfind(id + ":", 0) == 0) out.push_back(c.substr(id.size() + 1));
        return out;
    }
};

} // namespace

TEST_F(TimingTest, FrameRunsPhysicsThenFrameThenRoutinesThenLate) {
    Recorder* a = make("a");
    a->startRoutineAtStart = true;
    engine.frame(0.02f); // one physics step per frame at 50 Hz
    engine.frame(0.02f);
    std::vector<std::string> want = {"created", "enabled", "start", "physics", "frame", "routine",
                                     "late",    "physics", "frame", "routine", "late"};
    EXPECT_EQ(only("a"), want);
}

TEST_F(TimingTest, FramesRunAsManyFixedStepsAsTimeAllowsCappedAtAThirdOfASecond) {
    make("a");
    engine.frame(0.05f); // 2 steps, 0.01 carried
    engine.frame(0.01f); // carried time completes a third
    auto calls = only("a");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "physics"), 3);
    g_calls.clear();
    engine.frame(5.f); // a long stall: at most a third of a second of steps
    calls = only("a");
    // A third of a second holds 16 whole steps of 0.02 s, 0.32 s; a 17th would end at 0.34 s.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "physics"), 16);
}

TEST_F(TimingTest, BehaviourCreatedDuringAStepStartsBeforeItsFirstStep) {
    Recorder* a = make("a");
    bool spawned = false;
    a->onPhysics = [&](Recorder&) {
        // The hook runs again in the second step; without this it would make another b.
        if (spawned) return;
        spawned = true;
        make("b");
    };
    engine.frame(0.04f); // two steps: b is made in the first and must start before the second
    // One physics entry only: b takes no part in the step it was made in.
    std::vector<std::string> want = {"created", "enabled", "start", "physics", "frame", "late"};
    EXPECT_EQ(only("b"), want);
}

TEST_F(TimingTest, TimeScaleZeroHoldsPhysicsAndRoutinesButNotFrames) {
    Recorder* a = make("a");
    a->startRoutineAtStart = true;
    a->routineWait = 0.1f;
    engine.setTimeScale(0.f);
    // 0.6 s of frame time, six times the routine's wait, and still no turn.
    for (int i = 0; i < 30; ++i) engine.frame(0.02f);
    auto calls = only("a");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "physics"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "routine"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "frame"), 30);
    EXPECT_DOUBLE_EQ(engine.time().time, 0.0);
    engine.setTimeScale(1.f);
    // Five frames add up to 0.1 s, the wait once over; time held at scale 0 did not count towards
    // it.
    for (int i = 0; i < 5; ++i) engine.frame(0.02f);
    calls = only("a");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "routine"), 1);
}

TEST_F(TimingTest, RoutinesEndOnDeactivationAndDestroyButNotOnDisable) {
    struct Case {
        const char* what;
        std::function<void(Recorder*)> act;
        bool keepsRunning;
    };
    std::vector<Case> cases = {
        {"disable", [](Recorder* r) { r->setEnabled(false); }, true},
        {"deactivate", [](Recorder* r) { r->entity()->setActive(false); }, false},
        {"deactivate parent", [](Recorder* r) { r->entity()->parent()->setActive(false); }, false},
        {"destroy", [](Recorder* r) { r->entity()->destroy(); }, false},
    };
    for (auto& c : cases) {
        g_calls.clear();
        // Each case has a parent of its own, since one of them deactivates it. Recorders of
        // earlier cases stay in the scene and may go on recording, but under other ids.
        Entity* parent = scene->createEntity(std::string("p-") + c.what);
        Recorder* r = make(c.what, parent);
        r->startRoutineAtStart = true;
        engine.frame(0.02f);
        c.act(r);
        for (int i = 0; i < 3; ++i) engine.frame(0.02f);
        auto calls = only(c.what);
        long routines = std::count(calls.begin(), calls.end(), "routine");
        // One turn in the frame before the act, then one in each of the three after it if the
        // routine lives: 1 + 3 = 4.
        EXPECT_EQ(routines, c.keepsRunning ? 4 : 1) << c.what;
        if (std::string(c.what) == "deactivate") {
            // Coming back does not bring the routine back.
            r->entity()->setActive(true);
            engine.frame(0.02f);
            calls = only(c.what);
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "routine"), 1);
        }
    }
}

TEST_F(TimingTest, DestroyIsDeferredAndRefsGoEmptyAtOnce) {
    Recorder* a = make("a");
    Recorder* child = make("child", a->entity());
    engine.frame(0.02f);
    Ref<Entity> ra(a->entity());
    Ref<Recorder> rc(child);
    // Kept because ra goes empty at the destroy; valid until the frame that frees the entity.
    Entity* raw = a->entity();
    bool sawDuringFrame = false;
    a->onPhysics = [&](Recorder&) {};
    raw->destroy();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rc) << "children go with their parent";
    // Still in the tree (memory kept) until the end of the frame, but not found any more.
    EXPECT_EQ(scene->roots().size(), 1u);
    EXPECT_EQ(scene->find("a"), nullptr);
    sawDuringFrame = !only("a").empty();
    engine.frame(0.02f);
    EXPECT_TRUE(scene->roots().empty());
    EXPECT_TRUE(sawDuringFrame);
    auto calls = only("child");
    EXPECT_EQ(calls.back(), "destroyed");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "frame"), 1) << "no steps after destroy";
}

TEST_F(TimingTest, DelayedDestroyCountsGameTime) {
    Recorder* a = make("a");
    Ref<Entity> ra(a->entity());
    a->entity()->destroy(0.1f);
    // 0.08 s of the 0.1 s delay. The two frames run after the hold bring it to 0.12 s, past the
    // delay even if the sums of 0.02 fall a little short.
    for (int i = 0; i < 4; ++i) engine.frame(0.02f);
    EXPECT_TRUE(ra);
    engine.setTimeScale(0.f);
    for (int i = 0; i < 10; ++i) engine.frame(0.02f);
    EXPECT_TRUE(ra) << "a time scale of 0 holds the delay";
    engine.setTimeScale(1.f);
    engine.frame(0.02f);
    engine.frame(0.02f);
    EXPECT_FALSE(ra);
}

TEST_F(TimingTest, BehaviourOnInactiveEntityIsCreatedWhenItFirstBecomesActive) {
    Entity* e = scene->createEntity("hidden");
    // Turned off before the add, so adding calls no hook and even created waits for the
    // activation.
    e->setActive(false, false);
    e->add<Recorder>("h");
    engine.frame(0.02f);
    EXPECT_TRUE(only("h").empty());
    e->setActive(true);
    engine.frame(0.02f);
    std::vector<std::string> want = {"created", "enabled", "start", "physics", "frame", "late"};
    EXPECT_EQ(only("h"), want);
}

TEST_F(TimingTest, ReparentingKeepsTheWorldPose) {
    Entity* a = scene->createEntity("a");
    a->setPosition({3, 1, 0});
    a->setAngle(90);
    a->setLocalScale({2, 2, 1});
    Entity* b = scene->createEntity("b");
    b->setPosition({4, 1, 0});
    b->setAngle(30);
    // b lies 1 m along x from a. Turned back by a's 90 degrees that is (0, -1), and halved by a's
    // scale (0, -0.5).
    b->setParent(a);
    EXPECT_NEAR(b->position().x, 4, 1e-5);
    EXPECT_NEAR(b->position().y, 1, 1e-5);
    EXPECT_NEAR(b->angle(), 30, 1e-3);
    EXPECT_NEAR(b->localPosition().y, -0.5, 1e-5) << "1 m to the right of a, in a's rotated, scaled frame";
    b->setParent(nullptr);
    EXPECT_NEAR(b->position().x, 4, 1e-5);
    EXPECT_NEAR(b->angle(), 30, 1e-3);
}

TEST(AngleTest, ZAngleRunsFromZeroTo360) {
    EXPECT_FLOAT_EQ(normalizeAngle(-90), 270);
    // Two full turns give 0 and not 360, so the upper end is not part of the range.
    EXPECT_FLOAT_EQ(normalizeAngle(720), 0);
    EXPECT_NEAR(zAngleOf(zRotation(-10)), 350, 1e-3);
}
