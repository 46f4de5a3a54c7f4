/*
 * Counts the rider parts inside the detection area and, while there are some, moves objMine part
 * of the way toward the entity tagged Player each frame.
 */
#include "game/hazards/Rada.h"

#include <algorithm>
#include <glm/common.hpp>

#include "game/Layers.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace tr {

void Rada::describe(TypeBuilder<Rada>& t) {
    t.field("objMine", &Rada::objMine);
    t.check([](const Rada& r) -> std::string {
        if (!r.objMine) return "objMine (the mine that moves) is not set";
        if (r.objMine.get() == r.entity()) return "objMine must not be the detection area's own entity";
        return {};
    });
}

void Rada::onStart() {
    posPlayer = Ref<Entity>(engineRef().findWithTag("Player"));
    targetCount = 0;
}

void Rada::onTriggerEnter(Collider& other) {
    if (!other.entity() || other.entity()->layer() != layer::RiderParts) return;
    isGo_TargetEnable = true;
    ++targetCount;
}

void Rada::onTriggerExit(Collider& other) {
    if (!other.entity() || other.entity()->layer() != layer::RiderParts) return;
    --targetCount;
    // Several parts can be inside together, so a count going from 2 to 1 keeps the chase on.
    if (targetCount <= 0) isGo_TargetEnable = false;
}

void Rada::onFrame() { OnUpdate_Go_Target(); }

void Rada::OnUpdate_Go_Target() {
    if (!isGo_TargetEnable) return;
    // A revived rider is a new entity: follow it once the old one has gone.
    if (!posPlayer) posPlayer = Ref<Entity>(engineRef().findWithTag("Player"));
    Entity* mine = objMine.get();
    Entity* player = posPlayer.get();
    if (!mine || !player) return;
    // The share of the remaining gap covered this frame: at 0.02 s it is 2 * 0.02 = 0.04, so a gap
    // of 5 shrinks to 4.8. The cap at 1 keeps a frame longer than half a second from carrying the
    // mine past the rider.
    const float f = std::min(1.f, speed_go_Target * deltaTime());
    mine->setPosition(glm::mix(mine->position(), player->position(), f));
}

} // namespace tr
