#pragma once
// A homing mine: while any rider part is in its detection area, the mine glides toward the rider,
// slowing as it closes in, and stops where it is when the rider has left.
#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"

namespace tr {

class Collider;

class Rada : public Behaviour {
    TR_COMPONENT_TYPE(Rada)
public:
    static void describe(TypeBuilder<Rada>& t);

    Ref<Entity> objMine;
    Ref<Entity> posPlayer;
    static constexpr float speed_go_Target = 2.f;
    bool isGo_TargetEnable = false;
    int targetCount = 0;

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void OnUpdate_Go_Target();
};

} // namespace tr
