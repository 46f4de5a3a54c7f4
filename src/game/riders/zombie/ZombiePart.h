#pragma once
// The hopping zombie's fifteen body parts by their index in JiangShi_Control::bodyList (a part's
// ID). R is the arm and F the leg nearer the viewer.

namespace tr::zombie {

enum Part : int {
    kTorso = 0,
    kHead = 1,
    kArmUpperR = 2,
    kArmUpperL = 3,
    kArmLowerR = 4,
    kArmLowerL = 5,
    kHandR = 6,
    kHandL = 7,
    kThighF = 8,
    kThighB = 9,
    kShinF = 10,
    kShinB = 11,
    kFootF = 12,
    kFootB = 13,
    kRobe = 14,
    kPartCount = 15,
};

} // namespace tr::zombie
