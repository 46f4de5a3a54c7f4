#pragma once
// A call from the interface into the game, written in a scene file as
// {"call": "MenuManager.OnClick_Show_Hide_Panel_Pause", "args": [true], "target": "Managers/Menu"}.
// The class, the handler and the arguments are checked when the scene loads; which behaviour gets
// the call is decided when it happens, since managers come and go with scenes.
#include <string>
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/data/Registry.h"

namespace tr {

class Engine;

struct HandlerBinding {
    std::string className;
    std::string handler;
    BoundCall call;
    Ref<Entity> target; ///< unset: the first live, enabled behaviour of the class
    bool hasTarget = false;

    /// Calls the handler; logs a warning naming `caller` when there is nobody to call.
    void invoke(Engine& engine, std::string_view caller) const;
};

template <>
struct Codec<HandlerBinding> {
    static const char* label() {
        return "{\"call\": \"Class.Handler\", \"args\": [...], \"target\": \"path\"}";
    }
    static bool read(const FieldValue& j, HandlerBinding& out, const LoadContext& ctx, std::string& err);
};

/// The first live, enabled component of a registered class on an active entity: in the active
/// scene, then among the kept entities. nullptr when there is none.
Component* findByTypeName(Engine& engine, std::string_view typeName);

/// Calls a registered handler by name on `target` with arguments written as in a scene file.
/// False with `err` set when the class, the handler or the arguments do not fit.
bool callHandler(Component& target, std::string_view handler, const FieldValue& args, std::string& err);

} // namespace tr
