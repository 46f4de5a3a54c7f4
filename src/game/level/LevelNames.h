#pragma once
// How a playable scene's name, its stored progress and its best time are spelt. The worlds'
// levels are "World<w>_Level<l>"; the motorbike tracks are "Bike_Track<n>" and count as one more
// world, `kBikeWorld`, with keys of their own, so that winning a track never moves a world on.
#include <string>

namespace tr::levels {

/// The world number the motorbike tracks go by in the global values and on the level buttons.
inline constexpr int kBikeWorld = 5;

/// The world and level (track) numbers of a playable scene's name ("World2_Level3",
/// "Bike_Track4"); false for any other scene, the world-5 spelling of a track included.
bool parse(const std::string& sceneName, int& world, int& level);
/// The scene of a world's level: "World1_Level2", or "Bike_Track2" for `kBikeWorld`.
std::string sceneName(int world, int level);
/// The stored highest open level of a world: "World1HighestLevel", or "BikeHighestTrack".
std::string progressKey(int world);
/// The stored best winning time in milliseconds: "World1_Level3_BestMs", "Bike_Track3_BestMs".
std::string bestKey(int world, int level);
/// What a button calls one of them: "Level 3", "Track 3".
std::string caption(int world, int level);

} // namespace tr::levels
