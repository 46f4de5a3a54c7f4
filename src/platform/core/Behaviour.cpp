/*
 * Hands a behaviour's requests about routines, time and its enabled flag to the engine its entity
 * belongs to.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace tr {

RoutineId Behaviour::startRoutine(Routine r) {
    Engine* e = engine();
    // An id of 0 means that no routine was started.
    if (!e || !alive()) return 0;
    if (!entity_->activeInHierarchy()) {
        Log::get().warn("a routine cannot start on inactive entity " + entity_->path());
        return 0;
    }
    return e->routines().start(this, std::move(r));
}

void Behaviour::stopRoutine(RoutineId id) {
    if (Engine* e = engine()) e->routines().stop(id);
}

void Behaviour::stopAllRoutines() {
    if (Engine* e = engine()) e->routines().stopAllOf(this);
}

// This and the two below need an engine: unlike the routine calls, they dereference it without
// asking.
Engine& Behaviour::engineRef() const { return *engine(); }
double Behaviour::time() const { return engine()->time().time; }
float Behaviour::deltaTime() const { return engine()->time().deltaTime; }

void Behaviour::enabledChanged() {
    if (Engine* e = engine()) e->lifecycle().enabledChanged(*this);
}

} // namespace tr
