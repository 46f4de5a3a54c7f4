/*
 * Moves the hat under the zombie's Body_out when its joint breaks, or when After_Break is called
 * by its handler name.
 */
#include "game/riders/zombie/Hat.h"

#include "game/riders/zombie/JiangShi_Control.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"

namespace tr {

void Hat::describe(TypeBuilder<Hat>& t) { t.handler("After_Break", &Hat::After_Break); }

void Hat::onJointBreak(Joint&) { After_Break(); }

void Hat::After_Break() {
    JiangShi_Control* c = JiangShi_Control::instance.get();
    Entity* out = c ? c->Body_out.get() : nullptr;
    if (!out) {
        Log::get().warn("Hat: no holder of loose pieces; " + entity()->name() + " stays on");
        return;
    }
    // A repeated call finds the hat already there and changes nothing.
    if (entity()->parent() == out) return;
    entity()->setParent(out);
    Log::get().info(entity()->name() + " moved to " + out->name());
}

} // namespace tr
