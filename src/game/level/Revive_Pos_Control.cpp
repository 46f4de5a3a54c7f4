#include "game/level/Revive_Pos_Control.h"

#include "platform/core/Engine.h"

namespace tr {

void Revive_Pos_Control::describe(TypeBuilder<Revive_Pos_Control>&) {}

glm::vec3 Revive_Pos_Control::pointerWorld() const {
    // The input already speaks world coordinates (converted through the main camera).
    const glm::vec2 p = engineRef().input().pointerWorld();
    return {p.x, p.y, entity()->position().z};
}

void Revive_Pos_Control::onPointerDown() {
    grabbed_ = true;
    mousePos = pointerWorld();
    offset = entity()->position() - mousePos;
}

void Revive_Pos_Control::onPointerDrag() {
    mousePos = pointerWorld();
    entity()->setPosition(mousePos + offset);
}

} // namespace tr
