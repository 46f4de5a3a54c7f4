/*
 * Swaps chosen properties of the rider while his parts are inside a trigger and swaps them back
 * afterwards. onStart records the old gravity scales and breaking speed, onTriggerEnter and
 * onTriggerExit count the parts, and Target_Enter and Target_Exit apply and undo the changes. Both
 * use the same conditions, so a setting that was left alone on entry is not touched on exit
 * either.
 */
#include "game/hazards/Change_Player_Property_Trigger.h"

#include <string>

#include "game/Layers.h"
#include "game/riders/segway/BodyPartController.h"
#include "game/riders/segway/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"

namespace tr {

namespace {

// Null when there is no PlayerController, and the callbacks below then return without doing
// anything.
PlayerController* segwayRider() { return PlayerController::instance.get(); }

} // namespace

void Change_Player_Property_Trigger::describe(TypeBuilder<Change_Player_Property_Trigger>& t) {
    t.field("New_Force_Break", &Change_Player_Property_Trigger::New_Force_Break)
        .field("New_Gravitys", &Change_Player_Property_Trigger::New_Gravitys)
        .field("Rig_To_Change_Grav", &Change_Player_Property_Trigger::Rig_To_Change_Grav)
        .field("isParent", &Change_Player_Property_Trigger::isParent)
        .field("Player_Parent", &Change_Player_Property_Trigger::Player_Parent)
        .field("isStand_Hinge", &Change_Player_Property_Trigger::isStand_Hinge);
    // These two do not touch triggerCount, so a call through a handler applies or undoes the
    // changes whatever the number of parts inside.
    t.handler("Target_Enter", &Change_Player_Property_Trigger::Target_Enter)
        .handler("Target_Exit", &Change_Player_Property_Trigger::Target_Exit);
    t.check([](const Change_Player_Property_Trigger& z) -> std::string {
        const auto& rigs = z.Rig_To_Change_Grav;
        const bool riderOnly = rigs.size() == 1 && !rigs[0];
        // More bodies than gravities is accepted: with three bodies and two scales, the third body
        // keeps its own gravity.
        if (rigs.size() < z.New_Gravitys.size())
            return "Rig_To_Change_Grav has " + std::to_string(rigs.size()) + " bodies for " +
                   std::to_string(z.New_Gravitys.size()) + " New_Gravitys";
        if (!riderOnly)
            for (std::size_t i = 0; i < rigs.size(); ++i)
                if (!rigs[i])
                    return "Rig_To_Change_Grav entry " + std::to_string(i) +
                           " is empty (null); only a list of one empty entry stands for the rider";
        if (z.isParent && !z.Player_Parent) return "isParent is set but Player_Parent names no entity";
        return {};
    });
}

void Change_Player_Property_Trigger::onStart() {
    PlayerController* pc = segwayRider();
    if (!pc) return;
    // Must come before the scales are read below, or the rider's slot would still be empty and the
    // fallback of 1 would be stored instead of his real scale.
    if (Rig_To_Change_Grav.size() == 1 && !Rig_To_Change_Grav[0]) {
        if (Entity* player = engineRef().findWithTag("Player")) Rig_To_Change_Grav[0] = player->get<Body>();
    }
    Old_Gravitys.assign(New_Gravitys.size(), 1.f);
    for (std::size_t i = 0; i < Old_Gravitys.size(); ++i)
        if (i < Rig_To_Change_Grav.size())
            if (Body* b = Rig_To_Change_Grav[i].get()) Old_Gravitys[i] = b->gravityScale();
    // Old values are taken here and not on entry, because Target_Enter runs once for each part and
    // the second part would record values that are already changed.
    old_Force_Break = pc->Force_Break_When_Grounded;
}

void Change_Player_Property_Trigger::onTriggerEnter(Collider& other) {
    if (!segwayRider() || !other.entity() || other.entity()->layer() != layer::RiderParts) return;
    // The rider is made of several parts, so they are counted: after three have entered, the first
    // two exits leave 2 and 1, and only the third reaches 0 and undoes the changes. Target_Enter
    // repeats for each part but assigns the same values.
    ++triggerCount;
    Target_Enter();
}

void Change_Player_Property_Trigger::onTriggerExit(Collider& other) {
    if (!segwayRider() || !other.entity() || other.entity()->layer() != layer::RiderParts) return;
    if (--triggerCount <= 0) Target_Exit();
}

void Change_Player_Property_Trigger::setGravities(const std::vector<float>& scales) {
    // Stops at the shorter of the two lists, so a scale without a body or a body without a scale
    // is passed over.
    for (std::size_t i = 0; i < scales.size() && i < Rig_To_Change_Grav.size(); ++i) {
        if (Body* b = Rig_To_Change_Grav[i].get())
            b->setGravityScale(scales[i]);
        else
            Log::get().warn("Change_Player_Property_Trigger on " + entity()->path() + ": body " +
                            std::to_string(i) + " is gone; skipped");
    }
}

void Change_Player_Property_Trigger::setStandHinge(bool on) {
    PlayerController* pc = segwayRider();
    // The standing joint is the second hinge of the first body in the rider's list; a gap at any
    // step of this chain ends in the warning below.
    BodyPartController* torso = pc && !pc->bodyList.empty() ? pc->bodyList[0].get() : nullptr;
    HingeJoint* joint = torso && torso->myHingeJoints.size() > 1 ? torso->myHingeJoints[1].get() : nullptr;
    if (!joint) {
        Log::get().warn("Change_Player_Property_Trigger on " + entity()->path() +
                        ": the torso has no standing joint");
        return;
    }
    joint->setEnabled(on);
}

void Change_Player_Property_Trigger::Target_Enter() {
    PlayerController* pc = segwayRider();
    if (!pc) return;
    if (!New_Gravitys.empty()) setGravities(New_Gravitys);
    if (New_Force_Break != 0.f) pc->Force_Break_When_Grounded = New_Force_Break;
    if (isParent) Get_Parent(true);
    if (isStand_Hinge) setStandHinge(true);
}

void Change_Player_Property_Trigger::Target_Exit() {
    PlayerController* pc = segwayRider();
    if (!pc) return;
    if (!New_Gravitys.empty()) setGravities(Old_Gravitys);
    if (New_Force_Break != 0.f) pc->Force_Break_When_Grounded = old_Force_Break;
    if (isParent) Get_Parent(false);
    if (isStand_Hinge) setStandHinge(false);
}

void Change_Player_Property_Trigger::Get_Parent(bool _isParent) {
    Entity* player = engineRef().findWithTag("Player");
    if (!player) return;
    // A null parent detaches the rider.
    Entity* parent = _isParent ? Player_Parent.get() : nullptr;
    if (_isParent && !parent) {
        Log::get().warn("Change_Player_Property_Trigger on " + entity()->path() + ": Player_Parent is gone");
        return;
    }
    // A rider carried off by an enemy stays with the enemy.
    if (!_isParent && player->parent() != Player_Parent.get()) return;
    // Hanging the rider under himself or under one of his own children would make a loop in the
    // hierarchy.
    if (parent && (parent == player || parent->isDescendantOf(player))) return;
    player->setParent(parent, true);
}

} // namespace tr
