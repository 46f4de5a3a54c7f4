#pragma once
// Shows the touch buttons of the level's own rider, and only those: the control panel holds one
// group of buttons per rider, named after the rider's root ("SegwayGuy", "DadSon", "JiangShi",
// "WheelChair_Guy", and "Bike1" for every motorbike model). Whether they show at all follows the
// touch-buttons setting: always, never, or (by default) from the first touch of the screen on, so a desktop
// player sees a clean screen.
#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"

namespace tr {

class TouchPanel : public Behaviour {
    TR_COMPONENT_TYPE(TouchPanel)
public:
    static void describe(TypeBuilder<TouchPanel>& t);

    enum class Mode { Off = 0, On = 1, Auto = 2 };
    /// From the command line or the settings; the same for every level of the run.
    static inline Mode mode = Mode::Auto;

    void onStart() override;
    void onFrame() override;
    /// Brings the groups in line with the rider and the setting, at once.
    void refresh();

private:
    /// The group of buttons for this rider: by its root's name, else by the controller it carries.
    Entity* groupFor(Entity* rider) const;
    Ref<Entity> rider_;
};

} // namespace tr
