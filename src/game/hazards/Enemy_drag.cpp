/*
 * Ends the level when a rider part touches the grip, and carries the rider off if he is pinned. At
 * start the name of the entity tagged "Player" is turned into Char, which later selects both the
 * controller whose isGhim flag is read and the entity to be carried. The contact handler keeps no
 * flag of its own, so further parts run it again; the parent test near its end keeps the carrying
 * from being repeated.
 */
#include "game/hazards/Enemy_drag.h"

#include <string>

#include "game/Layers.h"
#include "game/level/GameManager.h"
#include "game/riders/dadson/PlayerControll_An.h"
#include "game/riders/segway/PlayerController.h"
#include "game/riders/wheelchair/WheelChair_Control.h"
#include "game/riders/zombie/JiangShi_Control.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"

namespace tr {

namespace {

template <class Controller>
bool pinnedBy(const Ref<Controller>& instance) {
    const Controller* c = instance.get();
    // No live controller counts as pinned, so the carrying goes ahead rather than leaving the
    // rider behind.
    return !c || c->isGhim;
}

} // namespace

void Enemy_drag::describe(TypeBuilder<Enemy_drag>&) {}

int Enemy_drag::charFor(const std::string& rootName) {
    if (rootName == "DadSon") return 2;
    if (rootName == "JiangShi") return 3;
    if (rootName == "WheelChair_Guy") return 4;
    return 1;
}

void Enemy_drag::onStart() { GetChar_by_Name(); }

void Enemy_drag::GetChar_by_Name() {
    // With no entity tagged "Player", Char keeps the value it had, 1 unless changed.
    if (Entity* player = engineRef().findWithTag("Player")) Char = charFor(player->name());
    Log::get().info("Enemy Drag; char = " + std::to_string(Char));
}

bool Enemy_drag::pinned() const {
    switch (Char) {
    case 1:
        return pinnedBy(PlayerController::instance);
    case 2:
        return pinnedBy(PlayerControll_An::instance);
    case 3:
        return pinnedBy(JiangShi_Control::instance);
    case 4:
        return pinnedBy(WheelChair_Control::instance);
    default:
        return false;
    }
}

void Enemy_drag::onTriggerEnter(Collider& other) {
    Entity* part = other.entity();
    if (!part || part->layer() != layer::RiderParts) return;
    if (part->tag() == "Baby" || part->tag() == "BikeBody") return;

    Entity& self = *entity();
    Entity* player = engineRef().findWithTag("Player");
    GameManager::Disable_All_Scripts_On_Child(player);
    // Its parts are retired now: a rider stopped but never pinned would leave the level running
    // with nobody able to finish it.
    if (GameManager* gm = GameManager::instance.get())
        gm->Gameover();
    else
        Log::get().warn("Enemy_drag: no game manager to end the level");

    if (!pinned()) return;
    // The Segway rider is carried by his root; the other three by the entity tagged "Man".
    Entity* carried = Char == 1 ? player : engineRef().findWithTag("Man");
    if (!carried) {
        Log::get().warn("Enemy_drag on " + self.path() + ": no rider to carry away");
        return;
    }
    if (Body* body = part->get<Body>()) body->setType(BodyType::Static);
    // A parent may not end up below its own child, and a rider already attached here needs no
    // second attachment.
    if (carried == &self || self.isDescendantOf(carried) || carried->parent() == &self) return;
    carried->setParent(&self, true);
    // By tag: the rider's parts are all named "Died" by now.
    Log::get().info("Enemy Drag; carry " + carried->tag());
}

} // namespace tr
