/*
 * Turns a pause request into a call of the game's handler on a component looked up by class name
 * at each request, so no pointer to it is kept. The time scale alone tells the state: 0 is paused.
 */
#include "platform/window/PauseControl.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/HandlerBinding.h"

namespace tr {

void PauseControl::setTarget(std::string className, std::string handler) {
    class_ = std::move(className);
    handler_ = std::move(handler);
}

bool PauseControl::ask(Engine& engine, bool show) {
    if (class_.empty()) return false;
    Component* manager = findByTypeName(engine, class_);
    if (!manager) return false;
    std::string err;
    if (!callHandler(*manager, handler_, nlohmann::json::array({show}), err)) {
        Log::get().warn("cannot pause: " + err);
        return false;
    }
    return true;
}

// At time scale 1 or 0.5 this asks with true, at 0 with false.
bool PauseControl::toggle(Engine& engine) { return ask(engine, engine.timeScale() != 0.f); }

bool PauseControl::pause(Engine& engine) {
    if (engine.timeScale() == 0.f) return false;
    return ask(engine, true);
}

} // namespace tr
