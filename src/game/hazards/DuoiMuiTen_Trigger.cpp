#include "game/hazards/DuoiMuiTen_Trigger.h"

#include "game/Layers.h"
#include "game/audio/SoundManager.h"
#include "game/riders/dadson/PlayerControll_An.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/SpringJoint.h"
#include "platform/render/Sprite.h"

namespace tr {

void DuoiMuiTen_Trigger::describe(TypeBuilder<DuoiMuiTen_Trigger>& t) {
    t.field("myParent", &DuoiMuiTen_Trigger::myParent).field("objBlood", &DuoiMuiTen_Trigger::objBlood);
    t.check([](const DuoiMuiTen_Trigger& d) -> std::string {
        if (!d.myParent) return "myParent (the arrow's root) is not set";
        if (!d.myParent->get<Body>()) return "myParent: " + d.myParent->path() + " has no Body";
        return {};
    });
}

// On the father-and-son level only the father's own parts bleed, not the son's nor the bicycle's.
bool DuoiMuiTen_Trigger::fatherRiderLevel() { return PlayerControll_An::instance.get() != nullptr; }

void DuoiMuiTen_Trigger::onTriggerEnter(Collider& other) {
    if (isHit) return;
    Entity* hit = other.entity();
    if (!hit) return;
    if (hit->layer() == layer::RiderParts)
        stickInto(hit);
    else if (hit->layer() == layer::Ground)
        stopOnGround();
}

void DuoiMuiTen_Trigger::stickInto(Entity* part) {
    isHit = true;
    Entity* arrow = myParent.get();
    if (!arrow) {
        Log::get().warn("DuoiMuiTen_Trigger on " + entity()->path() + ": the arrow's root is gone");
        return;
    }
    Body* body = arrow->get<Body>();
    if (body) body->setVelocity({0.f, 0.f});
    arrow->setParent(part, true);
    if (Sprite* partSprite = part->get<Sprite>())
        if (Sprite* own = entity()->get<Sprite>()) own->sortingOrder = partSprite->sortingOrder;
    if (auto* spring = arrow->get<SpringJoint>()) arrow->removeComponent(spring);
    if (auto* hinge = arrow->get<HingeJoint>()) arrow->removeComponent(hinge);
    if (body) arrow->removeComponent(body);
    for (Collider* c : entity()->getAll<Collider>()) c->setEnabled(false);
    bool bleeds = true;
    if (fatherRiderLevel()) bleeds = part->tag() == "Man" || part->tag() == "ManBody";
    if (bleeds) {
        if (Entity* blood = objBlood.get())
            blood->setActive(true);
        else
            Log::get().warn("DuoiMuiTen_Trigger on " + entity()->path() + ": no blood to show");
    }
    if (SoundManager* sm = SoundManager::instance.get()) sm->soundArrow_Hit_Player();
    Log::get().info("arrow stuck in " + part->name());
}

void DuoiMuiTen_Trigger::stopOnGround() {
    isHit = true;
    Entity* arrow = myParent.get();
    if (Body* body = arrow ? arrow->get<Body>() : nullptr) {
        body->setVelocity({0.f, 0.f});
        arrow->removeComponent(body);
    }
    // Spent: every rider counts what is tagged "Arrow", and one lying on the ground must not count
    // as a hit when he rolls over it. It goes after a while, so that a turret firing all level
    // long does not leave a carpet of them.
    entity()->setTag("Untagged");
    if (arrow) {
        arrow->setTag("Untagged");
        arrow->destroy(kGroundLife);
    }
    if (SoundManager* sm = SoundManager::instance.get()) sm->soundArrow_Hit_Ground();
}

} // namespace tr
