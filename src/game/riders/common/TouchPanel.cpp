/*
 * Keeps at most one child group of the panel active. Start, each frame and the input's first-touch
 * hook all lead to refresh, which remembers the rider, works out from the mode whether buttons are
 * wanted, and switches only the children whose state differs.
 */
#include "game/riders/common/TouchPanel.h"

#include "game/riders/dadson/PlayerControll_An.h"
#include "game/riders/motorbike/BikeController.h"
#include "game/riders/segway/PlayerController.h"
#include "game/riders/wheelchair/WheelChair_Control.h"
#include "game/riders/zombie/JiangShi_Control.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace tr {

void TouchPanel::describe(TypeBuilder<TouchPanel>& t) { t.handler("refresh", &TouchPanel::refresh); }

void TouchPanel::onStart() {
    // The first touch shows the buttons before it is routed, so that it already presses one.
    Ref<TouchPanel> self(this);
    // The hook holds a Ref, not a raw pointer, so a touch that comes after the panel is gone does
    // nothing.
    if (Engine* e = engine())
        e->input().setFirstTouchHook([self] {
            if (TouchPanel* p = self.get()) p->refresh();
        });
    refresh();
}

void TouchPanel::onFrame() { refresh(); }

Entity* TouchPanel::groupFor(Entity* rider) const {
    if (!rider) return nullptr;
    for (const auto& child : entity()->children())
        if (child->name() == rider->name()) return child.get();
    // A rider named Bike7 with no group of that name, but carrying BikeController, gets the Bike1
    // group.
    const char* name = rider->get<PlayerController>()     ? "SegwayGuy"
                       : rider->get<PlayerControll_An>()  ? "DadSon"
                       : rider->get<JiangShi_Control>()   ? "JiangShi"
                       : rider->get<WheelChair_Control>() ? "WheelChair_Guy"
                       : rider->get<BikeController>()     ? "Bike1"
                                                          : nullptr;
    if (!name) return nullptr;
    for (const auto& child : entity()->children())
        if (child->name() == name) return child.get();
    return nullptr;
}

void TouchPanel::refresh() {
    if (!rider_.get())
        if (Scene* s = scene()) rider_ = s->findWithTag("Player");
    Engine* e = engine();
    const bool wanted = mode == Mode::On || (mode == Mode::Auto && e && e->input().touchSeen());
    // Null matches no child, so the loop below then switches every group off.
    Entity* shown = wanted ? groupFor(rider_.get()) : nullptr;
    for (const auto& child : entity()->children()) {
        const bool on = child.get() == shown;
        if (child->activeSelf() != on) child->setActive(on);
    }
}

} // namespace tr
