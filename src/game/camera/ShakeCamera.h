#pragma once
// Screen shake: jitters the camera's position and rotation for a few frames when a scripted
// trigger asks for it.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class ShakeCamera : public Behaviour {
    TR_COMPONENT_TYPE(ShakeCamera)
public:
    static void describe(TypeBuilder<ShakeCamera>& t);
    static inline Ref<ShakeCamera> instance;

    bool Shaking = false;
    float ShakeDecay = 0.f;
    float ShakeIntensity = 0.f;
    float ShakeIntensity_value = 0.05f;
    float ShakeDecay_value = 0.02f;
    glm::vec3 OriginalPos{0.f};
    glm::quat OriginalRot{1.f, 0.f, 0.f, 0.f};

    void onStart() override;
    void onFrame() override;

    void DoShake();
};

} // namespace tr
