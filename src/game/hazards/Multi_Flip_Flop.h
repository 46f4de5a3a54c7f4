#pragma once
// A blinker: every few seconds (a fixed interval, or a random one between two bounds) it swaps two
// entity lists between shown and hidden, for the life of the level. The first swap, a second after
// the start, shows objShow.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Entity.h"
#include "platform/data/Registry.h"

namespace tr {

class Multi_Flip_Flop : public Behaviour {
    TR_COMPONENT_TYPE(Multi_Flip_Flop)
public:
    static void describe(TypeBuilder<Multi_Flip_Flop>& t);

    std::vector<Ref<Entity>> objShow;
    std::vector<Ref<Entity>> objHide;
    std::vector<float> obj_flipflop_time;
    bool obj_flipflop_status = false;
    float flipflop_time = 0.f;

    void onStart() override;
    /// Waits `_time`, swaps the lists, draws the next interval and goes on.
    Routine obj_flipflop(float _time);
};

} // namespace tr
