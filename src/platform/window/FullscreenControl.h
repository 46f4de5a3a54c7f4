#pragma once
// Full screen on and off from anywhere (a settings panel), for the window the run has, if any.
#include <functional>

namespace tr {

struct FullscreenControl {
    /// Set by the window setup; empty in a headless run.
    static inline std::function<bool(bool)> set;
    static bool apply(bool on) { return set ? set(on) : false; }
};

} // namespace tr
