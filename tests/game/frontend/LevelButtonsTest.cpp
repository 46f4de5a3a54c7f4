// A world's page of the level select makes one button per level of that world in the build: named
// after the level scene, numbered, locked by the stored progress, laid out to fit the page.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/ads/AdsManager.h"
#include "game/frontend/Level.h"
#include "game/frontend/LevelButtons.h"
#include "game/frontend/MenuSelectManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/AssetLibrary.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "support/TempAssets.h"

using namespace tr;

TEST(LevelButtonsLayout, EveryCountUpToFifteenFitsThePageWithoutOverlap) {
    // Positions are measured from the centre of the page, so the limits are 550 to either side and
    // 165 up and down.
    const glm::vec2 area{1100.f, 330.f};
    for (int n = 1; n <= LevelButtons::kMaxLevels; ++n) {
        auto slots = LevelButtons::layout(n, area, 200.f);
        ASSERT_EQ(int(slots.size()), n);
        // Five buttons to a row, rounded up: 5 buttons need one row, 6 need two, and 11 to 15 need
        // three.
        const int rows = (n + 4) / 5;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const auto& s = slots[i];
            EXPECT_LE(s.size, 200.f);
            // Three rows in a height of 330 leave 110 for each, so the lower limit can be met even
            // by the fullest page.
            EXPECT_GE(s.size, 80.f) << n << " buttons: still large enough for a thumb";
            // A slot's position is its centre, so half the size is added to get the outer edge.
            // The 0.01 absorbs rounding.
            EXPECT_LE(std::abs(s.position.x) + s.size / 2, area.x / 2 + 0.01f) << n << " buttons, #" << i;
            EXPECT_LE(std::abs(s.position.y) + s.size / 2, area.y / 2 + 0.01f) << n << " buttons, #" << i;
            // Compares with the earlier slots only, which covers each pair once. Two squares are
            // apart as soon as their centres differ by a full size along one axis; touching edges
            // are allowed.
            for (std::size_t j = 0; j < i; ++j) {
                const glm::vec2 d = glm::abs(s.position - slots[j].position);
                EXPECT_TRUE(d.x >= s.size || d.y >= s.size) << n << " buttons: #" << i << " overlaps #" << j;
            }
        }
        // Counts the rows by the drops in y between neighbours. This works because the slots come
        // row by row from the top down.
        int rowsSeen = 1;
        for (std::size_t i = 1; i < slots.size(); ++i)
            if (slots[i].position.y < slots[i - 1].position.y) ++rowsSeen;
        EXPECT_EQ(rowsSeen, rows) << n << " buttons";
        // With a single row both heights are equal, and the added 0.01 lets that pass.
        EXPECT_GT(slots.front().position.y + 0.01f, slots.back().position.y) << "the first row on top";
    }
    // A world without levels gets no slots at all.
    EXPECT_TRUE(LevelButtons::layout(0, area, 200.f).empty());
}

TEST(LevelButtonsBuild, OnlyTheWorldsLevelsInRisingOrder) {
    // The traps for world 1: level 2 is listed twice and must come out once, level 16 is past the
    // limit of fifteen, "World1_Level" has no number, and "World11_Level3" must not be taken for
    // world 1. Levels 1, 2 and 15 remain, sorted although the list is not.
    const std::vector<std::string> build{"Boot",           "Menu",           "World1_Level2", "World2_Level1",
                                         "World1_Level1",  "World1_Level16", "World1_Level2", "World1_Level",
                                         "World11_Level3", "Sandbox",        "World1_Level15"};
    EXPECT_EQ(LevelButtons::levelsInBuild(build, 1), (std::vector<int>{1, 2, 15}));
    EXPECT_EQ(LevelButtons::levelsInBuild(build, 2), (std::vector<int>{1}));
    EXPECT_EQ(LevelButtons::levelsInBuild(build, 11), (std::vector<int>{3}));
    EXPECT_TRUE(LevelButtons::levelsInBuild(build, 3).empty());
}

namespace {

// Returns the whole file as one string. A file that cannot be opened gives an empty string, not an
// error.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Builds a small menu on disk with two world pages and opens it as a real asset library. Tests
// store their progress first, then call openMenu(), then look up the generated buttons by path.
struct LevelButtonsTest : ::testing::Test {
    test::TempDir dir;
    AssetLibrary lib;
    Engine engine;
    void SetUp() override {
        Log::get().setCapture(true);
        // The instance outlives a single test, so it is cleared before this test's menu brings its
        // own.
        AdsManager::instance.reset();
        Services::storage().open(dir.path() / "data");
        // World 1 has levels 1, 2 and 4 built (3 is not there yet); world 2 none.
        dir.write("build.json", R"({"scenes": ["Menu", "World1_Level1", "World1_Level2", "World1_Level4",
            "Sandbox"], "tags": []})");
        // The shipped button template, so that what the menu really draws is what is tested.
        dir.write("templates/Menu/LevelButton.json",
                  readFile(std::string(TRAPRIDE_ASSETS_DIR) + "/templates/Menu/LevelButton.json"));
        // Writes the page of one world. Its name, the world number and the path of its "Soon"
        // child all come from w, so page(2) points to "Select/World2/Soon".
        auto page = [](int w) {
            return R"({"name": "World)" + std::to_string(w) +
                   R"(", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                {"type": "LevelButtons", "world": )" +
                   std::to_string(w) + R"(, "buttonTemplate": "Menu/LevelButton", "buttonColor": "#ff0000",
                 "Empty": "Select/World)" +
                   std::to_string(w) + R"(/Soon"}], "children": [{"name": "Soon"}]})";
        };
        // The pages are children of the select panel, which is why the button paths in the tests
        // begin with "Select/World1" or "Select/World2".
        dir.write("scenes/Menu.json", R"({"entities": [
            {"name": "Manager", "components": [{"type": "MenuSelectManager", "Panel_Start": "Start",
                "Panel_Level_Select": "Select", "Panel_loading": "Loading"}]},
            {"name": "Ads", "components": [{"type": "AdsManager"}]},
            {"name": "Start"}, {"name": "Loading", "active": false},
            {"name": "Select", "components": [{"type": "UiRect"}], "children": [)" +
                                          page(1) + "," + page(2) + "]}]}");
        for (const char* s : {"World1_Level1", "World1_Level2", "World1_Level4", "Sandbox"})
            dir.write(std::string("scenes/") + s + ".json", R"({"entities": [{"name": "Ground"}]})");
        DataErrors errors;
        ASSERT_TRUE(lib.open(dir.str(), errors));
        // The level scenes are stubs; the menu and the button template must be clean.
        for (const DataError& e : lib.checkAll()) EXPECT_EQ(e.file.rfind("scenes/World", 0), 0u) << e.text();
        engine.setAssets(&lib);
    }
    void TearDown() override { Log::get().setCapture(false); }
    // The first frame starts the menu, the click shows the select panel, and the second frame lets
    // the pages make their buttons. Progress stored after this call comes too late for them.
    void openMenu() {
        std::string err;
        ASSERT_TRUE(engine.loadSceneNow("Menu", &err)) << err;
        engine.frame(0.02f);
        MenuSelectManager::instance->OnClick_Play();
        engine.frame(0.02f);
    }
    Scene& menu() { return *engine.activeScene(); }
    /// The entity at a path, shown or hidden.
    Entity* at(const std::string& path) {
        // The second argument includes hidden entities, which is needed for the lock and "Soon"
        // marks because they may be switched off.
        Entity* e = menu().find(path, true);
        if (!e) ADD_FAILURE() << "no entity at " << path;
        return e;
    }
};

} // namespace

TEST_F(LevelButtonsTest, OneButtonPerBuiltLevelNamedNumberedAndLockedByProgress) {
    // Progress 2 opens levels 1 and 2. Level 4 is the third button, so it would be wrongly
    // numbered if buttons were counted by position.
    Services::storage().set(Level::progressKey(1), 2);
    openMenu();
    struct Case {
        int level;
        bool open;
    };
    const Case cases[] = {{1, true}, {2, true}, {4, false}};
    for (const Case& c : cases) {
        const std::string n = std::to_string(c.level);
        const std::string name = "World1_Level" + n;
        // Searched without the hidden ones, so the button must be both there and visible.
        Entity* button = menu().find("Select/World1/Slot" + n + "/" + name);
        ASSERT_TRUE(button) << name << " has no button";
        Level* lv = button->get<Level>();
        ASSERT_TRUE(lv);
        EXPECT_EQ(lv->world, 1);
        EXPECT_EQ(lv->level, c.level);
        EXPECT_EQ(lv->levelName, name);
        EXPECT_EQ(button->find("Number")->get<UiText>()->text, n);
        // The caption is filled in even for an open level, whose lock mark is hidden.
        EXPECT_EQ(at("Select/World1/Slot" + n + "/Locked/Caption")->get<UiText>()->text, "Level " + n);
        // The button and its lock mark must always be opposites: one can be pressed exactly when
        // the other is off.
        EXPECT_EQ(button->get<Button>()->interactable, c.open) << name;
        EXPECT_EQ(at("Select/World1/Slot" + n + "/Locked")->activeSelf(), !c.open) << name;
        EXPECT_EQ(button->get<UiImage>()->color, Color::fromBytes(255, 0, 0)) << "the world's colour";
    }
    // Hidden entities are searched too, so a slot that was made and then switched off would also
    // fail here.
    EXPECT_FALSE(menu().find("Select/World1/Slot3", true)) << "level 3 is not in the build";
    EXPECT_FALSE(at("Select/World1/Soon")->activeSelf());
    EXPECT_TRUE(at("Select/World2/Soon")->activeSelf()) << "an empty world says so";
    // The one child is the "Soon" mark from the scene file.
    EXPECT_EQ(at("Select/World2")->children().size(), 1u) << "no buttons for world 2";

    // The three buttons sit in one row, left to right in level order, scaled from the template.
    float lastX = -1e9f;
    // Level 3 leaves no gap in the row: the slots follow the levels that exist.
    for (int l : {1, 2, 4}) {
        Entity* slot = menu().find("Select/World1/Slot" + std::to_string(l));
        const float x = slot->get<UiRect>()->position.x;
        EXPECT_GT(x, lastX);
        lastX = x;
        EXPECT_FLOAT_EQ(slot->localScale().x, 1.f) << "three buttons: full size";
    }
}

TEST_F(LevelButtonsTest, PressingAGeneratedButtonLoadsItsLevel) {
    Services::storage().set(Level::progressKey(1), 2);
    openMenu();
    Entity* button = menu().find("Select/World1/Slot2/World1_Level2");
    ASSERT_TRUE(button);
    // Goes through the button itself and not the level's handler, so the test also covers the link
    // between the two.
    button->get<Button>()->press();
    button->get<Button>()->release(true);
    // The chosen scene takes over in the next frame.
    engine.frame(0.02f);
    EXPECT_EQ(engine.activeScene()->name(), "World1_Level2");
}
