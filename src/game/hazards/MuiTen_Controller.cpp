/*
 * Works out one push vector from two marker entities at start, then applies it to the rider's body
 * on each frame while the push flag is on. The contact handlers only set or clear that flag; the
 * frame update does the pushing. The markers are read once, so moving them later does not change
 * the push.
 */
#include "game/hazards/MuiTen_Controller.h"

#include <glm/geometric.hpp>

#include "game/Layers.h"
#include "game/hazards/HazardLists.h"
#include "platform/core/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"

namespace tr {

void MuiTen_Controller::describe(TypeBuilder<MuiTen_Controller>& t) {
    t.field("Obj_Begin_End", &MuiTen_Controller::Obj_Begin_End).field("Force", &MuiTen_Controller::Force);
    t.check([](const MuiTen_Controller& m) -> std::string {
        if (m.Obj_Begin_End.size() < 2)
            return "Obj_Begin_End needs two entities: the start and the end of the push";
        // The size and empty-entry tests must come before the position test, which reads through
        // both entries.
        if (std::string p = hazards::noEmptyEntry("Obj_Begin_End", m.Obj_Begin_End); !p.empty()) return p;
        if (m.Obj_Begin_End[0]->position() == m.Obj_Begin_End[1]->position())
            return "Obj_Begin_End: the start and the end are at the same place, so there is no direction";
        return {};
    });
}

void MuiTen_Controller::onStart() {
    Entity* from = Obj_Begin_End.size() >= 2 ? Obj_Begin_End[0].get() : nullptr;
    Entity* to = Obj_Begin_End.size() >= 2 ? Obj_Begin_End[1].get() : nullptr;
    if (!from || !to) {
        Log::get().warn("MuiTen_Controller on " + entity()->path() +
                        ": no start and end point; it never pushes");
        return;
    }
    glm::vec3 d = to->position() - from->position();
    glm::vec2 flat(d.x, d.y);
    const float len = glm::length(glm::vec3(d));
    // The length includes z, but only x and y are kept. With Force 50, an offset of (3, 4, 0) has
    // length 5 and gives (30, 40); markers at the same place give no push instead of a division by
    // zero.
    Force_Vector = len > 0.f ? flat / len * Force : glm::vec2(0.f);
}

void MuiTen_Controller::onTriggerEnter(Collider& other) {
    if (other.entity() && other.entity()->layer() == layer::RiderParts) isPush_Enable = true;
}

void MuiTen_Controller::onTriggerExit(Collider& other) {
    if (other.entity() && other.entity()->layer() == layer::RiderParts) isPush_Enable = false;
}

void MuiTen_Controller::onFrame() { OnUpdate_Push_Player(); }

void MuiTen_Controller::OnUpdate_Push_Player() {
    if (!isPush_Enable) return;
    Entity* player = engineRef().findWithTag("Player");
    // The impulse goes to the body on the "Player" entity itself, whichever part entered the area.
    Body* body = player ? player->get<Body>() : nullptr;
    if (body) body->addImpulse(Force_Vector);
}

} // namespace tr
