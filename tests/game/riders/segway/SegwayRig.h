#pragma once
// A headless level for the Segway rider's tests: the real rider template on a flat ground layer
// with the level's managers, the camera follower and the severed-parts container.
#include <functional>
#include <string>
#include <vector>

#include "game/riders/common/RiderRig.h"
#include "game/riders/segway/BodyPartController.h"
#include "game/riders/segway/PlayerController.h"
#include "platform/physics/WheelJoint.h"

namespace tr::test {

struct SegwayRig : RiderRig<SegwayRig> {
    static constexpr float kAxleHeight = 0.4f; // the wheel's radius: the axle above the ground's top

    Entity* severed = nullptr;
    Entity* camera = nullptr;

    /// The level around the rider; `axleY` places the rider (the ground's top is at y = 0).
    /// `beforeStart` may change the rider as a broken template would, before anything starts.
    void build(float axleY = kAxleHeight, float groundWidth = 200.f,
               const std::function<void(PlayerController&)>& beforeStart = {}) {
        auto& sm = openLevel("Rig");
        sm.touch.clip = Audio::get().clip("touch");
        sm.tach.clip = Audio::get().clip("tach");
        // As the level scenes set it: blood and fragments fly through the rider.
        scene->ext<PhysicsWorld>().setLayerCollision(8, 10, false);
        severed = scene->createEntity("Severed");
        severed->setTag("Finish");
        flatGround(groundWidth, 1.f);
        rider = spawn("Player/SegwayGuy", {0.f, axleY, 0.f});
        ASSERT_NE(rider, nullptr);
        if (beforeStart) beforeStart(pc());
        camera = followingCamera(rider->find("Body"), {0.f, 1.f, -10.f});
        frames(1);
    }

    /// A frame too short for a physics step: the per-frame logic sees the velocities as set.
    void frameWithoutStep() {
        const auto steps = scene->ext<PhysicsWorld>().stepCount();
        engine.frame(0.001f);
        ASSERT_EQ(scene->ext<PhysicsWorld>().stepCount(), steps);
    }

    PlayerController& pc() const { return *rider->get<PlayerController>(); }
    BodyPartController& part(int id) const { return *pc().bodyList.at(std::size_t(id)); }
    Body& rootBody() const { return *rider->get<Body>(); }
    Body& wheelBody() const { return *pc().SegwayWheels->get<Body>(); }
    WheelJoint& wheel() const { return *pc().myWheel; }
    bool under(int id, const Entity* container) const { return part(id).entity()->isDescendantOf(container); }
};

} // namespace tr::test
