#pragma once
// A turret head: measures the distance to the rider's aim point (the entity tagged
// "PlayerTarget"), says whether the rider is in range, and while it is, turns smoothly so that its
// local -x axis points at the rider with its local y on the upper side (aiming right shows it
// mirrored, never upside down). Out of range it keeps its last pose.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"

namespace tr {

class Lookat_Player : public Behaviour {
    TR_COMPONENT_TYPE(Lookat_Player)
public:
    static void describe(TypeBuilder<Lookat_Player>& t);

    Ref<Entity> playerPos;
    static constexpr float Dis_Max_To_Player = 30.f;
    float Dis_To_Player = 0.f;
    /// True while the rider is in range; the launcher beside it reads this.
    bool isFire_Enable = false;
    float rotSpeed = 8.f;
    glm::vec3 AB{0.f};
    glm::quat RotxAB{1.f, 0.f, 0.f, 0.f};

    void onStart() override;
    void onFrame() override;
    void OnUpdate_CheckDistance_To_Player();
    void OnUpdate_LookAt_Player();

    /// The pose that turns local -x onto `direction` (a unit vector) with local y kept upward.
    static glm::quat aimRotation(glm::vec3 direction);

private:
    Entity* aimPoint();
};

} // namespace tr
