/*
 * Turns contacts with the ground layer into a grounded flag and a landing sound. The contact
 * callbacks only set state; OnUpdate_PlaySound, run each frame, advances the timer, decides
 * whether an armed sound is played and then resets the sound state.
 */
#include "game/riders/common/CheckForGround.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "game/Layers.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace tr {

void CheckForGround::describe(TypeBuilder<CheckForGround>& t) {
    t.field("isOnGround", &CheckForGround::isOnGround)
        .field("relativeVelocity_Sound", &CheckForGround::relativeVelocity_Sound);
}

namespace {

// The layer that decides is the one of the collider touched; it falls back to the entity of the
// other body when that collider is already gone.
bool isGround(const Collision& c) {
    const Entity* e = nullptr;
    if (c.otherCollider && c.otherCollider->alive()) e = c.otherCollider->entity();
    if (!e) e = c.other;
    return e && e->layer() == layer::Ground;
}
} // namespace

void CheckForGround::onContactEnter(const Collision& c) {
    if (!isGround(c)) return;
    isOnGround = true;
    float speed = glm::length(c.relativeVelocity);
    if (speed > relativeVelocity_Sound) {
        // A speed of 10 gives 0.5; one of 30 gives 1.5, which the clamp before setVolume cuts to
        // 1.
        vol = speed / 20.f;
        isSoundTouch_enable = true;
    }
}

// Sets the flag again when one ground collider is left while another is still touched, since any
// ground exit clears it.
void CheckForGround::onContactStay(const Collision& c) {
    if (isGround(c)) isOnGround = true;
}

void CheckForGround::onContactExit(const Collision& c) {
    if (!isGround(c)) return;
    isOnGround = false;
    isSoundTouch_Count_enable = true;
}

void CheckForGround::OnUpdate_PlaySound() {
    if (isSoundTouch_Count_enable) time_sound_touch_timer += deltaTime();
    if (!isSoundTouch_enable) return;
    // A hard hit with the timer at or below the delay stays silent, yet it still resets the timer
    // and both flags below, so counting starts from zero at the next ground exit.
    if (time_sound_touch_timer > time_sound_touch_delay) {
        if (auto* source = entity()->get<SoundSource>()) {
            source->setVolume(std::clamp(vol, 0.f, 1.f));
            source->play();
        } else {
            Log::get().warn("CheckForGround on " + entity()->path() + " has no sound source to play");
        }
    }
    time_sound_touch_timer = 0.f;
    isSoundTouch_enable = false;
    isSoundTouch_Count_enable = false;
}

} // namespace tr
