#pragma once
// A scripted event: when a rider part (or anything on the set layer or with the set tag) enters,
// or leaves, the trigger area, it hides and shows entities, sprites, sounds and colliders, plays an
// animation, shakes the camera, switches hinge joints after a delay and drops entities by giving
// them bodies. A collapsing bar is one of these.
#include <string>
#include <vector>

#include "game/Layers.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"

namespace tr {

class Collider;
class HingeJoint;
class SoundSource;
class Sprite;

class Multi_Trigger : public Behaviour {
    TR_COMPONENT_TYPE(Multi_Trigger)
public:
    static void describe(TypeBuilder<Multi_Trigger>& t);

    bool isTriggerExit = false;
    bool isTouch_one_time = false;
    bool isTouched = false;
    std::string strTag_Collider;
    int Layer_Collider = layer::RiderParts;
    std::vector<Ref<Entity>> Obj_hide;
    std::vector<Ref<Entity>> Obj_show;
    std::vector<Ref<Sprite>> Spr_Hide;
    std::vector<Ref<Sprite>> Spr_Show;
    std::vector<Ref<SoundSource>> Aus_Enable;
    std::vector<Ref<SoundSource>> Aus_Disable;
    Ref<Entity> ani_To_Play;
    std::string ani_Clip_To_Play;
    bool isShake_Camera = false;
    std::vector<Ref<HingeJoint>> myHingeJoints;
    float myHingeJoint_Timer = 0.f;
    bool isHingeEnable = false;
    std::vector<Ref<Collider>> ColliderShow;
    std::vector<Ref<Collider>> ColliderHide;
    std::vector<Ref<Entity>> obj_Add_Rigid;
    std::vector<float> Rigid_Mass;
    std::vector<float> Rigid_Gravity;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    /// Runs the firing sequence once (unless spent).
    void Go();
    /// Waits `_timer` seconds of game time, then sets every joint of myHingeJoints to `_enable`.
    Routine HingeEnable(bool _enable, float _timer);

private:
    bool qualifies(const Collider& other) const;
};

} // namespace tr
