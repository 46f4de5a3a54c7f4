/*
 * Turns trigger and contact events on one body part into calls on the father's controller, passing
 * the part's ID, and carries out the physical side of severing and bursting. The controller calls
 * back into Cut_Out and Part_Explore; isCutted and isExplorer let each take effect once, and both
 * finish in a delayed routine. Which call a trigger leads to depends on the hazard's tag, on
 * isBlood and on those two flags.
 */
#include "game/riders/dadson/BodyPartControll_An.h"

#include "game/riders/common/BodyPartHits.h"
#include <glm/geometric.hpp>

#include "game/level/GameManager.h"
#include "game/riders/dadson/PlayerControll_An.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/SpringJoint.h"
#include "platform/render/Sprite.h"

namespace tr {

void BodyPartControll_An::describe(TypeBuilder<BodyPartControll_An>& t) {
    t.field("ID", &BodyPartControll_An::ID)
        .field("objShows", &BodyPartControll_An::objShows)
        .field("objShows_out", &BodyPartControll_An::objShows_out)
        .field("myHingeJoints", &BodyPartControll_An::myHingeJoints)
        .field("mySpringJoints", &BodyPartControll_An::mySpringJoints)
        .field("Part_Parent", &BodyPartControll_An::Part_Parent)
        .field("Gameobject_Show", &BodyPartControll_An::Gameobject_Show)
        .field("Gameobject_Hide", &BodyPartControll_An::Gameobject_Hide)
        .field("SpriteRenders_Hide", &BodyPartControll_An::SpriteRenders_Hide)
        .field("Collider_Disable", &BodyPartControll_An::Collider_Disable)
        .field("Force_Explore_Part_Parent", &BodyPartControll_An::Force_Explore_Part_Parent);
    t.handler("Cut_Out", &BodyPartControll_An::Cut_Out)
        .handler("Part_Explore", &BodyPartControll_An::Part_Explore);
}

namespace {

constexpr int kHeadId = 1;
constexpr int kGroundLayer = 9;

// The tag may sit on the entity the collision reports or on the one that owns the collider; either
// is enough.
bool touchesTire(const Collision& c) {
    if (c.other && c.other->tag() == "tire") return true;
    return c.otherCollider && c.otherCollider->alive() && c.otherCollider->entity() &&
           c.otherCollider->entity()->tag() == "tire";
}

// The collider's own entity decides, and c.other is asked only when there is no live collider with
// an entity. A collider on a child entity is therefore judged by the child's layer.
bool touchesGround(const Collision& c) {
    const Entity* e = nullptr;
    if (c.otherCollider && c.otherCollider->alive()) e = c.otherCollider->entity();
    if (!e) e = c.other;
    return e && e->layer() == kGroundLayer;
}

PlayerControll_An* father(const char* why) {
    PlayerControll_An* pc = PlayerControll_An::instance.get();
    if (!pc) Log::get().warn(std::string("BodyPartControll_An: no father to ") + why);
    return pc;
}

Entity* container() {
    PlayerControll_An* pc = PlayerControll_An::instance.get();
    return pc ? pc->Body_out.get() : nullptr;
}

} // namespace

void BodyPartControll_An::onTriggerEnter(Collider& other) {
    Entity* hit = hazardThatHit(other);
    if (!hit) return;
    const std::string tag = hit->tag();
    if (!isHitTag(tag)) return;
    PlayerControll_An* pc = father("report a hit");
    if (!pc) return;
    auto bleed = [this] {
        if (GameManager* gm = GameManager::instance.get())
            gm->ShowBlood_Created(entity()->position());
        else
            Log::get().warn("BodyPartControll_An: no game manager to spill blood");
    };
    if (tag == "Enemy") {
        bleed();
        // Traced for part 3 with blood on: the first hit goes to TouchEnemy, which cuts it; the
        // second finds isCutted set and goes to Explore, which bursts it; a third only bleeds.
        if (pc->isBlood) {
            Log::get().info("ID : " + std::to_string(ID) + ";Enemy Name = " + hit->name());
            if (!isCutted)
                pc->TouchEnemy(ID);
            else if (!isExplorer)
                pc->Explore(ID);
        } else {
            pc->TouchEnemy_NoBloods(ID);
        }
    } else if (tag == "Arrow") {
        // Arrows are counted only with blood off; otherwise they keep their tag and do nothing
        // here.
        if (pc->isBlood) return;
        // Retagged first, so the same arrow touching a second part counts once.
        hit->setTag("Untagged");
        pc->TouchArrow_NoBloods(ID);
    } else if (tag == "Enemy_Drag") {
        bleed();
        // Ghim_EnemyDrag sets isGhim, so several parts caught together start it once.
        if (!pc->isGhim) pc->Ghim_EnemyDrag();
    } else if (tag == "Explorer") {
        bleed();
        if (pc->isBlood) {
            // -1 means the whole body: parts 0 to 9 burst, not just the one that was touched.
            pc->Explore(-1);
            Log::get().info("Explorer name = " + hit->name());
        } else {
            pc->TouchEnemy_NoBloods(ID);
        }
    }
}

void BodyPartControll_An::onContactEnter(const Collision& c) {
    if (touchesTire(c)) {
        if (PlayerControll_An* pc = father("report a tyre")) pc->Explore(ID);
    }
    if (ID == kHeadId && touchesGround(c)) {
        if (PlayerControll_An* pc = father("report a fall"))
            pc->CheckCollision_To_Ground(glm::length(c.relativeVelocity));
    }
}

void BodyPartControll_An::Cut_Out() {
    // The controller can ask again for a part already cut: bursting upper arm 2 also severs 3,
    // which an earlier hit may have taken off. The repeat must not restart the routine.
    if (isCutted) return;
    isCutted = true;
    for (auto& e : objShows)
        if (e) e->setActive(true);
    for (auto& e : objShows_out) {
        if (!e) continue;
        e->setActive(true);
        moveToContainer(e.get(), container(), "BodyPartControll_An");
    }
    startRoutine(Get_Out());
    if (PlayerControll_An* pc = PlayerControll_An::instance.get(); pc && !pc->gameOver())
        pc->Sound_Random_Ahh_Clips();
}

// For 2 seconds the severed part keeps its parent and its layer, and only then joins the other
// loose pieces.
Routine BodyPartControll_An::Get_Out() {
    co_await wait(2.f);
    moveToContainer(entity(), container(), "BodyPartControll_An");
    // Off the rider layer: a severed piece no longer wins, dies or triggers traps.
    entity()->setLayer(0);
}

void BodyPartControll_An::Part_Explore() {
    if (isExplorer) return;
    isExplorer = true;
    Entity* holder = Part_Parent.get();
    // A part without pieces still counts as burst, because the flag is already set, but its
    // sprites, colliders and joints are left as they are.
    if (!holder || holder->childCount() == 0) return;
    holder->setActive(true);
    startRoutine(Part_Explore_Delay(3.f));
    for (auto& s : SpriteRenders_Hide)
        if (s) s->setVisible(false);
    for (auto& c : Collider_Disable)
        if (c) c->setEnabled(false);
    for (auto& e : Gameobject_Show) {
        if (!e) continue;
        e->setActive(true);
        moveToContainer(e.get(), container(), "BodyPartControll_An");
    }
    for (auto& e : Gameobject_Hide)
        if (e) e->setActive(false);
    for (std::size_t i = 0; i < holder->childCount(); ++i) {
        Entity* piece = holder->child(i);
        // Sideways and upwards only: y is drawn from 0, never below.
        const float x = Random::get().range(-1.f, 1.f);
        const float y = Random::get().range(0.f, 1.f);
        glm::vec2 dir(x, y);
        // Normalising gives each piece the same push whatever was drawn: (0.3, 0.4) has length 0.5
        // and becomes (0.6, 0.8), a force of (120, 160) at the default 200. A draw of exactly zero
        // has no direction to normalise, so it goes straight up.
        dir = glm::length(dir) > 0.f ? glm::normalize(dir) : glm::vec2(0.f, 1.f);
        if (Body* body = piece->get<Body>())
            body->addForce(dir * Force_Explore_Part_Parent);
        else
            Log::get().warn("BodyPartControll_An: piece " + piece->path() + " has no body to throw");
    }
}

Routine BodyPartControll_An::Part_Explore_Delay(float _time) {
    co_await wait(_time);
    // The frozen, hidden part lets go of whatever it still held: a burst upper arm or thigh keeps
    // its hinge, and a static body would otherwise pin the live torso in mid-air.
    for (auto& h : myHingeJoints)
        if (h) h->setEnabled(false);
    for (auto& s : mySpringJoints)
        if (s) s->setEnabled(false);
    if (Body* b = entity()->get<Body>()) b->setType(BodyType::Static);
}

} // namespace tr
