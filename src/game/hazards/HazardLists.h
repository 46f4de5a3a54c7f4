#pragma once
// What every trap does to its lists of scene entities and parts. An entry that has gone (its
// entity was destroyed during the level) is skipped with a warning that names the trap and the
// list, so a level that lost a piece keeps running.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"

namespace tr::hazards {

inline void warnGone(const Behaviour& who, const char* list, std::size_t index) {
    Log::get().warn(std::string(who.typeName()) + " on " + who.entity()->path() + ": " + list + " entry " +
                    std::to_string(index) + " is gone; skipped");
}

/// Sets the active flag of every entity of `list`, first to last.
inline void setActive(const Behaviour& who, const char* list, const std::vector<Ref<Entity>>& entities,
                      bool on) {
    for (std::size_t i = 0; i < entities.size(); ++i) {
        if (Entity* e = entities[i].get())
            e->setActive(on);
        else
            warnGone(who, list, i);
    }
}

/// Sets the enabled flag of every component of `list` (sprites, sound sources, colliders, joints).
template <class C>
void setEnabled(const Behaviour& who, const char* list, const std::vector<Ref<C>>& parts, bool on) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (C* c = parts[i].get())
            c->setEnabled(on);
        else
            warnGone(who, list, i);
    }
}

/// "" when every entry of a list read from the file names something, else which one does not.
template <class R>
std::string noEmptyEntry(const char* list, const std::vector<R>& refs) {
    for (std::size_t i = 0; i < refs.size(); ++i)
        if (!refs[i]) return std::string(list) + " entry " + std::to_string(i) + " is empty (null)";
    return {};
}

/// The first problem of several checks, or "".
inline std::string firstProblem(std::initializer_list<std::string> problems) {
    for (const auto& p : problems)
        if (!p.empty()) return p;
    return {};
}

} // namespace tr::hazards
