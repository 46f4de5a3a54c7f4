#include "game/level/LevelRules.h"

#include <map>

#include "game/frontend/GoToScene.h"
#include "game/level/LevelNames.h"
#include "game/level/Victory_Trigger.h"
#include "platform/physics/Collider.h"

namespace tr {

namespace {
std::string placeOf(const Entity* e) { return e ? e->path() : std::string("(top)"); }

/// Two siblings of one name: a path in the scene, a button's target or a camera's target, reaches
/// only the first, and a designer's override silently edits the wrong one.
void checkSiblings(const std::vector<const Entity*>& siblings, const Entity* parent, const std::string& file,
                   DataErrors& errors) {
    std::map<std::string, int> seen;
    for (const Entity* e : siblings)
        if (++seen[e->name()] == 2)
            errors.push_back(
                {file, placeOf(parent),
                 "two entities named \"" + e->name() + "\" side by side (a path reaches only the first)"});
}
} // namespace

void checkLevelScene(const Scene& scene, const std::string& file, DataErrors& errors) {
    int world = 0, level = 0;
    if (!GoToScene::levelOfScene(scene.name(), world, level)) return;

    bool finish = false, player = false, victory = false;
    scene.forEach([&](Entity* e) {
        if (e->tag() == "Finish") finish = true;
        if (e->tag() == "Player") player = true;
        if (!e->get<Victory_Trigger>()) return;
        victory = true;
        bool trigger = false;
        for (Collider* c : e->getAll<Collider>()) trigger = trigger || c->isTrigger();
        if (!trigger)
            errors.push_back(
                {file, e->path(), "Victory_Trigger without a trigger collider: nothing can enter it"});
    });
    if (!victory)
        errors.push_back({file, "(top)", "a level needs a finish area: no entity has a Victory_Trigger"});
    // The motorbike's rider loses no parts: a track has nothing to hold.
    if (!finish && world != levels::kBikeWorld)
        errors.push_back(
            {file, "(top)", "a level needs an entity tagged \"Finish\" to hold what is cut off the rider"});
    if (!player) errors.push_back({file, "(top)", "a level needs a rider: no entity is tagged \"Player\""});

    std::vector<const Entity*> roots;
    for (auto& r : scene.roots()) roots.push_back(r.get());
    checkSiblings(roots, nullptr, file, errors);
    scene.forEach([&](Entity* e) {
        std::vector<const Entity*> children;
        for (auto& c : e->children()) children.push_back(c.get());
        checkSiblings(children, e, file, errors);
    });
}

} // namespace tr
