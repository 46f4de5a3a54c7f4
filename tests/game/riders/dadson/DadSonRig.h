#pragma once
// A headless level for the father-and-son tests: the real rider template on a ground line of
// layer 9 with the level's managers and the camera follower.
#include <vector>

#include "game/riders/common/CheckForGround.h"
#include "game/riders/common/RiderRig.h"
#include "game/riders/dadson/BodyPartControll_An.h"
#include "game/riders/dadson/PlayerControll_An.h"
#include "game/riders/dadson/Son_Controll.h"
#include "game/riders/dadson/WheelsControl.h"
#include "platform/physics/EdgeCollider.h"

namespace tr::test {

struct DadSonRig : RiderRig<DadSonRig> {
    static constexpr float kAxle = 0.36f; // the axles above the ground when the tyres rest on it

    Entity* ground = nullptr;

    /// The level around the rider: a ground line through `points` (flat and long without them).
    void build(std::vector<glm::vec2> points = {{-20.f, 0.f}, {200.f, 0.f}}) {
        auto& sm = openLevel("Rig");
        sm.touch.clip = Audio::get().clip("touch");
        sm.tach.clip = Audio::get().clip("tach");
        auto& physics = scene->ext<PhysicsWorld>();
        physics.setLayerCollision(8, 8, false);
        physics.setLayerCollision(10, 10, false);
        physics.setLayerCollision(8, 10, false);
        ground = scene->createEntity("Ground");
        ground->setLayer(9);
        auto* edge = ground->add<EdgeCollider>();
        edge->setPoints(points);
        edge->setFriction(1.f);
        rider = spawn("Player/DadSon", {0.f, kAxle, 0.f});
        ASSERT_NE(rider, nullptr);
        followingCamera(rider->find("BikeBody"), {0.f, 1.f, -10.f});
        frames(1);
    }

    PlayerControll_An& dad() const { return *rider->find("Man")->get<PlayerControll_An>(); }
    WheelsControl& drive() const { return *rider->get<WheelsControl>(); }
    Son_Controll& son() const { return *rider->find("Son")->get<Son_Controll>(); }
    BodyPartControll_An& part(int id) const { return *dad().bodyList.at(std::size_t(id)); }
    Body& frame() const { return *rider->get<Body>(); }
};

} // namespace tr::test
