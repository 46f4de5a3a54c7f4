#pragma once
// One of the hopping zombie's jointed parts: its sense of touch. A cutting hazard, an arrow, a
// grabbing enemy or an explosion that begins to overlap it is reported to the zombie controller,
// which decides what the hit does. One enemy contact anywhere closes every part to enemies for a
// moment. The part can also come off (Cut_Out) when the controller drops it.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"

namespace tr {

class DistanceJoint;
class HingeJoint;
class SpringJoint;

class Body_Part_JiangShi : public Behaviour {
    TR_COMPONENT_TYPE(Body_Part_JiangShi)
public:
    static void describe(TypeBuilder<Body_Part_JiangShi>& t);

    bool isCutted = false;
    int ID = 0;
    /// Shown on the body that stays when this part comes off.
    std::vector<Ref<Entity>> objShows;
    /// Shown and moved out with the part when it comes off.
    std::vector<Ref<Entity>> objShows_out;
    /// The joints that hold this part, addressed by index by the controller.
    std::vector<Ref<HingeJoint>> myHingeJoints;
    std::vector<Ref<SpringJoint>> mySpringJoints;
    std::vector<Ref<DistanceJoint>> myDistanceJoints;

    void onTriggerEnter(Collider& other) override;

    /// The part comes off: its pieces are shown, and 2 s later it moves under Body_out on layer 0.
    void Cut_Out();
    Routine Get_Out();
};

} // namespace tr
