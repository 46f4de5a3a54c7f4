#include "game/hazards/Lookat_Player.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace tr {

void Lookat_Player::describe(TypeBuilder<Lookat_Player>& t) { t.field("rotSpeed", &Lookat_Player::rotSpeed); }

void Lookat_Player::onStart() { playerPos = Ref<Entity>(engineRef().findWithTag("PlayerTarget")); }

// A revived rider is a new entity: aim at its target once the old one has gone.
Entity* Lookat_Player::aimPoint() {
    if (!playerPos) playerPos = Ref<Entity>(engineRef().findWithTag("PlayerTarget"));
    return playerPos.get();
}

void Lookat_Player::onFrame() {
    OnUpdate_CheckDistance_To_Player();
    OnUpdate_LookAt_Player();
}

void Lookat_Player::OnUpdate_CheckDistance_To_Player() {
    Entity* target = aimPoint();
    if (!target) {
        isFire_Enable = false;
        return;
    }
    Dis_To_Player = glm::distance(target->position(), entity()->position());
    isFire_Enable = Dis_To_Player < Dis_Max_To_Player;
}

glm::quat Lookat_Player::aimRotation(glm::vec3 direction) {
    // Look rotation: local z onto the direction, local y as near world up as it goes...
    const glm::vec3 up(0.f, 1.f, 0.f);
    glm::vec3 x = glm::cross(up, direction);
    if (glm::length(x) < 1e-6f) x = glm::vec3(0.f, 0.f, direction.y > 0.f ? 1.f : -1.f);
    x = glm::normalize(x);
    const glm::vec3 y = glm::cross(direction, x);
    glm::mat3 m(x, y, direction);
    // ...then a quarter turn about local y, which brings local -x onto the direction.
    return glm::normalize(glm::quat_cast(m) * glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 1.f, 0.f)));
}

void Lookat_Player::OnUpdate_LookAt_Player() {
    if (!isFire_Enable) return;
    Entity* target = playerPos.get();
    if (!target) return;
    glm::vec3 d = target->position() - entity()->position();
    const float len = glm::length(d);
    if (len <= 0.f) return;
    AB = d / len;
    RotxAB = aimRotation(AB);
    const float f = std::min(1.f, rotSpeed * deltaTime());
    entity()->setRotation(glm::normalize(glm::slerp(entity()->rotation(), RotxAB, f)));
}

} // namespace tr
