#include "game/camera/CameraFollow1.h"

#include <algorithm>
#include <glm/common.hpp>

#include "game/level/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace tr {

namespace {
constexpr float kHoldAfterGameOver = 2.f;

// A part whose colliders were all switched off (the Segway man's torso after a hit) drops through
// the ground; an entity that never had a solid collider is not such a part.
bool lostItsColliders(const Entity& e) {
    bool hadSolid = false;
    for (const Collider* c : e.getAll<Collider>()) {
        if (c->isTrigger()) continue;
        if (c->simulated()) return false;
        hadSolid = true;
    }
    return hadSolid;
}
} // namespace

void CameraFollow1::describe(TypeBuilder<CameraFollow1>& t) {
    t.field("target", &CameraFollow1::target)
        .field("cameraSpeed", &CameraFollow1::cameraSpeed)
        .field("offset", &CameraFollow1::offset);
}

void CameraFollow1::onCreated() { instance = this; }

void CameraFollow1::onStart() {
    offset_old = offset;
    offsetx_old = offsetx;
    if (target)
        targetName = target->name();
    else
        Log::get().warn("CameraFollow1: no target to follow");
}

void CameraFollow1::onLateFrame() {
    if (!isFollow_Enable) {
        // Holding lasts exactly as long as the game is over; a revive lets the camera go again.
        GameManager* gm = GameManager::instance.get();
        if (!gm || !gm->isGameOver) isFollow_Enable = true;
        return;
    }
    if (!target || target->name() == "Died") {
        // Said once per loss of the target, not every frame while nothing bears its name.
        if (!searching_) Log::get().info("Reset Camera");
        Reset_Camera();
        searching_ = !target;
        if (!target) return;
    }
    searching_ = false;
    const glm::vec3 here = entity()->position();
    const glm::vec3 t = target->position();
    glm::vec3 aim{t.x - offsetx, t.y - offset, here.z};
    const GameManager* gm = GameManager::instance.get();
    if (gm && gm->isGameOver) {
        if (!deathHeight_) deathHeight_ = t.y;
        // The wreck stays in sight, and the revive marker, which is put where the camera looks,
        // comes up above the ground instead of under it.
        if (t.y < *deathHeight_ && lostItsColliders(*target)) aim.y = *deathHeight_ - offset;
    } else {
        deathHeight_.reset();
    }
    const float k = std::clamp(deltaTime() * cameraSpeed, 0.f, 1.f);
    entity()->setPosition(glm::mix(here, aim, k));
}

void CameraFollow1::Update_Target(Entity* t) {
    if (!t) {
        Log::get().warn("CameraFollow1: Update_Target without an entity");
        return;
    }
    target = t;
    const glm::vec3 here = entity()->position();
    offset = t->position().y - here.y;
    offsetx = t->position().x - here.x;
}

void CameraFollow1::Reset_Camera() {
    target = nullptr;
    // The touch panel names each rider's group of buttons after the rider: once the buttons show,
    // a search by name alone can find the group before the rider made by a revive (or put in
    // place of another bike), and the camera would settle on the buttons.
    if (!targetName.empty())
        for (Entity* e : engineRef().findAllWithTag("Player"))
            if (e->name() == targetName && e->activeInHierarchy()) {
                target = e;
                break;
            }
    if (!target && !targetName.empty()) target = engineRef().find(targetName);
    offset = offset_old;
    offsetx = offsetx_old;
}

Routine CameraFollow1::Delay_Disable_Follow() {
    // Run by the game manager as its own routine: this camera may be gone when the wait ends.
    Ref<CameraFollow1> self(this);
    co_await wait(kHoldAfterGameOver);
    if (!self) co_return;
    isFollow_Enable = false;
    Reset_Camera();
}

} // namespace tr
