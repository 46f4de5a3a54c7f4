#pragma once
// A demo behaviour for the sandbox scene: logs when it starts and then every `period` seconds of
// game time, `count` times, from a timed routine.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class Heartbeat : public Behaviour {
    TR_COMPONENT_TYPE(Heartbeat)
public:
    static void describe(TypeBuilder<Heartbeat>& t);

    std::string message = "beat";
    float period = 0.5f;
    int count = 3;

    void onStart() override;
    /// Logs the message at once; bound to buttons in the demo scenes.
    void Say(const std::string& text);

private:
    Routine Beat();
};

} // namespace tr
