/*
 * Turns a "Class.Handler" text into a call that can be run later on a live component. Reading
 * looks up the class and handler in the registry, binds the arguments into a stored call and hands
 * any target path to the load context to resolve. Invoking then only has to pick a component, on
 * the target or by searching the scenes, and run that call. callHandler() binds and runs in one
 * step, for a component the caller already has.
 */
#include "platform/ui/HandlerBinding.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Json.h"

namespace tr {

namespace {

// Accepts a disabled component, unlike firstIn(), which skips those.
Component* ownedBy(const Entity& e, std::string_view typeName) {
    for (auto& c : e.components())
        if (c->alive() && c->typeName() == typeName) return c.get();
    return nullptr;
}

Component* firstIn(const Scene& scene, std::string_view typeName) {
    Component* found = nullptr;
    scene.forEach(
        [&](Entity* e) {
            // The visit goes on after a match, so this test keeps the first component from being
            // replaced by a later one.
            if (found || !e->alive()) return;
            for (auto& c : e->components())
                if (c->alive() && c->enabled() && c->typeName() == typeName) {
                    found = c.get();
                    return;
                }
        },
        false);
    return found;
}

} // namespace

// The active scene wins; the persistent scene is searched only when there is no active one or it
// holds no match.
Component* findByTypeName(Engine& engine, std::string_view typeName) {
    if (Scene* s = engine.activeScene())
        if (Component* c = firstIn(*s, typeName)) return c;
    return firstIn(engine.persistentScene(), typeName);
}

bool callHandler(Component& target, std::string_view handler, const FieldValue& args, std::string& err) {
    const TypeInfo* info = Registry::get().find(target.typeName());
    const HandlerInfo* h = info ? info->handler(handler) : nullptr;
    if (!h) {
        err = std::string(target.typeName()) + " has no handler \"" + std::string(handler) + "\"";
        return false;
    }
    BoundCall call;
    LoadContext ctx;
    if (!h->bind(args, ctx, call, err)) return false;
    call(target);
    return true;
}

void HandlerBinding::invoke(Engine& engine, std::string_view caller) const {
    if (!call) return;
    Component* c = nullptr;
    if (hasTarget) {
        if (Entity* e = target.get()) c = ownedBy(*e, className);
    } else {
        c = findByTypeName(engine, className);
    }
    if (!c) {
        Log::get().warn(std::string(caller) + ": no live " + className + (hasTarget ? " on the target" : "") +
                        " to call " + handler + " on");
        return;
    }
    call(*c);
}

bool Codec<HandlerBinding>::read(const FieldValue& j, HandlerBinding& out, const LoadContext& ctx,
                                 std::string& err) {
    if (!j.is_object() || !j.contains("call") || !j["call"].is_string()) {
        err = std::string("expected ") + label();
        return false;
    }
    for (auto& [key, v] : j.items())
        if (key != "call" && key != "args" && key != "target" && key != "//") {
            err = "unknown key \"" + key + "\" in a handler call";
            return false;
        }
    const std::string call = j["call"].get<std::string>();
    const auto dot = call.find('.');
    // The first dot splits the name, so ".Open" and "Door." are refused, while "A.b.c" means class
    // A and handler "b.c".
    if (dot == std::string::npos || dot == 0 || dot + 1 == call.size()) {
        err = "\"" + call + "\" is not Class.Handler";
        return false;
    }
    out.className = call.substr(0, dot);
    out.handler = call.substr(dot + 1);
    const TypeInfo* info = Registry::get().find(out.className);
    if (!info) {
        err = "unknown class \"" + out.className + "\"";
        return false;
    }
    const HandlerInfo* h = info->handler(out.handler);
    if (!h) {
        err = out.className + " has no handler \"" + out.handler + "\"";
        return false;
    }
    // Absent args bind as an empty array, the same as writing "args": [].
    const Json args = j.contains("args") ? j["args"].json() : Json::array();
    std::string why;
    if (!h->bind(args, ctx, out.call, why)) {
        err = call + ": " + why;
        return false;
    }
    if (j.contains("target") && !j["target"].is_null()) {
        if (!j["target"].is_string()) {
            err = "target: expected an entity path";
            return false;
        }
        out.hasTarget = true;
        // The deferred lambda runs after this function may have returned, so it holds a copy of
        // the class name but a bare pointer into `out`. The binding must stay at the same address
        // until the target is resolved.
        Ref<Entity>* slot = &out.target;
        std::string cls = out.className;
        ctx.defer(j["target"].get<std::string>(), [slot, cls](Entity* e, std::string& e2) {
            if (!ownedBy(*e, cls)) {
                e2 = "target " + e->path() + " has no " + cls;
                return false;
            }
            *slot = Ref<Entity>(e);
            return true;
        });
    }
    return true;
}

} // namespace tr
