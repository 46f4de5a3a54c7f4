#pragma once
// A camera zone of a level: while the rider is inside its trigger area the main camera pans at a
// constant speed in the zone's direction.
#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class CameraMove : public Behaviour {
    TR_COMPONENT_TYPE(CameraMove)
public:
    static void describe(TypeBuilder<CameraMove>& t);

    Ref<Entity> CamTrans;
    /// Pan direction, each component from -1 to 1.
    float Go_X = 0.f;
    float Go_Y = 0.f;
    /// Units per second.
    float Move_Speed = 10.f;
    bool isGo = false;

    void onStart() override;
    void onPhysicsStep() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

} // namespace tr
