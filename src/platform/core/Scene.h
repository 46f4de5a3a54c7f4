#pragma once
// One loaded scene: its entity tree and the per-scene systems (physics world, camera) that engine
// modules hang on it.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Entity.h"

namespace tr {

class Engine;

/// A per-scene system of an engine module (the physics world, say). Created on first use.
class SceneExtension {
public:
    virtual ~SceneExtension() = default;
    /// Just before the scene's entities are torn down.
    virtual void onSceneClosing() {}
};

class Scene {
public:
    Scene(Engine* engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Engine* engine() const { return engine_; }

    /// A new entity at the top of the scene or under `parent`; it is active if its parent is.
    Entity* createEntity(std::string name, Entity* parent = nullptr);
    const std::vector<std::unique_ptr<Entity>>& roots() const { return roots_; }

    /// Entity by name (or "A/B" path from a root); active ones only unless asked.
    Entity* find(std::string_view nameOrPath, bool includeInactive = false) const;
    Entity* findWithTag(std::string_view tag) const;
    std::vector<Entity*> findAllWithTag(std::string_view tag) const;
    /// Calls f on every entity, depth first in child order.
    template <class F>
    void forEach(F&& f, bool includeInactive = true) const {
        for (auto& r : roots_) walk(r.get(), f, includeInactive);
    }

    template <class T>
    T& ext() {
        auto& slot = exts_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<T>(*this);
        return static_cast<T&>(*slot);
    }
    template <class T>
    T* extIfAny() const {
        auto it = exts_.find(std::type_index(typeid(T)));
        return it == exts_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

private:
    friend class Entity;
    friend class Engine;
    template <class F>
    static void walk(Entity* e, F& f, bool includeInactive) {
        if (!includeInactive && !e->activeInHierarchy()) return;
        f(e);
        for (std::size_t i = 0; i < e->childCount(); ++i) walk(e->child(i), f, includeInactive);
    }
    std::unique_ptr<Entity> detach(Entity* e);
    void attachRoot(std::unique_ptr<Entity> e);
    void closeAll();

    Engine* engine_;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<Entity>> roots_;
    std::unordered_map<std::type_index, std::unique_ptr<SceneExtension>> exts_;
};

} // namespace tr
