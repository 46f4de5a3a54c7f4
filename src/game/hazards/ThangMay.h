#pragma once
// A lift: moves an entity through its waypoints at a set speed and back to the first one at a
// second speed, once or over and over, and swaps two entity lists at the last and the first
// waypoint. It moves its entity by code in the physics step, so a kinematic body there carries
// whatever stands on it. A kinematic body does not yield, so whatever it presses against solid
// ground or a ceiling would be driven through it: the lift holds while it presses anything, and
// its crush area (a cutting hazard) switches on against the rider parts it squeezes.
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"
#include "platform/physics/Body.h"

namespace tr {

class ThangMay : public Behaviour {
    TR_COMPONENT_TYPE(ThangMay)
public:
    static void describe(TypeBuilder<ThangMay>& t);

    std::vector<Ref<Entity>> target;
    float speed = 1.5f;
    float speed_Back = 0.f;
    Ref<Entity> bodyPos;
    glm::vec3 Move_direction{0.f};
    bool isLoop = true;
    bool isGo_Enable = true;
    int index = 0;
    std::vector<Ref<Entity>> Obj_hide;
    std::vector<Ref<Entity>> Obj_show;
    /// Optional inactive area tagged "Enemy" on the moving entity, switched on while the lift
    /// presses something into solid ground.
    Ref<Entity> Crush;

    void onStart() override;
    void onPhysicsStep() override;

    void goToTarget();
    /// At the last waypoint: Obj_hide hidden, Obj_show shown.
    void Action_After_Finish();
    /// At the home waypoint: Obj_hide shown, Obj_show hidden.
    void UnAction_After_Finish();

    /// Whether the lift, on its current leg, presses a loose body into something solid (ground, a
    /// wall, a ceiling) deeper than a crush allows.
    bool pressesIntoSolid() const;

private:
    /// Unit direction from bodyPos to waypoint `index` (zero when on it, or the waypoint has gone).
    glm::vec3 directionTo(int i) const;

    // Asked every physics step: kept between steps so the check does not allocate.
    mutable std::vector<BodyContact> liftContacts_;
    mutable std::vector<BodyContact> looseContacts_;
};

} // namespace tr
