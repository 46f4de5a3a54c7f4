/*
 * Turns trigger contacts of one body part into reports to the shared PlayerController, and carries
 * out the part's loss by cut or explosion. The hazard's tag picks the reaction, and the rider's
 * isBlood flag picks the variant of it. An "Enemy" hit that comes while the rider's accident lock
 * is on also waits in heldBack_, until the physics step delivers it or the exit event withdraws
 * it. Cut_Out and Part_Explore each act a single time, guarded by isCutted and isExplorer, which
 * nothing here resets.
 */
#include "game/riders/segway/BodyPartController.h"

#include <algorithm>

#include "game/riders/common/BodyPartHits.h"
#include <glm/geometric.hpp>

#include "game/audio/SoundManager.h"
#include "game/level/GameManager.h"
#include "game/riders/segway/PlayerController.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/SpringJoint.h"
#include "platform/render/Sprite.h"

namespace tr {

void BodyPartController::describe(TypeBuilder<BodyPartController>& t) {
    t.field("ID", &BodyPartController::ID)
        .field("objShows", &BodyPartController::objShows)
        .field("objShows_out", &BodyPartController::objShows_out)
        .field("myHingeJoints", &BodyPartController::myHingeJoints)
        .field("mySpringJoints", &BodyPartController::mySpringJoints)
        .field("myDistanceJoints", &BodyPartController::myDistanceJoints)
        .field("Part_Parent", &BodyPartController::Part_Parent)
        .field("Gameobject_Show", &BodyPartController::Gameobject_Show)
        .field("SpriteRenders_Hide", &BodyPartController::SpriteRenders_Hide)
        .field("Collider_Disable", &BodyPartController::Collider_Disable)
        .field("Force_Explore_Part_Parent", &BodyPartController::Force_Explore_Part_Parent);
    t.handler("Cut_Out", &BodyPartController::Cut_Out)
        .handler("Part_Explore", &BodyPartController::Part_Explore);
}

namespace {

constexpr std::size_t kCutCry = 5;

// Every failed call writes a log line, so code that runs in each step should read the instance
// directly, as onPhysicsStep does.
PlayerController* rider(const char* why) {
    PlayerController* pc = PlayerController::instance.get();
    if (!pc) Log::get().warn(std::string("BodyPartController: no Segway rider to ") + why);
    return pc;
}

GameManager* manager() { return GameManager::instance.get(); }

} // namespace

void BodyPartController::onTriggerExit(Collider& other) {
    Entity* hit = hazardThatHit(other);
    if (!hit) return;
    auto it = std::find_if(heldBack_.begin(), heldBack_.end(),
                           [hit](const Ref<Entity>& e) { return e.get() == hit; });
    // Only one entry goes, as the same hazard may be listed once for each time it entered during
    // the lock.
    if (it != heldBack_.end()) heldBack_.erase(it);
}

void BodyPartController::onPhysicsStep() {
    if (heldBack_.empty()) return;
    // A hazard may be destroyed or retagged while it waits, and must not hurt the part after that.
    std::erase_if(heldBack_, [](const Ref<Entity>& e) { return !e || e->tag() != "Enemy"; });
    PlayerController* pc = PlayerController::instance.get();
    if (isCutted || !pc || !pc->isBlood) {
        heldBack_.clear();
        return;
    }
    if (heldBack_.empty() || pc->accidentLocked()) return;
    // However many hazards waited, the part reports one hit: three entries still give a single
    // TouchEnemy(ID). After game over they are dropped without a report.
    heldBack_.clear();
    if (GameManager* gm = manager(); gm && gm->isGameOver) return;
    pc->TouchEnemy(ID);
}

void BodyPartController::onTriggerEnter(Collider& other) {
    if (isCutted) return;
    Entity* hit = hazardThatHit(other);
    if (!hit) return;
    const std::string& tag = hit->tag();
    if (!isHitTag(tag)) return;

    auto bleed = [this] {
        if (GameManager* gm = manager())
            gm->ShowBlood_Created(entity()->position());
        else
            Log::get().warn("BodyPartController: no game manager to spill blood");
    };

    if (tag == "Enemy") {
        bleed();
        if (PlayerController* pc = rider("report a hit")) {
            if (pc->isBlood) {
                // Hazards only report entering: a part that slid into spikes while another hit
                // held the lock would stay there unhurt for good, and a living rider could rest
                // on them. Such a hit waits for the lock instead of being lost.
                if (pc->accidentLocked()) heldBack_.emplace_back(hit);
                // The report goes out even under the lock; whether the hit is also held was
                // decided from the lock's state before this call.
                pc->TouchEnemy(ID);
            } else {
                pc->TouchEnemy_NoBloods(ID);
            }
        }
    } else if (tag == "Arrow") {
        PlayerController* pc = rider("report an arrow");
        // With isBlood on, an arrow is not reported and keeps its tag.
        if (!pc || pc->isBlood) return;
        // Retagged first, so the same arrow touching a second part is not counted again.
        hit->setTag("Untagged");
        pc->TouchArrow_NoBloods(ID);
    } else if (tag == "Enemy_Drag") {
        bleed();
        PlayerController* pc = rider("report a grab");
        // isGhim belongs to the rider, not the part, so once one part is grabbed a touch by
        // another only spills blood.
        if (!pc || pc->isGhim) return;
        if (pc->isBlood) {
            pc->cut_Hand_Segway_L();
            pc->cut_Hand_Segway_R();
        } else {
            pc->TouchEnemy_NoBloods(ID);
        }
        pc->isGhim = true;
    } else if (tag == "Explorer") {
        bleed();
        if (PlayerController* pc = rider("report an explosion")) {
            if (pc->isBlood) {
                // The delay is zeroed first, then IDs 0 to 13 are all hit in one event, fourteen
                // calls whatever this part's own ID. The hazard is not marked as used, so another
                // part entering the same blast repeats this.
                pc->Time_When_Accident_Delay = 0.f;
                for (int n = 0; n <= 13; ++n) pc->TouchEnemy(n);
            } else {
                pc->TouchEnemy_NoBloods(ID);
            }
        }
    }
}

void BodyPartController::Cut_Out() {
    if (isCutted) return;
    // From here on the part takes no new hits: onTriggerEnter returns early and onPhysicsStep
    // clears whatever was held.
    isCutted = true;
    PlayerController* pc = PlayerController::instance.get();
    GameManager* gm = manager();
    const bool over = gm && gm->isGameOver;
    Entity* parent = entity()->parent();
    const bool alreadyOut = parent && parent->tag() == "Finish";
    if (!over && !alreadyOut && pc) {
        // Index 5 needs at least six clips, so the size is tested before the list is read.
        if (kCutCry < pc->Ahh_Clips.size() && SoundManager::instance)
            SoundManager::instance->sound(pc->Ahh_Clips[kCutCry]);
        else
            Log::get().warn("BodyPartController: no cry to play for a cut");
    }
    for (auto& e : objShows)
        if (e) e->setActive(true);
    Ref<Entity> out = pc ? pc->Body_out : Ref<Entity>();
    for (auto& e : objShows_out) {
        if (!e) continue;
        e->setActive(true);
        moveToContainer(e.get(), out.get(), "BodyPartController");
    }
    startRoutine(Get_Out());
}

Routine BodyPartController::Get_Out() {
    co_await wait(2.f);
    // The rider is looked up after the wait, because a pointer taken two seconds earlier could
    // outlive its object.
    PlayerController* pc = PlayerController::instance.get();
    moveToContainer(entity(), pc ? pc->Body_out.get() : nullptr, "BodyPartController");
}

void BodyPartController::Part_Explore() {
    if (isExplorer) return;
    // Set before the holder is checked, so a part without fragments hides nothing, and later calls
    // do nothing either.
    isExplorer = true;
    Entity* holder = Part_Parent.get();
    if (!holder || holder->childCount() == 0) return;
    holder->setActive(true);
    for (auto& s : SpriteRenders_Hide)
        if (s) s->setVisible(false);
    for (auto& c : Collider_Disable)
        if (c) c->setEnabled(false);
    PlayerController* pc = PlayerController::instance.get();
    Ref<Entity> out = pc ? pc->Body_out : Ref<Entity>();
    for (auto& e : Gameobject_Show) {
        if (!e) continue;
        e->setActive(true);
        moveToContainer(e.get(), out.get(), "BodyPartController");
    }
    for (std::size_t i = 0; i < holder->childCount(); ++i) {
        Entity* piece = holder->child(i);
        // Upwards and sideways only: y is drawn from 0, never below.
        float x = Random::get().range(-1.f, 1.f);
        float y = Random::get().range(0.f, 1.f);
        glm::vec2 dir(x, y);
        // Normalizing gives each fragment the same strength of push whatever was drawn: (0.3, 0.4)
        // has length 0.5 and becomes (0.6, 0.8). A draw of exactly (0, 0) has no direction and
        // would divide by zero, so it goes straight up.
        dir = glm::length(dir) > 0.f ? glm::normalize(dir) : glm::vec2(0.f, 1.f);
        if (Body* body = piece->get<Body>())
            body->addForce(dir * Force_Explore_Part_Parent);
        else
            Log::get().warn("BodyPartController: fragment " + piece->path() + " has no body to throw");
    }
}

} // namespace tr
