#pragma once
// Scenery culler: of its direct children only those near the rider stay active, so a long level
// with much scenery costs what the stretch around the rider costs. Once the game is over it stops
// hiding, and the scenery around the rider's last place stays.
#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"

namespace tr {

class Enviroment_showhide_Obj : public Behaviour {
    TR_COMPONENT_TYPE(Enviroment_showhide_Obj)
public:
    static void describe(TypeBuilder<Enviroment_showhide_Obj>& t);

    Ref<Entity> PlayerTrans;
    /// World units: children at this distance or farther are hidden.
    float dis_to_hide = 80.f;

    void onStart() override;
    void onPhysicsStep() override;
    void Show_Hide();
};

} // namespace tr
