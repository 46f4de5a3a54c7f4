#pragma once
// The riders' controls follow keys held down: a press switches one on, its release switches it off,
// and a frame with neither leaves it as it is, so the on-screen buttons can drive the same flags.
#include "platform/input/Input.h"

namespace tr {

inline void followKey(const Input& in, Key key, bool& held) {
    if (in.keyDown(key))
        held = true;
    else if (in.keyUp(key))
        held = false;
}

/// The same for a control whose release does more than clear its flag: `release` does it all.
template <class Release>
void followKey(const Input& in, Key key, bool& held, Release release) {
    if (in.keyDown(key))
        held = true;
    else if (in.keyUp(key))
        release();
}

} // namespace tr
