// The menu's settings: each button steps its value on and stores it, blood counts from the next
// level, the music follows its volume at once, and the touch buttons' mode is the lead's integer.
#include <gtest/gtest.h>

#include "game/frontend/SettingsPanel.h"
#include "game/level/LevelFixture.h"
#include "game/riders/common/TouchPanel.h"
#include "platform/audio/SoundSource.h"

using namespace tr;
using tr::test::LevelTest;

namespace {
// The panel and its label are built in code. The label is wired in before createBehaviours and the
// first frames, so whatever the panel does on starting already finds its text.
struct SettingsPanelTest : LevelTest {
    SettingsPanel* panel = nullptr;
    void SetUp() override {
        LevelTest::SetUp();
        Entity* e = engine.activeScene()->createEntity("Settings");
        Entity* label = engine.activeScene()->createEntity("MusicLabel");
        label->add<UiText>();
        panel = e->add<SettingsPanel>();
        panel->txtMusic = label->get<UiText>();
        engine.createBehaviours(e);
        run(0.04);
    }
    // Volumes, blood flags and touch mode are statics that outlive the engine, so a value left
    // here would leak into the next test of the same process.
    void TearDown() override {
        SoundSource::musicVolume = SoundSource::effectsVolume = 1.f;
        GlobalValue::isBlood = true;
        GlobalValue::bloodFromCommandLine = false;
        TouchPanel::mode = TouchPanel::Mode::Auto;
        LevelTest::TearDown();
    }
};
} // namespace

TEST_F(SettingsPanelTest, VolumesStepDownAQuarterAndComeBackToFull) {
    // Each step goes to the next lower multiple of 25, and zero or less wraps to 100: 60 gives 50,
    // not 35, and -3 gives 100.
    const std::pair<int, int> steps[] = {{100, 75}, {75, 50}, {50, 25}, {25, 0},
                                         {0, 100},  {60, 50}, {-3, 100}};
    for (auto [from, to] : steps) EXPECT_EQ(SettingsPanel::nextVolume(from), to) << from;
    // Two steps from full volume, 100 to 75 to 50; the stored percentage becomes the factor 0.5.
    panel->OnClick_Music();
    panel->OnClick_Music();
    EXPECT_EQ(stored("MusicVolume"), 50);
    EXPECT_FLOAT_EQ(SoundSource::musicVolume, 0.5f);
    EXPECT_EQ(find("MusicLabel")->get<UiText>()->text, "Music 50%");
    panel->OnClick_Effects();
    EXPECT_EQ(stored("EffectsVolume"), 75);
    EXPECT_FLOAT_EQ(SoundSource::effectsVolume, 0.75f);
}

TEST_F(SettingsPanelTest, BloodCountsFromTheNextLevelUnlessTheCommandLineChose) {
    ASSERT_TRUE(GlobalValue::isBlood);
    panel->OnClick_Blood();
    EXPECT_EQ(stored("Blood"), 0);
    EXPECT_TRUE(GlobalValue::isBlood) << "the level being played keeps its blood";
    load("World2_Level4");
    EXPECT_FALSE(GlobalValue::isBlood);

    // The stored value is still 0 from the click above, so only the command line flag can keep
    // blood on through this load.
    GlobalValue::bloodFromCommandLine = true;
    GlobalValue::isBlood = true;
    load("World2_Level3");
    EXPECT_TRUE(GlobalValue::isBlood) << "--blood on the command line decides";
}

TEST_F(SettingsPanelTest, TouchButtonsCycleOnOffAutoAsTheStoredInteger) {
    // The first click gives 0, so the cycle starts from Auto; the fourth entry proves the wrap
    // from 2 back to 0.
    const std::pair<int, TouchPanel::Mode> cycle[] = {{0, TouchPanel::Mode::Off},
                                                      {1, TouchPanel::Mode::On},
                                                      {2, TouchPanel::Mode::Auto},
                                                      {0, TouchPanel::Mode::Off}};
    for (auto [value, mode] : cycle) {
        panel->OnClick_Touch();
        EXPECT_EQ(stored("TouchButtons"), value);
        EXPECT_EQ(TouchPanel::mode, mode);
    }
    panel->OnClick_FullScreen(); // no window in a test: stored for the next start all the same
    EXPECT_EQ(stored("FullScreen"), 1);
}
