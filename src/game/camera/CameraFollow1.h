#pragma once
// The level camera's follower: eases the camera towards a part of the rider every frame with a
// fixed offset, holds still two seconds after a game over and finds its target again by name when
// the target is destroyed or retired. A part that lost its colliders at the death is not followed
// down below where it died.
#include <optional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class CameraFollow1 : public Behaviour {
    TR_COMPONENT_TYPE(CameraFollow1)
public:
    static void describe(TypeBuilder<CameraFollow1>& t);
    static inline Ref<CameraFollow1> instance;

    Ref<Entity> target;
    /// Fraction of the remaining distance closed per second.
    float cameraSpeed = 5.f;
    /// The camera aims at target y minus this (negative: above the target).
    float offset = -7.5f;
    /// The camera aims at target x minus this (negative: to the right of the target).
    float offsetx = -1.f;
    float offset_old = 0.f;
    float offsetx_old = 0.f;
    std::string targetName;
    bool isFollow_Enable = true;

    void onCreated() override;
    void onStart() override;
    void onLateFrame() override;

    /// Follows `t` from now on without a jump of the camera.
    void Update_Target(Entity* t);
    /// Follows again the entity bearing `targetName`, with the offsets of the start.
    void Reset_Camera();
    Routine Delay_Disable_Follow();

private:
    bool searching_ = false;
    /// Where the target was when the game went over; cleared by a revive.
    std::optional<float> deathHeight_;
};

} // namespace tr
