/*
 * Throws a burst of short-lived drops, each with a random push, and then removes its own emitter.
 * Starting the component runs Create_multi, which spawns the drops in one go and leaves the
 * emitter's removal to the Self_Destroy routine. Drops and emitter share one lifetime, so they
 * disappear at about the same time.
 */
#include "game/riders/common/Blood_Create.h"

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Body.h"

namespace tr {

void Blood_Create::describe(TypeBuilder<Blood_Create>& t) {
    t.field("blood_sphere_prefab", &Blood_Create::blood_sphere_prefab)
        .field("blood_force", &Blood_Create::blood_force);
}

namespace {
constexpr float kLifetime = 4.f;
}

void Blood_Create::Create_multi() {
    Engine& engine = engineRef();
    if (!blood_sphere_prefab) {
        Log::get().warn("Blood_Create on " + entity()->path() + " has no drop template");
    } else {
        const glm::vec3 at = entity()->position();
        bool warned = false;
        for (int i = 0; i < blood_number; ++i) {
            Entity* drop = engine.instantiate(blood_sphere_prefab.tmpl, at);
            if (!drop) break;
            // Draw order matters for replays with a seed: x, then y, then the magnitude.
            float x = Random::get().range(-1.f, 1.f);
            // The range reaches further up than down, which tilts the spray upwards. For example x
            // 0.3 and y 0.4 normalise to (0.6, 0.8), and a magnitude of 100 then gives the force
            // (60, 80).
            float y = Random::get().range(-0.2f, 1.f);
            glm::vec2 dir(x, y);
            // (0, 0) cannot be normalised; such a drop just falls.
            dir = glm::length(dir) > 0.f ? glm::normalize(dir) : glm::vec2(0.f);
            blood_direct = glm::vec3(dir, 0.f);
            float magnitude = Random::get().range(0.1f, blood_force);
            if (Body* body = drop->get<Body>()) {
                body->addForce(dir * magnitude);
            } else if (!warned) {
                Log::get().warn("blood drop template " + blood_sphere_prefab.name + " has no body");
                warned = true;
            }
            drop->destroy(kLifetime);
        }
    }
    // Runs without a template too, so an emitter that threw nothing is still removed.
    startRoutine(Self_Destroy(kLifetime));
}

Routine Blood_Create::Self_Destroy(float seconds) {
    co_await wait(seconds);
    entity()->destroy();
}

} // namespace tr
