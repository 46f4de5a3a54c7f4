/*
 * Owns a tree of entities from the roots down, creates and finds entities in it, and takes it
 * apart in a fixed order. Searches walk the tree depth first through forEach, except for paths,
 * which start at a named root. detach and attachRoot move ownership of a whole root subtree out of
 * and into the scene.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace tr {

Scene::Scene(Engine* engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Entities go before the systems their components are registered with.
    closeAll();
    // Cleared by hand because members die in reverse order of declaration, which would take exts_
    // before roots_.
    roots_.clear();
    exts_.clear();
}

Entity* Scene::createEntity(std::string name, Entity* parent) {
    std::unique_ptr<Entity> e(new Entity(this, std::move(name)));
    Entity* raw = e.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(e));
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(std::move(e));
        raw->activeInHierarchy_ = true;
    }
    raw->moveStamp_ = engine_ ? engine_->nextMoveStamp() : 1;
    return raw;
}

Entity* Scene::find(std::string_view nameOrPath, bool includeInactive) const {
    auto ok = [&](Entity* e) { return e->alive() && (includeInactive || e->activeInHierarchy()); };
    auto slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        // "A/B/C" looks for a root named A and passes "B/C" to that root's own find; if this gives
        // no usable entity, the next root named A is tried.
        std::string_view first = nameOrPath.substr(0, slash);
        for (auto& r : roots_)
            if (r->alive() && r->name() == first)
                if (Entity* e = r->find(nameOrPath.substr(slash + 1)); e && ok(e)) return e;
        return nullptr;
    }
    Entity* found = nullptr;
    forEach(
        [&](Entity* e) {
            // forEach cannot stop early, so the first match is kept and later ones are ignored.
            if (!found && e->name() == nameOrPath && ok(e)) found = e;
        },
        includeInactive);
    return found;
}

Entity* Scene::findWithTag(std::string_view tag) const {
    Entity* found = nullptr;
    forEach(
        [&](Entity* e) {
            if (!found && e->alive() && e->tag() == tag) found = e;
        },
        false);
    return found;
}

std::vector<Entity*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<Entity*> out;
    forEach(
        [&](Entity* e) {
            if (e->alive() && e->tag() == tag) out.push_back(e);
        },
        false);
    return out;
}

std::unique_ptr<Entity> Scene::detach(Entity* e) {
    // Only roots are searched: for a child entity the result is null and nothing changes.
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == e; });
    if (it == roots_.end()) return nullptr;
    auto out = std::move(*it);
    roots_.erase(it);
    return out;
}

void Scene::attachRoot(std::unique_ptr<Entity> e) {
    e->parent_ = nullptr;
    e->touchPose();
    roots_.push_back(std::move(e));
}

void Scene::closeAll() {
    // Extensions are told before the roots are marked as destroyed, so they can still reach living
    // entities.
    for (auto& [type, ext] : exts_) ext->onSceneClosing();
    for (auto& r : roots_) r->markDestroyed();
}

} // namespace tr
