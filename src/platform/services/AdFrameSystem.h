#pragma once
// Moves the ad service along with the frames: an open ad ages by real time (game time stands
// still while it is up) and its result reaches the game at the start of a frame, never in the
// middle of a behaviour's call.
#include "platform/core/Engine.h"

namespace tr {

class AdFrameSystem : public FrameSystem {
public:
    void input(Engine& engine) override;
};

} // namespace tr
