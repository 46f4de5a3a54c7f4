// Scene loading: created-before-start across a whole scene, scene changes dropping routines, the
// held background load, entities kept across scenes.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/Registry.h"
#include "support/TempAssets.h"
#include "support/TestTypes.h"

using namespace tr;

namespace {

// Builds a small game of two scenes in a temporary folder and loads, swaps and reloads them
// through the engine. The engine makes the probes itself from the JSON, so they report into this
// shared list rather than to the test. Each notes its creation, its start and, from a routine half
// a second later, a last line; which of these appear tells whose behaviours and routines outlived
// a change. SetUp empties the list for every test.
std::vector<std::string> g_seen;

class SceneProbe : public Behaviour {
    TR_COMPONENT_TYPE(SceneProbe)
public:
    static void describe(TypeBuilder<SceneProbe>& t) {
        t.field("label", &SceneProbe::label).field("other", &SceneProbe::other);
    }
    std::string label;
    Ref<Entity> other;
    void onCreated() override { g_seen.push_back("created " + label); }
    void onStart() override {
        g_seen.push_back("start " + label + (other ? " sees " + other->name() : ""));
        startRoutine(Later());
    }
    Routine Later() {
        co_await wait(0.5f);
        g_seen.push_back("later " + label);
    }
};

struct SceneChangeTest : ::testing::Test {
    test::TempDir dir;
    AssetLibrary lib;
    // Declared after lib, so it is destroyed first and the library it points to outlives it.
    Engine engine;
    void SetUp() override {
        // The scenes name this type, so it is registered before they are opened or loaded.
        test::useTestType<SceneProbe>("SceneProbe");
        g_seen.clear();
        dir.write("build.json", R"({"scenes": ["One", "Two"], "tags": []})");
        // B/C is a path to an entity further down the file, so the reference can be filled in only
        // once B and C exist.
        dir.write("scenes/One.json", R"({"entities": [
            {"name": "A", "components": [{"type": "SceneProbe", "label": "a", "other": "B/C"}]},
            {"name": "B", "children": [{"name": "C", "components": [{"type": "SceneProbe", "label": "c"}]}]}
        ]})");
        dir.write("scenes/Two.json", R"({"entities": [
            {"name": "D", "components": [{"type": "SceneProbe", "label": "d"}]}
        ]})");
        DataErrors errors;
        ASSERT_TRUE(lib.open(dir.str(), errors));
        engine.setAssets(&lib);
    }
};

} // namespace

TEST_F(SceneChangeTest, EveryBehaviourOfASceneIsCreatedBeforeAnyStarts) {
    std::string err;
    ASSERT_TRUE(engine.loadSceneNow("One", &err)) << err;
    engine.frame(0.02f);
    ASSERT_GE(g_seen.size(), 4u);
    EXPECT_EQ(g_seen[0], "created a");
    EXPECT_EQ(g_seen[1], "created c");
    EXPECT_EQ(g_seen[2], "start a sees C");
    EXPECT_EQ(g_seen[3], "start c");
}

TEST_F(SceneChangeTest, ASceneChangeDropsTheOldScenesRoutinesAndHappensAtTheEndOfTheFrame) {
    ASSERT_TRUE(engine.loadSceneNow("One"));
    engine.frame(0.02f);
    ASSERT_TRUE(engine.loadScene("Two"));
    EXPECT_EQ(engine.activeScene()->name(), "One") << "not before the end of the frame";
    engine.frame(0.02f);
    EXPECT_EQ(engine.activeScene()->name(), "Two");
    // 0.8 s of game time, past the 0.5 s wait: a routine of A still alive would have written its
    // line by now.
    for (int i = 0; i < 40; ++i) engine.frame(0.02f);
    EXPECT_EQ(std::count(g_seen.begin(), g_seen.end(), "later a"), 0);
    EXPECT_EQ(std::count(g_seen.begin(), g_seen.end(), "later d"), 1);
    EXPECT_FALSE(engine.loadScene("Nowhere"));
}

TEST_F(SceneChangeTest, BackgroundLoadHoldsItsSwitchOverUntilReleased) {
    ASSERT_TRUE(engine.loadSceneNow("One"));
    auto load = engine.loadSceneAsync("Two");
    ASSERT_TRUE(load);
    // While this is false the load stops at 0.9 and One stays active, however many frames run; the
    // frame after it is set true switches over.
    load->allowSceneActivation = false;
    for (int i = 0; i < 20; ++i) engine.frame(0.02f);
    EXPECT_EQ(engine.activeScene()->name(), "One");
    EXPECT_NEAR(load->progress(), 0.9f, 1e-6);
    EXPECT_FALSE(load->isDone());
    load->allowSceneActivation = true;
    engine.frame(0.02f);
    EXPECT_EQ(engine.activeScene()->name(), "Two");
    EXPECT_TRUE(load->isDone());
}

TEST_F(SceneChangeTest, KeptEntitiesAndTheirRoutinesSurviveSceneChanges) {
    ASSERT_TRUE(engine.loadSceneNow("One"));
    Entity* a = engine.activeScene()->find("A");
    engine.keepAcrossScenes(a);
    Ref<Entity> ra(a);
    engine.frame(0.02f);
    // Scene 1 is Two, counting from 0 in the list of build.json.
    engine.loadScene(1);
    for (int i = 0; i < 30; ++i) engine.frame(0.02f);
    ASSERT_TRUE(ra);
    EXPECT_EQ(engine.find("A"), a);
    EXPECT_EQ(std::count(g_seen.begin(), g_seen.end(), "later a"), 1);
    EXPECT_EQ(std::count(g_seen.begin(), g_seen.end(), "later c"), 0);
}

TEST_F(SceneChangeTest, ReloadBuildsTheSceneAfresh) {
    ASSERT_TRUE(engine.loadSceneNow("One"));
    Ref<Entity> old(engine.activeScene()->find("A"));
    engine.reloadScene();
    engine.frame(0.02f);
    EXPECT_FALSE(old);
    EXPECT_NE(engine.activeScene()->find("A"), nullptr);
    // One from the load and one from the reload; a single frame is enough for both.
    EXPECT_EQ(std::count(g_seen.begin(), g_seen.end(), "created a"), 2);
}
