#pragma once
// A direction switch: shows one entity list and hides another according to whether a watched
// entity moves up or down (or left or right), sampled twenty times a second.
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"

namespace tr {

class Multi_Velocity : public Behaviour {
    TR_COMPONENT_TYPE(Multi_Velocity)
public:
    static void describe(TypeBuilder<Multi_Velocity>& t);

    bool isUp = true;
    bool isLeft = false;
    static constexpr float Time_To_Check = 0.05f;
    float Time_to_Check_timer = 0.f;
    bool checkUp = false;
    bool checkLeft = false;
    Ref<Entity> TargetPos;
    glm::vec3 myPos{0.f};
    std::vector<Ref<Entity>> obj_hide;
    std::vector<Ref<Entity>> obj_show;

    void onStart() override;
    void onFrame() override;
    void OnUpdate_Check_Up_left();
    void Gogo();
};

} // namespace tr
