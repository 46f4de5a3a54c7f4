#include "app/FramePacer.h"

#include <algorithm>

namespace tr {

double FramePacer::afterPresent(double now) {
    if (!started_) {
        started_ = true;
        lastPresent_ = deadline_ = now;
        lastSleep_ = 0.0;
        naturalInterval_ = 0.0;
        return 0.0;
    }
    // What a frame takes when we do not wait: work plus whatever the present blocked for.
    // One stall (a scene loading) says nothing about the display: it counts as a long frame only.
    const double natural = std::clamp(now - lastPresent_ - lastSleep_, 0.0, 1.5 * kPeriod);
    naturalInterval_ = naturalInterval_ <= 0.0 ? natural : 0.8 * naturalInterval_ + 0.2 * natural;
    lastPresent_ = now;
    // A display at the frame rate blocks each present until its refresh: waiting as well would
    // only make us miss the next one. A little under the period still counts (refresh jitter).
    displayPaces_ = naturalInterval_ >= kPeriod * 0.9;
    deadline_ += kPeriod;
    double sleep = 0.0;
    if (displayPaces_ || now >= deadline_) {
        // Late (or paced by the display): the schedule starts again from here rather than
        // rushing frames to catch up.
        deadline_ = std::max(deadline_, now);
    } else {
        sleep = deadline_ - now;
    }
    lastSleep_ = sleep;
    return sleep;
}

} // namespace tr
