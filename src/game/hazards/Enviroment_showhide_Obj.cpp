/*
 * Looks the rider up by tag, then on each physics step compares every live direct child's distance
 * from him with dis_to_hide and switches the child on or off. An empty rider reference is looked
 * up again in the same pass. While there is no rider, the children keep the state they have.
 */
#include "game/hazards/Enviroment_showhide_Obj.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "game/level/GameManager.h"
#include "platform/core/Engine.h"

namespace tr {

void Enviroment_showhide_Obj::describe(TypeBuilder<Enviroment_showhide_Obj>& t) {
    t.fieldWith("dis_to_hide", "a distance above 0",
                [](Enviroment_showhide_Obj& s, const FieldValue& j, const LoadContext&, std::string&) {
                    // The type test comes first so that only a number is converted. NaN and
                    // infinity are refused, since neither gives a usable limit.
                    if (!j.is_number() || !std::isfinite(j.get<float>()) || j.get<float>() <= 0.f)
                        return false;
                    s.dis_to_hide = j.get<float>();
                    return true;
                });
}

void Enviroment_showhide_Obj::onStart() { PlayerTrans = engineRef().findWithTag("Player"); }

void Enviroment_showhide_Obj::onPhysicsStep() { Show_Hide(); }

void Enviroment_showhide_Obj::Show_Hide() {
    // A revived rider is a new entity: follow him rather than the one who died.
    if (!PlayerTrans) PlayerTrans = engineRef().findWithTag("Player");
    const Entity* player = PlayerTrans.get();
    if (!player) return;
    const glm::vec3 at = player->position();
    const GameManager* gm = GameManager::instance.get();
    Entity* self = entity();
    for (std::size_t i = 0; i < self->childCount(); ++i) {
        Entity* child = self->child(i);
        if (!child || !child->alive()) continue;
        // With the default 80, a child at 79.9 is shown and one at exactly 80 is hidden.
        if (glm::distance(at, child->position()) < dis_to_hide) {
            if (!child->activeSelf()) child->setActive(true);
        } else {
            if (gm && gm->isGameOver) return;
            if (child->activeSelf()) child->setActive(false);
        }
    }
}

} // namespace tr
