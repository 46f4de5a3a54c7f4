// Scene names, progress keys and best-time keys of the worlds' levels and the motorbike tracks:
// a track must never read or move a world's progress, and a name must round-trip to its scene.
#include <gtest/gtest.h>

#include "game/level/LevelNames.h"

using namespace tr;

TEST(LevelNames, ScenesParseToTheirWorldAndNumberAndBack) {
    struct Case {
        const char* name;
        bool playable;
        int world, number;
    };
    const Case cases[] = {
        {"World2_Level3", true, 2, 3},   {"Bike_Track4", true, levels::kBikeWorld, 4},
        {"Bike_Track12", true, 5, 12},   {"Bike_Track0", false, 0, 0},
        {"Bike_Track", false, 0, 0},     {"Bike_Track2b", false, 0, 0},
        {"bike_track2", false, 0, 0},    {"World5_Level1", false, 0, 0}, // the tracks' world by another name
        {"World15_Level1", true, 15, 1}, {"Menu", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int w = 0, l = 0;
        ASSERT_EQ(levels::parse(c.name, w, l), c.playable);
        if (!c.playable) continue;
        EXPECT_EQ(w, c.world);
        EXPECT_EQ(l, c.number);
        EXPECT_EQ(levels::sceneName(w, l), c.name);
    }
}

TEST(LevelNames, TracksKeepProgressAndBestTimesOfTheirOwn) {
    EXPECT_EQ(levels::progressKey(1), "World1HighestLevel");
    EXPECT_EQ(levels::progressKey(levels::kBikeWorld), "BikeHighestTrack");
    EXPECT_EQ(levels::bestKey(1, 3), "World1_Level3_BestMs");
    EXPECT_EQ(levels::bestKey(levels::kBikeWorld, 3), "Bike_Track3_BestMs");
    EXPECT_EQ(levels::caption(2, 4), "Level 4");
    EXPECT_EQ(levels::caption(levels::kBikeWorld, 4), "Track 4");
}
