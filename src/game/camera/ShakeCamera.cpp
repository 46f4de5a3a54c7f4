/*
 * Shakes its entity with random offsets that shrink frame by frame. DoShake records the resting
 * pose and loads the working strength and decay from the configured values; onFrame then jitters
 * around that recorded pose, not the previous frame's, so the offsets do not add up. The
 * configured values themselves stay untouched for the next shake.
 */
#include "game/camera/ShakeCamera.h"

#include "platform/core/Entity.h"
#include "platform/core/Random.h"

namespace tr {

namespace {
// How strongly the rotation jitters compared with the position.
constexpr float kRotationShare = 0.2f;
} // namespace

void ShakeCamera::describe(TypeBuilder<ShakeCamera>& t) {
    t.field("ShakeIntensity_value", &ShakeCamera::ShakeIntensity_value)
        .field("ShakeDecay_value", &ShakeCamera::ShakeDecay_value);
    t.handler("DoShake", &ShakeCamera::DoShake);
}

void ShakeCamera::onStart() {
    instance = this;
    Shaking = false;
}

void ShakeCamera::DoShake() {
    OriginalPos = entity()->position();
    OriginalRot = entity()->rotation();
    ShakeIntensity = ShakeIntensity_value;
    ShakeDecay = ShakeDecay_value;
    Shaking = true;
}

void ShakeCamera::onFrame() {
    if (ShakeIntensity > 0.f) {
        Random& rnd = Random::get();
        entity()->setPosition(OriginalPos + rnd.insideUnitSphere() * ShakeIntensity);
        const float x = rnd.range(-ShakeIntensity, ShakeIntensity);
        const float y = rnd.range(-ShakeIntensity, ShakeIntensity);
        const float z = rnd.range(-ShakeIntensity, ShakeIntensity);
        const float w = rnd.range(-ShakeIntensity, ShakeIntensity);
        // The quaternion constructor takes w first. At strength 0.05 each component shifts by at
        // most 0.01.
        const glm::quat jittered(OriginalRot.w + kRotationShare * w, OriginalRot.x + kRotationShare * x,
                                 OriginalRot.y + kRotationShare * y, OriginalRot.z + kRotationShare * z);
        // The entity's matrices expect a unit rotation; the jitter is far too small for the
        // normalising to show.
        entity()->setRotation(glm::normalize(jittered));
        // The decay is per frame, not per second, and must be above zero for the shake to end. The
        // defaults give three frames, at 0.05, 0.03 and 0.01.
        ShakeIntensity -= ShakeDecay;
    } else if (Shaking) {
        Shaking = false;
    }
}

} // namespace tr
