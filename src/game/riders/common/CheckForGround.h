#pragma once
// Ground contact sensor on a wheel or foot of a rider: keeps whether that entity touches the ground
// (layer 9) right now, and plays its touch sound when it lands hard after a while in the air.
#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class CheckForGround : public Behaviour {
    TR_COMPONENT_TYPE(CheckForGround)
public:
    static void describe(TypeBuilder<CheckForGround>& t);

    bool isOnGround = false;
    /// Relative speed (m/s) above which a ground contact arms the touch sound.
    float relativeVelocity_Sound = 8.f;
    float vol = 0.f;
    bool isSoundTouch_enable = false;
    bool isSoundTouch_Count_enable = false;
    float time_sound_touch_delay = 0.8f;
    float time_sound_touch_timer = 0.f;

    bool isOnGroundCheck() const { return isOnGround; }

    void onContactEnter(const Collision& c) override;
    void onContactStay(const Collision& c) override;
    void onContactExit(const Collision& c) override;
    void onFrame() override { OnUpdate_PlaySound(); }
    void OnUpdate_PlaySound();
};

} // namespace tr
