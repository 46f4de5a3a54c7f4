// The in-level menus: pausing and resuming through the pause panel, and the victory panel.
#include <gtest/gtest.h>

#include "game/level/LevelFixture.h"

using namespace tr;
using tr::test::LevelTest;

namespace {
// Adds nothing to the fixture; it gives these tests a suite name of their own.
struct MenuManagerTest : LevelTest {};
} // namespace

TEST_F(MenuManagerTest, ThePausePanelGoesToTheStateItIsAskedForAndAlwaysClicks) {
    struct Step {
        bool show;
        float timeScale;
    };
    // Each state is asked for twice in a row: a panel that merely toggled would be hidden again by
    // the second `true`.
    const Step steps[] = {{true, 0.f}, {true, 0.f}, {false, 1.f}, {false, 1.f}};
    int clicks = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.show);
        menu().OnClick_Show_Hide_Panel_Pause(s.show);
        EXPECT_EQ(shown("Canvas/Panel_Pause"), s.show);
        EXPECT_EQ(menu().isPause, s.show);
        EXPECT_EQ(engine.timeScale(), s.timeScale);
        EXPECT_EQ(played("button"), ++clicks);
    }
    EXPECT_EQ(pauseTitle(), "Paused");
    EXPECT_TRUE(shown("Canvas/Panel_Pause/Resume"));
    EXPECT_FALSE(shown("Canvas/Panel_Pause/Lost"));
}

// The victory panel is due between 0.4 and 0.6 s of game time after the win: 0.2 s pass before the
// pause and 0.2 s after it without the panel, and the next 0.2 s bring it. The 2 s of pause must
// not count.
TEST_F(MenuManagerTest, PauseStopsTheLevelAndHoldsTheVictoryPresentation) {
    gm().Victory();
    run(0.2);
    menu().OnClick_Show_Hide_Panel_Pause(true);
    const glm::vec3 partBefore = find("Part")->position();
    // The velocity is given during the pause so that one push serves two checks: the part stays
    // put now and moves once time runs again.
    find("Part")->get<Body>()->setVelocity({5.f, 0.f});
    run(2.0);
    EXPECT_FALSE(shown("Canvas/Panel_Victory")) << "the delay runs in game time";
    EXPECT_EQ(find("Part")->position(), partBefore) << "no physics while paused";

    menu().OnClick_Show_Hide_Panel_Pause(false);
    run(0.2);
    EXPECT_FALSE(shown("Canvas/Panel_Victory"));
    run(0.2);
    EXPECT_TRUE(shown("Canvas/Panel_Victory"));
    EXPECT_GT(find("Part")->position().x, partBefore.x);
}

TEST_F(MenuManagerTest, HidingTheLossPanelLetsTimeRunButTheGameStaysOver) {
    gm().Gameover();
    run(5.0);
    ASSERT_TRUE(shown("Canvas/Panel_Pause"));
    ASSERT_EQ(engine.timeScale(), 0.f);
    EXPECT_EQ(pauseTitle(), "Game over");
    EXPECT_FALSE(shown("Canvas/Panel_Pause/Resume"));
    EXPECT_TRUE(shown("Canvas/Panel_Pause/Lost"));
    menu().OnClick_Show_Hide_Panel_Pause(false);
    EXPECT_EQ(engine.timeScale(), 1.f);
    EXPECT_FALSE(menu().isPause);
    EXPECT_TRUE(gm().isGameOver);
}
