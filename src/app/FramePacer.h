#pragma once
// Keeps a window run to 60 frames a second without spinning a core. Whether the display already
// paces the presents is read from how far apart they really come, not from what the renderer
// claims: a software renderer may report vertical sync it does not do.
namespace tr {

class FramePacer {
public:
    static constexpr double kPeriod = 1.0 / 60.0;

    /// Called right after each present with the clock (seconds); returns how long to sleep
    /// before the next frame starts (0: go on at once).
    double afterPresent(double now);

    /// True while the presents themselves come at the frame rate or slower.
    bool displayPaces() const { return displayPaces_; }

private:
    bool started_ = false;
    double deadline_ = 0.0; ///< when the frame just presented was due
    double lastPresent_ = 0.0;
    double lastSleep_ = 0.0;
    double naturalInterval_ = 0.0; ///< present to present minus our own sleep, smoothed
    bool displayPaces_ = false;
};

} // namespace tr
