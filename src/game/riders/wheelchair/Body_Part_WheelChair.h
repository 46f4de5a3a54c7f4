#pragma once
// One of the wheelchair rider's parts: its sense of touch. A cutting hazard, an arrow, a grabbing
// enemy or an explosion entering it is reported with its number to the wheelchair controller, and
// the head tells the controller how hard it struck the ground. It also comes off when asked.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"

namespace tr {

class HingeJoint;
class SpringJoint;

class Body_Part_WheelChair : public Behaviour {
    TR_COMPONENT_TYPE(Body_Part_WheelChair)
public:
    static void describe(TypeBuilder<Body_Part_WheelChair>& t);

    // Fields, in declaration order ------------------------------------------------------------
    /// This part's index in the controller's bodyList.
    int ID = 0;
    bool isCutted = false;
    /// Wound marks shown when the part comes off.
    std::vector<Ref<Entity>> objShows;
    /// Pieces shown when the part comes off and moved at once under the severed-parts holder.
    std::vector<Ref<Entity>> objShows_out;
    /// The joints that hold this part, addressed by index by the controller.
    std::vector<Ref<HingeJoint>> myHingeJoints;
    std::vector<Ref<SpringJoint>> mySpringJoints;

    void onTriggerEnter(Collider& other) override;
    void onContactEnter(const Collision& c) override;

    /// The part comes off: wounds shown, and 2 s later it joins the severed parts on layer 0.
    void Cut_Out();
    Routine Get_Out();
};

} // namespace tr
