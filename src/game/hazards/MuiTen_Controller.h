#pragma once
// A push strip: while a rider part is in its area the rider is pushed, once a frame, along the
// direction from its start point to its end point. The first part to leave stops the push.
#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"

namespace tr {

class Collider;

class MuiTen_Controller : public Behaviour {
    TR_COMPONENT_TYPE(MuiTen_Controller)
public:
    static void describe(TypeBuilder<MuiTen_Controller>& t);

    /// Entry 0 the start point, entry 1 the end point of the push.
    std::vector<Ref<Entity>> Obj_Begin_End;
    float Force = 50.f;
    glm::vec2 Force_Vector{0.f};
    bool isPush_Enable = false;

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void OnUpdate_Push_Player();
};

} // namespace tr
