// The scene navigator: restarting, loading by name while paused, and moving on to the next level
// with the level number kept true to the scene that loads.
#include <gtest/gtest.h>

#include "game/level/LevelFixture.h"

using namespace tr;
using tr::test::LevelTest;

namespace {
struct GoToSceneTest : LevelTest {
    std::string active() const { return engine.activeScene()->name(); }
    void next() {
        GoToScene::instance->OnClick_NextScene();
        run(0.04);
    }
};
} // namespace

TEST_F(GoToSceneTest, LevelNamesCarryTheirWorldAndLevel) {
    struct Case {
        const char* name;
        bool level;
        int world, number;
    };
    const Case cases[] = {
        {"World2_Level3", true, 2, 3},  {"World12_Level15", true, 12, 15}, {"World2_Level", false, 0, 0},
        {"World0_Level1", false, 0, 0}, {"World2_Level3b", false, 0, 0},   {"world2_level3", false, 0, 0},
        {"Menu", false, 0, 0},          {"World_Level1", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int w = 0, l = 0;
        EXPECT_EQ(GoToScene::levelOfScene(c.name, w, l), c.level);
        if (c.level) {
            EXPECT_EQ(w, c.world);
            EXPECT_EQ(l, c.number);
        }
    }
}

TEST_F(GoToSceneTest, WinningTheLevelReachedByNextUnlocksTheOneAfterIt) {
    Services::storage().set("World2HighestLevel", 3);
    gm().Victory();
    ASSERT_EQ(stored("World2HighestLevel"), 4);
    run(1.0);
    next();
    ASSERT_EQ(active(), "World2_Level4");
    EXPECT_EQ(GlobalValue::worldPlaying, 2);
    EXPECT_EQ(GlobalValue::levelPlaying, 4);
    gm().Victory();
    EXPECT_EQ(stored("World2HighestLevel"), 5);
}

TEST_F(GoToSceneTest, NextLeavesAWorldForTheMenuAndOtherScenesGoByBuildOrder) {
    struct Case {
        const char* from;
        const char* to;
        int world, level; // the global values afterwards
    };
    const Case cases[] = {
        {"World2_Level4", "Menu", 2, 4},    // the next scene is a level of another world; the
                                            // numbers stay those of the level left
        {"Sandbox", "World2_Level3", 2, 3}, // not a level: build order, taking the level's numbers
        {"Menu", "Menu", 1, 1},             // past the end of the build: back to the menu
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        GlobalValue::worldPlaying = 1;
        GlobalValue::levelPlaying = 1;
        load(c.from);
        if (!GoToScene::instance || GoToScene::instance->scene() != engine.activeScene()) {
            // The menu of these tests has no navigator of its own.
            Entity* nav = engine.activeScene()->createEntity("Nav");
            nav->add<GoToScene>();
            engine.createBehaviours(nav);
        }
        next();
        EXPECT_EQ(active(), c.to);
        EXPECT_EQ(GlobalValue::worldPlaying, c.world);
        EXPECT_EQ(GlobalValue::levelPlaying, c.level);
    }
}

TEST_F(GoToSceneTest, SceneLoadsFromAPausedLevelRunAfterTheButtonSound) {
    menu().OnClick_Show_Hide_Panel_Pause(true);
    Ref<GameManager> first = GameManager::instance;
    GoToScene::instance->OnClick_ResetScene();
    EXPECT_EQ(engine.timeScale(), 1.f);
    EXPECT_EQ(played("button"), 2);
    run(0.24);
    EXPECT_TRUE(first) << "the sound plays out first";
    run(0.12);
    EXPECT_FALSE(first);
    EXPECT_EQ(active(), "World2_Level3");
    EXPECT_FALSE(gm().isGameOver);

    menu().OnClick_Show_Hide_Panel_Pause(true);
    GoToScene::instance->loadTheScene("Menu");
    run(0.36);
    EXPECT_EQ(active(), "Menu");
    EXPECT_EQ(engine.timeScale(), 1.f);
}
