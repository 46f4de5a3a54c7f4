// The level select: which buttons are open for the stored progress of their world, what a chosen
// level records before its scene loads, and the developer buttons that open or close a world.
#include <gtest/gtest.h>

#include "game/ads/AdsManager.h"
#include "game/frontend/Level.h"
#include "game/frontend/MenuSelectManager.h"
#include "game/level/GlobalValue.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/AssetLibrary.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "support/TempAssets.h"

using namespace tr;

namespace {

// The entity's name doubles as the scene name, and the lock path must match the place under the
// select panel: world 2, level 3 gives "World2_Level3" and "Select/World2_Level3/Locked".
std::string levelButton(int world, int level) {
    const std::string name = "World" + std::to_string(world) + "_Level" + std::to_string(level);
    return R"({"name": ")" + name + R"(", "components": [{"type": "Button"},
        {"type": "Level", "world": )" +
           std::to_string(world) + R"(, "level": )" + std::to_string(level) + R"(, "Locked": "Select/)" +
           name + R"(/Locked"}], "children": [{"name": "Locked"}]})";
}

// Here the level buttons are written into the scene by hand, one for each world and level, so the
// tests cover their opening and loading apart from the pages that generate buttons.
struct LevelSelectTest : ::testing::Test {
    test::TempDir dir;
    AssetLibrary lib;
    Engine engine;
    void SetUp() override {
        Log::get().setCapture(true);
        // Clears the instance a previous test may have left, before this menu creates its own.
        AdsManager::instance.reset();
        Services::storage().open(dir.path() / "data");
        // World 2 has five levels but the fourth is not built yet.
        dir.write("build.json", R"({"scenes": ["Menu", "World1_Level1", "World1_Level2", "World2_Level1",
            "World2_Level2", "World2_Level3", "World2_Level5", "World3_Level1"], "tags": []})");
        std::string buttons;
        // Two of these buttons have no scene in the build: level 4 of world 2 and level 2 of world
        // 3.
        for (auto [w, l] : {std::pair{1, 1}, {1, 2}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {3, 1}, {3, 2}})
            buttons += (buttons.empty() ? "" : ",") + levelButton(w, l);
        // Just the loading panel is marked inactive. Hiding the select panel at the start is left
        // to the menu manager.
        dir.write("scenes/Menu.json", R"({"entities": [
            {"name": "Manager", "components": [{"type": "MenuSelectManager", "Panel_Start": "Start",
                "Panel_Level_Select": "Select", "Panel_loading": "Loading"}]},
            {"name": "Ads", "components": [{"type": "AdsManager"}]},
            {"name": "Start"}, {"name": "Loading", "active": false},
            {"name": "Select", "children": [)" +
                                          buttons + "]}]}");
        // The same names as in the build list without the menu, so that a chosen level has a scene
        // to load.
        for (const char* s : {"World1_Level1", "World1_Level2", "World2_Level1", "World2_Level2",
                              "World2_Level3", "World2_Level5", "World3_Level1"})
            dir.write(std::string("scenes/") + s + ".json", R"({"entities": [{"name": "Ground"}]})");
        DataErrors errors;
        ASSERT_TRUE(lib.open(dir.str(), errors));
        engine.setAssets(&lib);
    }
    void TearDown() override { Log::get().setCapture(false); }
    // Progress must be in storage before this call.
    void openMenu() {
        std::string err;
        ASSERT_TRUE(engine.loadSceneNow("Menu", &err)) << err;
        engine.frame(0.02f);
        MenuSelectManager::instance->OnClick_Play(); // the level buttons read the progress when first shown
        engine.frame(0.02f);
    }
    // Finds shown entities only, so the result is null until the select panel has been opened.
    Entity* button(const std::string& name) { return engine.activeScene()->find("Select/" + name); }
    /// After a developer button: the menu reloads and the player opens the level select again.
    void replay() {
        // Two frames pass before the click, so that the instance used is the reloaded menu's and
        // not the one that asked for the reload.
        engine.frame(0.02f);
        engine.frame(0.02f);
        MenuSelectManager::instance->OnClick_Play();
        engine.frame(0.02f);
    }
    // Reads the state from the lock mark and checks that the button agrees. A button that is not
    // shown counts as a failure and is reported as closed.
    bool open(const std::string& name) {
        Entity* b = button(name);
        if (!b) {
            ADD_FAILURE() << name << " is not shown";
            return false;
        }
        const bool unlocked = !b->find("Locked")->activeSelf();
        EXPECT_EQ(unlocked, b->get<Button>()->interactable)
            << name << ": the lock mark and the button disagree";
        return unlocked;
    }
};

} // namespace

TEST_F(LevelSelectTest, ButtonsOpenUpToTheStoredProgressOfTheirOwnWorld) {
    // Progress 4 in world 2 would open levels 1 to 4, but 4 has no scene, so three are left open.
    // Level 5 has a scene but is past the progress.
    Services::storage().set(Level::progressKey(2), 4);
    openMenu();
    struct Case {
        const char* name;
        bool open;
    };
    // "World1_Level2" has a scene, so progress alone keeps it closed, while "World3_Level2" lacks
    // both.
    const Case cases[] = {
        {"World1_Level1", true},  {"World1_Level2", false}, // nothing stored for world 1: level 1 only
        {"World2_Level1", true},  {"World2_Level2", true},  {"World2_Level3", true},
        {"World2_Level4", false}, // reached, but there is no such scene in the build
        {"World2_Level5", false}, {"World3_Level1", true},  {"World3_Level2", false},
    };
    for (const Case& c : cases) EXPECT_EQ(open(c.name), c.open) << c.name;
}

TEST_F(LevelSelectTest, ChoosingALevelRecordsItShowsLoadingAndLoadsTheSceneOfTheButtonsName) {
    Services::storage().set(Level::progressKey(2), 3);
    openMenu();
    EXPECT_FALSE(engine.activeScene()->find("Start")) << "play hid the start panel";
    // Calls the handler directly. The recorded numbers and the loading panel are checked before
    // the next frame, because they must be in place before the scene changes.
    button("World2_Level3")->get<Level>()->OnClick_Loadlevel();
    EXPECT_EQ(GlobalValue::levelPlaying, 3);
    EXPECT_EQ(GlobalValue::worldPlaying, 2);
    EXPECT_TRUE(engine.activeScene()->find("Loading"));
    // The scene itself changes in this frame, not within the click.
    engine.frame(0.02f);
    EXPECT_EQ(engine.activeScene()->name(), "World2_Level3");
}

TEST_F(LevelSelectTest, DeveloperButtonsOpenOrCloseOneWorldAndReloadTheMenu) {
    Services::storage().set(Level::progressKey(2), 3);
    openMenu();
    MenuSelectManager::instance->OnClick_Unlock_Level(1);
    // Unlocking stores 15, the highest level a world can have, however many of its levels are
    // built.
    EXPECT_EQ(Services::storage().get(Level::progressKey(1)), 15);
    replay();
    EXPECT_TRUE(open("World1_Level2"));
    EXPECT_TRUE(open("World2_Level3")) << "other worlds keep their progress";

    MenuSelectManager::instance->OnClick_Lock_Level(2);
    // Locking stores 1 and not 0, so the first level stays open.
    EXPECT_EQ(Services::storage().get(Level::progressKey(2)), 1);
    replay();
    EXPECT_TRUE(open("World2_Level1"));
    EXPECT_FALSE(open("World2_Level2"));
    // World 1 is still unlocked from the first half: closing one world leaves the others alone.
    EXPECT_TRUE(open("World1_Level2"));
}

TEST_F(LevelSelectTest, TheMenuOpensOnTheStartPanelAndAsksForAnAdHalfASecondLater) {
    std::string err;
    // Loaded directly and not through openMenu(), which would press play and leave the start
    // panel.
    ASSERT_TRUE(engine.loadSceneNow("Menu", &err)) << err;
    engine.frame(0.02f);
    EXPECT_TRUE(engine.activeScene()->find("Start"));
    // The scene file does not mark this panel inactive, so its absence shows that the menu hid it.
    EXPECT_FALSE(engine.activeScene()->find("Select"));
    for (int i = 0; i < 24; ++i) engine.frame(0.02f); // 0.48 s after the menu started
    // The log line stands for the request: it must be missing at 0.48 s.
    EXPECT_FALSE(Log::get().contains("lastTime_Popup = 0"));
    // Two more frames bring the time to 0.52 s, so rounding at exactly half a second does not
    // matter.
    engine.frame(0.02f);
    engine.frame(0.02f);
    EXPECT_TRUE(Log::get().contains("lastTime_Popup = 0")) << "the menu's interstitial request";
}
