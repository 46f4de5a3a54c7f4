#pragma once
// A scripted event with delays: every rider part that enters starts five timed actions (an
// animation, a push of the rider, a sound, showing and hiding entities, adding and removing
// bodies). A part leaving while others stay inside calls off the push and the sound still to come.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"

namespace tr {

class Collider;
class SoundSource;

class Delay_Trigger : public Behaviour {
    TR_COMPONENT_TYPE(Delay_Trigger)
public:
    static void describe(TypeBuilder<Delay_Trigger>& t);

    Ref<Entity> Ani_To_Play;
    std::string ani_Clip_To_Play;
    float ani_delay_time = 0.f;
    glm::vec3 Direct_To_Push{0.f};
    float Force_To_Push = 0.f;
    float Force_delay_time = 0.f;
    Ref<SoundSource> Au_To_Play;
    float Au_delay_time = 0.f;
    std::vector<Ref<Entity>> obj_Show;
    std::vector<Ref<Entity>> obj_Hide;
    float obj_Show_Hide_delay_time = 0.f;
    std::vector<Ref<Entity>> obj_add_Rig;
    std::vector<Ref<Entity>> obj_Remove_Rig;
    float Rig_add_remove_delay_time = 0.f;
    int TriggerCount = 0;
    bool isTriggerEnable = true;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    Routine Delay_Animaton(float _timer);
    Routine Delay_Push(float _timer);
    Routine Delay_Sound(float _timer);
    Routine Delay_Show_Hide_obj(float _timer);
    Routine Delay_Add_Remove_Body(float _timer);
};

} // namespace tr
