/*
 * Logs a start line, then numbered messages from a routine started in onStart.
 */
#include "game/demo/Heartbeat.h"

#include "platform/core/Entity.h"
#include "platform/core/Log.h"

namespace tr {

void Heartbeat::describe(TypeBuilder<Heartbeat>& t) {
    t.field("message", &Heartbeat::message)
        .field("period", &Heartbeat::period)
        .field("count", &Heartbeat::count);
    t.handler("Say", &Heartbeat::Say);
}

void Heartbeat::onStart() {
    Log::get().info(entity()->name() + " started");
    startRoutine(Beat());
}

void Heartbeat::Say(const std::string& text) { Log::get().info(text); }

Routine Heartbeat::Beat() {
    // The wait comes first: with the defaults the beats fall at about 0.5, 1 and 1.5 seconds. A
    // count of zero logs none.
    for (int i = 1; i <= count; ++i) {
        co_await wait(period);
        Log::get().info(message + " " + std::to_string(i));
    }
}

} // namespace tr
