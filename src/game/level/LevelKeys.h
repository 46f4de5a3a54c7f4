#pragma once
// The level's shortcuts on the keyboard: R starts the level again at any moment, Enter takes the
// victory panel's next level.
#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class LevelKeys : public Behaviour {
    TR_COMPONENT_TYPE(LevelKeys)
public:
    static void describe(TypeBuilder<LevelKeys>&) {}
    void onFrame() override;

private:
    // A scene load is on its way: further presses would only queue more of them.
    bool leaving_ = false;
};

} // namespace tr
