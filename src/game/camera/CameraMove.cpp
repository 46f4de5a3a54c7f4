#include "game/camera/CameraMove.h"

#include "game/level/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

namespace tr {

namespace {
bool isRider(Collider& c) { return c.entity() && c.entity()->tag() == "Player"; }
} // namespace

void CameraMove::describe(TypeBuilder<CameraMove>& t) {
    t.field("Go_X", &CameraMove::Go_X).field("Go_Y", &CameraMove::Go_Y);
}

void CameraMove::onStart() {
    if (Camera* cam = Camera::main(engineRef()))
        CamTrans = cam->entity();
    else
        Log::get().warn("CameraMove: no main camera to pan");
}

void CameraMove::onTriggerEnter(Collider& other) {
    if (!isRider(other)) return;
    Log::get().info("go camera go");
    isGo = true;
}

void CameraMove::onTriggerExit(Collider& other) {
    if (!isRider(other)) return;
    Log::get().info("Stop camera");
    isGo = false;
}

void CameraMove::onPhysicsStep() {
    if (!isGo || !CamTrans) return;
    // A dead rider's parts may lie inside the zone for good (they never report leaving): the pan
    // waits until a revive, so the camera, and the revive marker placed by it, stay by the wreck.
    if (auto* gm = GameManager::instance.get(); gm && gm->isGameOver) return;
    const float step = deltaTime() * Move_Speed;
    CamTrans->setPosition(CamTrans->position() + glm::vec3(Go_X * step, Go_Y * step, 0.f));
}

} // namespace tr
