#pragma once
// What a field reader needs while an entity tree is read from a file: where it is (for errors), how
// to look up other entities once the tree exists, and the assets.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/DataError.h"

namespace tr {

class Scene;
class Entity;
class Engine;
class AssetProvider;

struct LoadContext {
    std::string file;
    std::string entityPath;
    std::string field;
    DataErrors* errors = nullptr;
    Scene* scene = nullptr;
    /// Paths resolve within this entity (a template instance); nullptr: from the scene's top.
    Entity* scopeRoot = nullptr;
    /// A second place to look (an override in a scene looks in the template instance first).
    Entity* fallbackScope = nullptr;
    AssetProvider* assets = nullptr;

    struct Deferred {
        std::string file, entityPath, field, path;
        Scene* scene = nullptr;
        Entity* scopeRoot = nullptr;
        Entity* fallbackScope = nullptr;
        /// Gets the entity found at `path` (never null); returns false with a message when it does
        /// not fit (no component of the wanted kind, say).
        std::function<bool(Entity*, std::string&)> apply;
    };
    std::vector<Deferred>* deferred = nullptr;

    void error(const std::string& message) const;
    /// Looks `path` up once the whole tree exists, then calls `apply` with what it found.
    void defer(const std::string& path, std::function<bool(Entity*, std::string&)> apply) const;
    std::string place() const;
};

/// Finds a path within a scope: "" or "." is the scope itself; "A/B" a descendant of it, or with no
/// scope, "Root/A/B" from the top of the scene.
Entity* resolvePath(Scene* scene, Entity* scopeRoot, const std::string& path);

} // namespace tr
