#pragma once
// The revive marker: follows the pointer while the player drags it, keeping the distance it had
// to the pointer when the drag began.
#include <glm/vec3.hpp>

#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class Revive_Pos_Control : public Behaviour {
    TR_COMPONENT_TYPE(Revive_Pos_Control)
public:
    static void describe(TypeBuilder<Revive_Pos_Control>& t);

    glm::vec3 mousePos{0.f};
    glm::vec3 offset{0.f};

    void onPointerDown() override;
    void onPointerDrag() override;
    void onEnabled() override { grabbed_ = false; }

    /// The player has taken hold of the marker since it was last shown.
    bool grabbed() const { return grabbed_; }

private:
    glm::vec3 pointerWorld() const;
    bool grabbed_ = false;
};

} // namespace tr
