/*
 * Runs one coroutine that waits, flips a status flag, gives that status to one list and its
 * opposite to the other, then picks the next wait. Neither list is touched before the first swap,
 * so until then the entities keep the state the level gave them.
 */
#include "game/hazards/Multi_Flip_Flop.h"

#include "game/hazards/HazardLists.h"
#include "platform/core/Random.h"

namespace tr {

void Multi_Flip_Flop::describe(TypeBuilder<Multi_Flip_Flop>& t) {
    t.field("objShow", &Multi_Flip_Flop::objShow)
        .field("objHide", &Multi_Flip_Flop::objHide)
        .field("obj_flipflop_time", &Multi_Flip_Flop::obj_flipflop_time);
    t.check([](const Multi_Flip_Flop& f) {
        std::string times;
        if (f.obj_flipflop_time.empty()) times = "obj_flipflop_time needs at least one interval";
        // Only the first two entries are tested because the routine reads no others. A later
        // problem replaces an earlier one in the message.
        for (std::size_t i = 0; i < f.obj_flipflop_time.size() && i < 2; ++i)
            if (f.obj_flipflop_time[i] <= 0.f) times = "obj_flipflop_time: intervals must be above 0 seconds";
        if (f.obj_flipflop_time.size() >= 2 && f.obj_flipflop_time[1] < f.obj_flipflop_time[0])
            times = "obj_flipflop_time: entry 1 (the longest wait) is below entry 0 (the shortest)";
        return hazards::firstProblem({times, hazards::noEmptyEntry("objShow", f.objShow),
                                      hazards::noEmptyEntry("objHide", f.objHide)});
    });
}

// The first wait is 1 second whatever the intervals: with {2, 5} the first swap comes at 1 second,
// the next 2 to 5 seconds after it.
void Multi_Flip_Flop::onStart() { startRoutine(obj_flipflop(1.f)); }

Routine Multi_Flip_Flop::obj_flipflop(float _time) {
    for (;;) {
        co_await wait(_time);
        obj_flipflop_status = !obj_flipflop_status;
        hazards::setActive(*this, "objShow", objShow, obj_flipflop_status);
        hazards::setActive(*this, "objHide", objHide, !obj_flipflop_status);
        // Without intervals the first swap is also the last.
        if (obj_flipflop_time.empty()) co_return;
        if (obj_flipflop_time.size() == 1)
            flipflop_time = obj_flipflop_time[0];
        else
            flipflop_time = Random::get().range(obj_flipflop_time[0], obj_flipflop_time[1]);
        // A zero wait would swap again within the same frame without end.
        if (flipflop_time <= 0.f) {
            Log::get().warn("Multi_Flip_Flop on " + entity()->path() +
                            ": an interval of 0 seconds; it stops");
            co_return;
        }
        _time = flipflop_time;
    }
}

} // namespace tr
