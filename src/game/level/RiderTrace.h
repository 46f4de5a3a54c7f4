#pragma once
// For level designers timing a jump: with --trace, a line "trace rider X Y" with where the rider is,
// once a second of game time from the level's start. The rider is what the camera follows (the
// torso, or whatever it switched to when the man was thrown off), else the entity tagged "Player".
#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class RiderTrace : public Behaviour {
    TR_COMPONENT_TYPE(RiderTrace)
public:
    static void describe(TypeBuilder<RiderTrace>& t);

    /// Seconds of game time between two lines, above 0.
    float period = 1.f;

    void onFrame() override;

    /// The entity whose position is traced now; nullptr when the level has no rider.
    Entity* rider() const;

private:
    double elapsed_ = 0.0;
    double next_ = 0.0;
};

} // namespace tr
