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

} // namespace tr::segway
