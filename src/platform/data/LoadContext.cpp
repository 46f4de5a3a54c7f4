/*
 * Carries the position in the file for error reports and postpones references to entities that may
 * not exist yet. defer() copies the current position and scopes into the list, so later changes to
 * the context don't affect an entry already queued.
 */
#include "platform/data/LoadContext.h"

#include "platform/core/Scene.h"

namespace tr {

std::string LoadContext::place() const {
    std::string p = entityPath.empty() ? std::string("(top)") : entityPath;
    if (!field.empty()) p += ", field " + field;
    return p;
}

void LoadContext::error(const std::string& message) const {
    if (errors) errors->push_back({file, place(), message});
}

void LoadContext::defer(const std::string& path, std::function<bool(Entity*, std::string&)> apply) const {
    if (!deferred) return;
    deferred->push_back({file, entityPath, field, path, scene, scopeRoot, fallbackScope, std::move(apply)});
}

Entity* resolvePath(Scene* scene, Entity* scopeRoot, const std::string& path) {
    if (scopeRoot) {
        if (path.empty() || path == ".") return scopeRoot;
        return scopeRoot->find(path);
    }
    if (!scene || path.empty()) return nullptr;
    auto slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (auto& r : scene->roots()) {
        if (!r->alive() || r->name() != first) continue;
        if (slash == std::string::npos) return r.get();
        // For "A/B/C" the root is "A" and "B/C" is searched below it. A root of the right name
        // without that descendant is passed over, since a later root may share the name.
        if (Entity* e = r->find(std::string_view(path).substr(slash + 1))) return e;
    }
    return nullptr;
}

} // namespace tr
