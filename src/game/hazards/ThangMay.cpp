#include "game/hazards/ThangMay.h"

#include <glm/geometric.hpp>

#include "game/hazards/HazardLists.h"
#include "platform/core/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"

namespace tr {

namespace {
constexpr float kArrival = 0.4f;
// Resting contacts overlap by about Box2D's slop (5 mm); a body squeezed by the lift goes deeper
// within a step or two.
constexpr float kCrushDepth = 0.05f;
// How square the push must be: a lift sliding past a body at its side does not press it.
constexpr float kFacing = 0.5f;
} // namespace

void ThangMay::describe(TypeBuilder<ThangMay>& t) {
    t.field("target", &ThangMay::target)
        .field("speed", &ThangMay::speed)
        .field("speed_Back", &ThangMay::speed_Back)
        .field("bodyPos", &ThangMay::bodyPos)
        .field("isLoop", &ThangMay::isLoop)
        .field("Obj_hide", &ThangMay::Obj_hide)
        .field("Obj_show", &ThangMay::Obj_show)
        .field("Crush", &ThangMay::Crush);
    t.check([](const ThangMay& m) {
        std::string waypoints;
        if (m.target.empty()) waypoints = "target needs at least one waypoint";
        for (const auto& w : m.target)
            if (w && m.bodyPos && (w.get() == m.bodyPos.get() || w->isDescendantOf(m.bodyPos.get())))
                waypoints = "waypoint " + w->path() + " moves with bodyPos; put it outside the moving entity";
        return hazards::firstProblem({waypoints, hazards::noEmptyEntry("target", m.target),
                                      hazards::noEmptyEntry("Obj_hide", m.Obj_hide),
                                      hazards::noEmptyEntry("Obj_show", m.Obj_show)});
    });
}

glm::vec3 ThangMay::directionTo(int i) const {
    Entity* body = bodyPos.get();
    Entity* to = i >= 0 && i < int(target.size()) ? target[std::size_t(i)].get() : nullptr;
    if (!body || !to) return glm::vec3(0.f);
    glm::vec3 d = to->position() - body->position();
    float len = glm::length(d);
    return len > 0.f ? d / len : glm::vec3(0.f);
}

void ThangMay::onStart() {
    Move_direction = directionTo(0);
    if (speed_Back <= 0.f) speed_Back = speed;
}

void ThangMay::onPhysicsStep() {
    const bool pressing = pressesIntoSolid();
    if (Entity* crush = Crush.get(); crush && crush->activeSelf() != pressing) crush->setActive(pressing);
    // Holding keeps the leg, the index and the speeds: once the body has been squeezed out or
    // moved away the lift goes on where it stopped.
    if (!pressing) goToTarget();
}

bool ThangMay::pressesIntoSolid() const {
    Entity* moving = bodyPos.get();
    if (!moving || !isGo_Enable) return false;
    const Body* lift = moving->get<Body>();
    if (!lift) return false;
    const glm::vec2 dir(Move_direction.x, Move_direction.y);
    if (glm::length(dir) <= 0.f) return false;
    lift->solidContacts(liftContacts_);
    for (const BodyContact& c : liftContacts_) {
        const Body* loose = c.other->attachedBody();
        if (!loose || loose->type() != BodyType::Dynamic) continue;
        // Only what lies ahead of the lift on this leg is pushed.
        if (glm::dot(-c.normal, dir) < kFacing) continue;
        loose->solidContacts(looseContacts_);
        for (const BodyContact& back : looseContacts_) {
            const Body* beyond = back.other->attachedBody();
            if (beyond == lift || (beyond && beyond->type() == BodyType::Dynamic)) continue;
            if (glm::dot(back.normal, dir) > -kFacing) continue;
            if (c.depth + back.depth > kCrushDepth) return true;
        }
    }
    return false;
}

void ThangMay::goToTarget() {
    Entity* body = bodyPos.get();
    if (!body || !isGo_Enable || target.empty()) return;
    Entity* goal = index < int(target.size()) ? target[std::size_t(index)].get() : nullptr;
    if (!goal) {
        // A waypoint that has gone cannot be reached: stop where we are rather than drift on.
        Log::get().warn("ThangMay on " + entity()->path() + ": waypoint " + std::to_string(index) +
                        " is gone; the lift stops");
        isGo_Enable = false;
        return;
    }
    if (glm::distance(body->position(), goal->position()) < kArrival) {
        const int last = int(target.size()) - 1;
        if (index != last) {
            if (index == 0) UnAction_After_Finish();
            ++index;
        } else {
            index = 0;
            if (!isLoop) isGo_Enable = false;
            Action_After_Finish();
        }
        Move_direction = directionTo(index);
    }
    const float dt = engineRef().time().fixedDeltaTime;
    body->setPosition(body->position() + Move_direction * dt * (index == 0 ? speed_Back : speed));
}

void ThangMay::Action_After_Finish() {
    hazards::setActive(*this, "Obj_hide", Obj_hide, false);
    hazards::setActive(*this, "Obj_show", Obj_show, true);
}

void ThangMay::UnAction_After_Finish() {
    hazards::setActive(*this, "Obj_hide", Obj_hide, true);
    hazards::setActive(*this, "Obj_show", Obj_show, false);
}

} // namespace tr
