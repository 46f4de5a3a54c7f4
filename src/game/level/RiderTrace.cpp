#include "game/level/RiderTrace.h"

#include <cmath>
#include <cstdio>

#include "game/camera/CameraFollow1.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace tr {

void RiderTrace::describe(TypeBuilder<RiderTrace>& t) {
    t.fieldWith("period", "seconds above 0",
                [](RiderTrace& r, const FieldValue& j, const LoadContext& ctx, std::string& e) {
                    float v = 0;
                    if (!Codec<float>::read(j, v, ctx, e)) return false;
                    if (!(v > 0.f) || !std::isfinite(v)) {
                        e = "expected seconds above 0";
                        return false;
                    }
                    r.period = v;
                    return true;
                });
}

Entity* RiderTrace::rider() const {
    if (CameraFollow1* cam = CameraFollow1::instance.get())
        if (Entity* t = cam->target.get(); t && t->scene() == entity()->scene()) return t;
    return engineRef().findWithTag("Player");
}

void RiderTrace::onFrame() {
    elapsed_ += deltaTime();
    // Frame times do not add up to whole seconds exactly: a microsecond short still counts.
    constexpr double kSlack = 1e-6;
    if (!Log::get().tracing() || elapsed_ + kSlack < next_ + period) return;
    // One line per whole period passed; a long frame does not print the same place twice.
    while (next_ + period <= elapsed_ + kSlack) next_ += period;
    Entity* r = rider();
    if (!r) return;
    const glm::vec3 p = r->position();
    char buf[64];
    std::snprintf(buf, sizeof buf, "rider %.2f %.2f", double(p.x), double(p.y));
    Log::get().trace(buf);
}

} // namespace tr
