#pragma once
// A headless yard for the hopping zombie's tests: the real rider template on a flat ground layer
// with the level's managers and no camera.
#include "game/riders/common/CheckForGround.h"
#include "game/riders/common/RiderRig.h"
#include "game/riders/zombie/Body_Part_JiangShi.h"
#include "game/riders/zombie/JiangShi_Control.h"
#include "game/riders/zombie/ZombiePart.h"
#include "platform/physics/DistanceJoint.h"

namespace tr::test {

struct ZombieRig : RiderRig<ZombieRig> {
    /// Root (pelvis) height above the ground's top when the zombie stands.
    static constexpr float kStandHeight = 0.97f;

    /// The yard around the zombie; the ground's top is at y = 0.
    void build(float rootY = kStandHeight, float angle = 0.f) {
        openLevel("Yard", false);
        flatGround(200.f, 1.f);
        rider = spawn("Player/JiangShi", {0.f, rootY, 0.f}, zRotation(angle));
        ASSERT_NE(rider, nullptr);
        frames(1);
    }

    JiangShi_Control& zc() const { return *rider->get<JiangShi_Control>(); }
    Body_Part_JiangShi& part(int id) const { return *zc().bodyList.at(std::size_t(id)); }
    DistanceJoint& rod(int id) const { return *part(id).myDistanceJoints.at(0); }
    Body& rootBody() const { return *rider->get<Body>(); }
    bool grounded() const { return zc().groundChecker->isOnGround; }
};

} // namespace tr::test
