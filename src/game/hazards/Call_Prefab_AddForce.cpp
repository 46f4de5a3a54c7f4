/*
 * Fires copies of an arrow template at an aim point, one at a time, with a random pause between
 * shots. Each frame tries for a shot, which needs two flags of the same name to be true: the
 * launcher's own, meaning it is reloaded, and the one on the Lookat_Player beside it. A shot
 * clears the launcher's flag and starts Refire, which sets it again after the wait.
 */
#include "game/hazards/Call_Prefab_AddForce.h"

#include <glm/geometric.hpp>

#include "game/audio/SoundManager.h"
#include "game/hazards/Lookat_Player.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/JsonTemplate.h"
#include "platform/physics/Body.h"

namespace tr {

namespace {

bool templateHasBody(const TemplateRef& t) {
    const auto* jt = dynamic_cast<const JsonTemplate*>(t.tmpl);
    if (!jt || !jt->root.is_object() || !jt->root.contains("components")) return false;
    // Only the root's own component list is searched, because the launch looks for the Body on the
    // arrow itself and not on a child.
    for (const auto& c : jt->root["components"])
        if (c.is_object() && c.value("type", "") == "Body") return true;
    return false;
}

} // namespace

void Call_Prefab_AddForce::describe(TypeBuilder<Call_Prefab_AddForce>& t) {
    t.field("ArrowPrefab", &Call_Prefab_AddForce::ArrowPrefab)
        .field("ForcePush", &Call_Prefab_AddForce::ForcePush)
        .field("time_to_Fire", &Call_Prefab_AddForce::time_to_Fire)
        .field("xPos", &Call_Prefab_AddForce::xPos);
    t.check([](const Call_Prefab_AddForce& c) -> std::string {
        if (!c.entity()->get<Lookat_Player>()) return "needs a Lookat_Player on the same entity";
        if (c.time_to_Fire.size() < 2)
            return "time_to_Fire needs two entries: the shortest and the longest wait";
        if (c.time_to_Fire[0] <= 0.f || c.time_to_Fire[1] < c.time_to_Fire[0])
            return "time_to_Fire: the waits must be above 0 and entry 1 at least entry 0";
        if (!c.ArrowPrefab) return "ArrowPrefab (the arrow template) is not set";
        if (!templateHasBody(c.ArrowPrefab))
            return "ArrowPrefab: template \"" + c.ArrowPrefab.name + "\" has no Body at its root";
        if (!c.xPos) return "xPos (the aim point) is not set";
        return {};
    });
}

// The launcher starts unloaded, so the first shot comes one second into the level at the earliest.
void Call_Prefab_AddForce::onStart() { startRoutine(Refire(1.f)); }

void Call_Prefab_AddForce::onFrame() { Call_Prefab_and_Force(); }

void Call_Prefab_AddForce::Call_Prefab_and_Force() {
    if (!isFire_Enable) return;
    Lookat_Player* turret = entity()->get<Lookat_Player>();
    if (!turret || !turret->isFire_Enable) return;
    Entity* aim = xPos.get();
    if (!aim || !ArrowPrefab) return;
    // Cleared before the copy is made, so that the following frames cannot fire again until Refire
    // has run.
    isFire_Enable = false;
    Entity* arrow = engineRef().instantiateAsChild(ArrowPrefab.tmpl, entity());
    if (!arrow) {
        Log::get().warn("Call_Prefab_AddForce on " + entity()->path() + ": the arrow could not be made");
        return;
    }
    arrow->setLocalPosition(glm::vec3(0.f));
    arrow->setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    const float r = Random::get().range(-1.f, 1.f);
    const glm::vec3 aimAt = aim->position() + glm::vec3(0.f, r, 0.f);
    const glm::vec3 d = aimAt - entity()->position();
    const float len = glm::length(d);
    // Scaled to length 1, so the distance does not change the push: an offset of (3, 4, 0) gives
    // (0.6, 0.8, 0), and a ForcePush of 100 then pushes with (60, 80). An offset of zero gives no
    // push instead of a division by zero.
    Ax = len > 0.f ? d / len : glm::vec3(0.f);
    if (Body* body = arrow->get<Body>())
        body->addForce(glm::vec2(Ax.x, Ax.y) * ForcePush);
    else
        Log::get().warn("Call_Prefab_AddForce on " + entity()->path() + ": the arrow has no body to launch");
    // Detached once launched, or the arrow in flight would go on following the turret's movement.
    arrow->setParent(nullptr, true);
    if (SoundManager* sm = SoundManager::instance.get()) sm->soundArrow_Fly();
    float waitFor = 1.f;
    if (time_to_Fire.size() >= 2) waitFor = Random::get().range(time_to_Fire[0], time_to_Fire[1]);
    startRoutine(Refire(waitFor));
}

Routine Call_Prefab_AddForce::Refire(float _timer) {
    co_await wait(_timer);
    isFire_Enable = true;
}

} // namespace tr
