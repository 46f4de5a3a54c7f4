#pragma once
// The arrow launcher of a turret: while the turret beside it has the rider in range, it fires a
// copy of its arrow template toward its muzzle point (give or take a metre up or down), then waits
// a random time before it may fire again.
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Codec.h"
#include "platform/data/Registry.h"

namespace tr {

class Call_Prefab_AddForce : public Behaviour {
    TR_COMPONENT_TYPE(Call_Prefab_AddForce)
public:
    static void describe(TypeBuilder<Call_Prefab_AddForce>& t);

    bool isFire_Enable = false;
    TemplateRef ArrowPrefab;
    float ForcePush = 100.f;
    std::vector<float> time_to_Fire;
    Ref<Entity> xPos;
    glm::vec3 Ax{0.f};

    void onStart() override;
    void onFrame() override;
    void Call_Prefab_and_Force();
    /// Waits `_timer` seconds, then the launcher is ready again.
    Routine Refire(float _timer);
};

} // namespace tr
