#pragma once
// The blood-burst emitter: created by the game manager where a rider bleeds, it throws a spray of
// blood drops from its position at its first run and removes itself 4 seconds later.
#include <glm/vec3.hpp>

#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class Blood_Create : public Behaviour {
    TR_COMPONENT_TYPE(Blood_Create)
public:
    static void describe(TypeBuilder<Blood_Create>& t);

    /// The drop: an entity with a dynamic body and its sprite.
    TemplateRef blood_sphere_prefab;
    int blood_number = 200;
    /// Upper bound of the force thrown at one drop.
    float blood_force = 500.f;
    /// Direction of the last drop thrown.
    glm::vec3 blood_direct{0.f};

    void onStart() override { Create_multi(); }
    void Create_multi();
    Routine Self_Destroy(float seconds);
};

} // namespace tr
