/*
 * Keeps component types and scene sections by name, for the loader to look up while it reads a
 * file. Names must be unique: both add functions throw before they change anything, so the first
 * registration survives. Types sit behind unique_ptr, so pointers handed out by find() and all()
 * stay valid as the map grows.
 */
#include "platform/data/Registry.h"

#include <algorithm>

namespace tr {

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const HandlerInfo* TypeInfo::handler(std::string_view n) const {
    for (auto& h : handlers)
        if (h.name == n) return &h;
    return nullptr;
}

Registry& Registry::get() {
    static Registry r;
    return r;
}

void Registry::add(TypeInfo info) {
    // Copied because info is moved from below, while the name is still needed as the key.
    auto name = info.name;
    if (types_.count(name))
        throw DuplicateRegistration("component type \"" + name + "\" is registered twice");
    types_[name] = std::make_unique<TypeInfo>(std::move(info));
}

void Registry::addSection(const std::string& key, SceneSection s) {
    if (sections_.count(key))
        throw DuplicateRegistration("scene section \"" + key + "\" is registered twice");
    sections_[key] = std::move(s);
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = types_.find(std::string(name));
    return it == types_.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> Registry::all() const {
    std::vector<const TypeInfo*> out;
    // The hash map has no dependable order; sorting by name makes the result repeatable.
    for (auto& [n, t] : types_) out.push_back(t.get());
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
}

const SceneSection* Registry::section(const std::string& key) const {
    auto it = sections_.find(key);
    return it == sections_.end() ? nullptr : &it->second;
}

} // namespace tr
