#pragma once
// The Segway rider's fourteen body parts by their index in PlayerController::bodyList (a part's ID).

namespace tr::segway {

enum Part : int {
    kTorso = 0,
    kHead = 1,
    kArmUpperR = 2,
    kArmLowerR = 3,
    kHandR = 4,
    kArmUpperL = 5,
    kArmLowerL = 6,
    kHandL = 7,
    kLegUpperR = 8,
    kLegLowerR = 9,
    kFootR = 10,
    kLegUpperL = 11,
    kLegLowerL = 12,
    kFootL = 13,
};

// The lone man's crawl pose, as joint 0 angles in degrees: the upper arms take turns reaching
// ahead of his head and pulling back under his chest, and the head is lifted to look ahead.
inline constexpr float kCrawlArmReach = 115.f;
inline constexpr float kCrawlArmPull = 45.f;
inline constexpr float kCrawlHeadUp = 35.f;
// His torso's angle while he crawls: the figure faces right, so at 270 his chest is on the ground
// and his head leads to the right.
inline constexpr float kCrawlFaceDown = 270.f;

} // namespace tr::segway
