/*
 * Fills the given Registry with the platform's component types, group by group: animation and
 * sound, physics, rendering and scenery, then the interface. Each type goes in under a string
 * equal to its class name. Nothing is remembered between calls, so a second call on the same
 * registry would offer the same names again.
 */
#include "platform/EngineTypes.h"

#include "platform/anim/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/data/Registry.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsSection.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/SliderJoint.h"
#include "platform/physics/SpringJoint.h"
#include "platform/physics/WheelJoint.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/scenery/Terrain.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace tr {

// A new component type needs its include above and one line here. The string is separate from the
// type, so renaming a class does not change the name it is registered under.
void registerEngineTypes(Registry& r) {
    registerType<Animator>(r, "Animator");
    registerType<SoundSource>(r, "SoundSource");

    registerType<Body>(r, "Body");
    registerType<BoxCollider>(r, "BoxCollider");
    registerType<CircleCollider>(r, "CircleCollider");
    registerType<PolygonCollider>(r, "PolygonCollider");
    registerType<EdgeCollider>(r, "EdgeCollider");
    registerType<HingeJoint>(r, "HingeJoint");
    registerType<SpringJoint>(r, "SpringJoint");
    registerType<DistanceJoint>(r, "DistanceJoint");
    registerType<WheelJoint>(r, "WheelJoint");
    registerType<SliderJoint>(r, "SliderJoint");
    // Unlike its neighbours this passes the whole registry on, and the physics section does its
    // own registering.
    registerPhysicsSection(r);

    registerType<Camera>(r, "Camera");
    registerType<Sprite>(r, "Sprite");
    registerType<Terrain>(r, "Terrain");

    registerType<UiCanvas>(r, "UiCanvas");
    registerType<UiRect>(r, "UiRect");
    registerType<UiImage>(r, "UiImage");
    registerType<UiText>(r, "UiText");
    registerType<Button>(r, "Button");
}

} // namespace tr
