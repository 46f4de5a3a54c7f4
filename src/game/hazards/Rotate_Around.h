#pragma once
// A rotator: spins its entity at a constant rate, or turns a target through a list of angles, once
// or over and over, showing one entity per angle reached. Angles are world angles about z in
// degrees (0 up to 360); a turn does not wrap at 360, so from 10 to 350 it goes the long way round.
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"

namespace tr {

class Rotate_Around : public Behaviour {
    TR_COMPONENT_TYPE(Rotate_Around)
public:
    static void describe(TypeBuilder<Rotate_Around>& t);

    bool isRot_From_To_Enable = false;
    float RotateSpeed = 100.f;
    glm::vec3 Rotate_Vec{0.f};
    Ref<Entity> Tran_Target;
    std::vector<float> Angles;
    float currentAngle = 0.f;
    bool isLoop = false;
    int index = 0;
    bool isGo_Enable = true;
    std::vector<Ref<Entity>> Obj_hide;
    std::vector<Ref<Entity>> Obj_show;
    std::vector<Ref<Entity>> Obj_Flipflop;

    void onStart() override;
    void onFrame() override;

    void Rotate();
    void Rotate_From_To();
    /// Hides every entity of Obj_Flipflop and shows entry `_index`.
    void Obj_FlipFlop_Work(int _index);
    /// A non-looping rotator has finished: Obj_hide hidden, Obj_show shown.
    void Obj_Work();
};

} // namespace tr
