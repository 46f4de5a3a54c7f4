// The level's clock and its keys: the time on the interface, the best time kept per level, and
// R and Enter moving on from the level.
#include <gtest/gtest.h>

#include "game/level/LevelFixture.h"
#include "game/level/LevelKeys.h"
#include "game/level/LevelTimer.h"

using namespace tr;
using tr::test::LevelTest;

namespace {

/// Presses a key for one frame through the engine's input stage, as the window would.
struct KeyFeed : FrameSystem {
    std::vector<Key> down, up;
    void input(Engine& e) override {
        for (Key k : up) e.input().keyEvent(k, false);
        up = down;
        for (Key k : down) e.input().keyEvent(k, true);
        down.clear();
    }
};

struct LevelTimerTest : LevelTest {
    KeyFeed keys;
    void SetUp() override {
        LevelTest::SetUp();
        engine.addSystem(&keys);
        addClock();
    }
    void TearDown() override {
        engine.removeSystem(&keys);
        LevelTest::TearDown();
    }
    /// The clock of a level, as the shared level template carries it, with its two texts.
    void addClock() {
        Scene& s = *engine.activeScene();
        Entity* shown = s.createEntity("Timer");
        shown->add<UiText>();
        Entity* line = s.createEntity("VictoryTime");
        line->add<UiText>();
        Entity* clock = s.createEntity("Clock");
        auto* timer = clock->add<LevelTimer>();
        timer->txtTime = shown->get<UiText>();
        timer->txtVictory = line->get<UiText>();
        clock->add<LevelKeys>();
        engine.createBehaviours(clock);
    }
    std::string text(const char* name) const { return find(name)->get<UiText>()->text; }
    void press(Key k) {
        keys.down.push_back(k);
        run(0.04);
    }
    /// The level again, with its clock.
    void reload() {
        load("World2_Level3");
        addClock();
    }
};

} // namespace

TEST_F(LevelTimerTest, TimesReadAsMinutesSecondsAndHundredths) {
    const std::pair<int, const char*> cases[] = {{0, "0:00.00"},     {9, "0:00.00"},       {27267, "0:27.26"},
                                                 {65400, "1:05.40"}, {600000, "10:00.00"}, {-5, "0:00.00"}};
    for (auto [ms, want] : cases) EXPECT_EQ(LevelTimer::format(ms), want) << ms;
    EXPECT_EQ(LevelTimer::bestKey(1, 3), "World1_Level3_BestMs");
}

TEST_F(LevelTimerTest, TheClockRunsWithTheLevelAndStopsAtItsEnd) {
    run(2.0);
    const double atTwo = LevelTimer::instance->elapsed();
    EXPECT_NEAR(atTwo, 2.0, 0.05);
    EXPECT_EQ(text("Timer"), LevelTimer::format(int(atTwo * 1000)));
    menu().OnClick_Show_Hide_Panel_Pause(true); // a paused level does not count
    run(1.0);
    EXPECT_NEAR(LevelTimer::instance->elapsed(), atTwo, 1e-6);
    menu().OnClick_Show_Hide_Panel_Pause(false);
    run(1.0);
    gm().Gameover();
    const double atDeath = LevelTimer::instance->elapsed();
    EXPECT_NEAR(atDeath, 3.0, 0.05);
    run(1.0);
    EXPECT_EQ(LevelTimer::instance->elapsed(), atDeath) << "a dead rider's clock stands";
    gm().isGameOver = false; // revived: the same run goes on
    run(1.0);
    EXPECT_NEAR(LevelTimer::instance->elapsed(), 4.0, 0.05);
}

TEST_F(LevelTimerTest, OnlyAFasterWinBecomesTheBestTimeOfItsLevel) {
    struct Case {
        double ride;      // seconds from the start to the win
        int bestAfter;    // milliseconds, give or take a frame
        const char* line; // how the victory panel's line begins and ends
        const char* ends;
    };
    const Case cases[] = {{3.0, 3000, "Time 0:03.", "New best!"},
                          {5.0, 3000, "Time 0:05.", "Best 0:03.00"},
                          {2.0, 2000, "Time 0:02.", "New best!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ride);
        reload();
        run(c.ride);
        gm().Victory();
        EXPECT_NEAR(LevelTimer::bestMs(2, 3), c.bestAfter, 40);
        const std::string line = text("VictoryTime");
        EXPECT_EQ(line.rfind(c.line, 0), 0u) << line;
        EXPECT_NE(line.find(c.ends), std::string::npos) << line;
        run(1.0);
        EXPECT_EQ(text("Timer").rfind(c.line + 5, 0), 0u) << "the interface keeps the winning time";
    }
    EXPECT_FALSE(Services::storage().has(LevelTimer::bestKey(2, 4))) << "only the level won";
}

TEST_F(LevelTimerTest, RRestartsTheLevelAndEnterTakesTheVictoryPanelsNextLevel) {
    run(1.0);
    press(Key::Enter); // no victory panel yet: nothing happens
    run(1.0);
    EXPECT_EQ(engine.activeScene()->name(), "World2_Level3");
    EXPECT_FALSE(Log::get().contains("no next level"));

    engine.activeScene()->createEntity("LeftBehind");
    press(Key::R);
    press(Key::R); // a second press while the first restart loads queues nothing more
    run(1.0);
    EXPECT_EQ(find("LeftBehind"), nullptr) << "the level was loaded again";
    EXPECT_EQ(engine.activeScene()->name(), "World2_Level3");
    EXPECT_EQ(Log::get().count("restart key"), 1);

    addClock();
    gm().Victory();
    run(1.0);
    ASSERT_TRUE(shown("Canvas/Panel_Victory"));
    press(Key::Enter);
    run(1.0);
    EXPECT_EQ(engine.activeScene()->name(), "World2_Level4");
    EXPECT_EQ(GlobalValue::levelPlaying, 4);
}
