#include "platform/audio/ClipRecipe.h"

#include <algorithm>
#include <cmath>

namespace tr {

double Curve::at(double time) const {
    if (points.empty()) return 0.0;
    if (time <= points.front().first) return points.front().second;
    if (time >= points.back().first) return points.back().second;
    auto next = std::upper_bound(points.begin(), points.end(), time,
                                 [](double t, const std::pair<double, double>& p) { return t < p.first; });
    auto prev = next - 1;
    const double span = next->first - prev->first;
    const double u = span > 0.0 ? (time - prev->first) / span : 1.0;
    if (blend == Blend::Geometric && prev->second > 0.0 && next->second > 0.0)
        return prev->second * std::pow(next->second / prev->second, u);
    return prev->second + (next->second - prev->second) * u;
}

namespace {
// Falls from 1 to 0 as u goes 0..1, fast then slow like a struck or released string.
double fall(double u) {
    constexpr double k = 5.0;
    const double floor = std::exp(-k);
    return (std::exp(-k * std::clamp(u, 0.0, 1.0)) - floor) / (1.0 - floor);
}
} // namespace

double Envelope::at(double time, double length) const {
    if (time < 0.0 || time > length) return 0.0;
    double level = sustain;
    if (time < attack) {
        // With no decay the attack rises straight to the sustain level rather than jumping down.
        level = time / attack * (decay > 0.0 ? 1.0 : sustain);
    } else if (decay > 0.0 && time < attack + decay) {
        level = sustain + (1.0 - sustain) * fall((time - attack) / decay);
    }
    const double releaseStart = length - release;
    if (release > 0.0 && time > releaseStart) level *= fall((time - releaseStart) / release);
    return level;
}

} // namespace tr
