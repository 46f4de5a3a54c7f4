#pragma once
// The tail of an arrow: the first rider part it touches keeps the arrow (the arrow becomes a child
// of that part and stops simulating), bleeds and sounds; the ground stops it where it lands, spent,
// and it goes a few seconds later. After its first hit it ignores everything.
#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"

namespace tr {

class Collider;

class DuoiMuiTen_Trigger : public Behaviour {
    TR_COMPONENT_TYPE(DuoiMuiTen_Trigger)
public:
    static void describe(TypeBuilder<DuoiMuiTen_Trigger>& t);

    /// The arrow's root: it carries the body (and may carry a spring and a hinge joint).
    Ref<Entity> myParent;
    /// Blood shown once the arrow sticks in the rider; inactive until then.
    Ref<Entity> objBlood;
    bool isHit = false;
    /// Seconds an arrow that missed lies on the ground before it goes.
    static constexpr float kGroundLife = 6.f;

    void onTriggerEnter(Collider& other) override;

private:
    void stickInto(Entity* part);
    void stopOnGround();
    static bool fatherRiderLevel();
};

} // namespace tr
