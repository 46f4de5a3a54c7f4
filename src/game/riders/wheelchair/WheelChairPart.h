#pragma once
// The wheelchair rider's sixteen parts by their index in WheelChair_Control::bodyList (a part's ID).
// Only the ones the controller addresses by number are named.

namespace tr::wheelchair {

enum Part : int {
    kTorso = 0,
    kHead = 1,
    kArmUpperL = 2,
    kArmLowerR = 5,
    kLegUpperR = 8,
    kLegUpperL = 11,
    kHip = 14,
    kBelt = 15,
    kPartCount = 16,
};

} // namespace tr::wheelchair
