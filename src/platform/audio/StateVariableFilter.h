#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tr {

// Trapezoidal state-variable filter: stays stable and quiet while its cutoff sweeps every few
// samples, which the recipes' filter sweeps rely on. The band output is scaled to unity peak.
class StateVariableFilter {
public:
    enum class Output { Lowpass, Highpass, Bandpass };

    StateVariableFilter() = default;
    StateVariableFilter(Output output, double sampleRate) : output_(output), sampleRate_(sampleRate) {}

    void setCutoff(double hz, double q) {
        const double fc = std::clamp(hz, 5.0, sampleRate_ * 0.45);
        const double g = std::tan(std::numbers::pi * fc / sampleRate_);
        k_ = 1.0 / std::max(q, 0.05);
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }

    double tick(double in) {
        const double v3 = in - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        switch (output_) {
        case Output::Lowpass:
            return v2;
        case Output::Highpass:
            return in - k_ * v1 - v2;
        case Output::Bandpass:
            return k_ * v1;
        }
        return v2;
    }

private:
    Output output_ = Output::Lowpass;
    double sampleRate_ = 44100.0;
    double k_ = 1.414;
    double a1_ = 0.0;
    double a2_ = 0.0;
    double a3_ = 0.0;
    double ic1_ = 0.0;
    double ic2_ = 0.0;
};

} // namespace tr
