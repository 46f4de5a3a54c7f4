// The world side of the pointer router: the behaviours on the collider under a press.
#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Sprite.h"
#include "platform/ui/PointerRouter.h"

namespace tr {

namespace {

/// The sorting order the player sees a collider's entity at (its own sprite or its body's).
int drawnOrder(const Collider& c) {
    int order = -1'000'000;
    for (const Entity* e : {c.entity(), c.attachedBody() ? c.attachedBody()->entity() : nullptr})
        if (e)
            for (auto* s : e->getAll<Sprite>())
                if (s->enabled()) order = std::max(order, s->sortingOrder);
    return order;
}

} // namespace

std::vector<Ref<Behaviour>> PointerRouter::pickWorld(glm::vec2 world) const {
    std::vector<Ref<Behaviour>> out;
    Scene* scene = engine_.activeScene();
    PhysicsWorld* physics = scene ? scene->extIfAny<PhysicsWorld>() : nullptr;
    if (!physics) return out;
    std::vector<Collider*> hits = physics->pointQuery(world);
    if (hits.empty()) return out;
    // What is drawn on top is what the finger touches.
    std::stable_sort(hits.begin(), hits.end(),
                     [](auto* a, auto* b) { return drawnOrder(*a) > drawnOrder(*b); });
    const Collider* top = hits.front();
    Entity* own = top->entity();
    Entity* bodyOwner = top->attachedBody() ? top->attachedBody()->entity() : nullptr;
    for (Entity* e : {own, bodyOwner == own ? nullptr : bodyOwner})
        if (e)
            for (auto* b : e->getAll<Behaviour>()) out.emplace_back(b);
    return out;
}

} // namespace tr
