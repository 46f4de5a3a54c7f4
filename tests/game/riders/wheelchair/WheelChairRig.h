#pragma once
// A headless level for the wheelchair rider's tests: the real rider template on a flat ground
// layer with the level's managers, the camera follower and the revive-free level flow.
#include "game/riders/common/CheckForGround.h"
#include "game/riders/common/RiderRig.h"
#include "game/riders/dadson/WheelsControl.h"
#include "game/riders/wheelchair/Body_Part_WheelChair.h"
#include "game/riders/wheelchair/WheelChairPart.h"
#include "game/riders/wheelchair/WheelChair_Control.h"

namespace tr::test {

struct WheelChairRig : RiderRig<WheelChairRig> {
    static constexpr float kAxleHeight = 0.34f; // the rear wheel's radius

    Entity* ground = nullptr;

    /// The level around the rider: the ground's top at y = 0, the rear axle at `axleY`.
    void build(float axleY = kAxleHeight) {
        openLevel("Rig").touch.clip = Audio::get().clip("touch");
        scene->ext<PhysicsWorld>().setLayerCollision(8, 10, false);
        ground = flatGround(400.f, 0.9f);
        rider = spawn("Player/WheelChair_Guy", {0.f, axleY, 0.f});
        ASSERT_NE(rider, nullptr);
        followingCamera(rider->find("Man/Torso"), {0.f, 0.f, 0.f});
        frames(1);
    }

    WheelChair_Control& wc() const { return *rider->get<WheelChair_Control>(); }
    WheelsControl& drive() const { return *rider->get<WheelsControl>(); }
    Body_Part_WheelChair& part(int id) const { return *wc().bodyList.at(std::size_t(id)); }
    Body& chair() const { return *rider->get<Body>(); }
    Body& partBody(int id) const { return *part(id).entity()->get<Body>(); }
    Entity& flame() const { return *wc().objRocket; }
};

} // namespace tr::test
