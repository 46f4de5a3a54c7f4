/*
 * Turns pause requests into a call of the menu manager's named handler; a missing manager or a
 * failed call returns false.
 */
#include "platform/render/PauseControl.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/HandlerBinding.h"

namespace tr {

bool PauseControl::ask(Engine& engine, bool show) {
    Component* manager = findByTypeName(engine, managerClass);
    if (!manager) return false;
    std::string err;
    if (!callHandler(*manager, handler, Json::array({show}), err)) {
        Log::get().warn("cannot pause: " + err);
        return false;
    }
    return true;
}

// The flag is the wanted panel state: time scale 1 sends true, 0 sends false.
bool PauseControl::toggle(Engine& engine) { return ask(engine, engine.timeScale() != 0.f); }

bool PauseControl::pause(Engine& engine) {
    if (engine.timeScale() == 0.f) return false;
    return ask(engine, true);
}

} // namespace tr
