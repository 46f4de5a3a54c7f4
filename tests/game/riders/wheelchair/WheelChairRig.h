#pragma once
// A headless level for the wheelchair rider's tests: the real rider template on a flat ground
// layer, with the real game manager, sound manager, camera follower and revive-free level flow, the
// real physics, and keys fed in at the start of a frame as a player would press them.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <utility>

#include "game/audio/SoundManager.h"
#include "game/camera/CameraFollow1.h"
#include "game/level/GameManager.h"
#include "game/level/GlobalValue.h"
#include "game/riders/common/CheckForGround.h"
#include "game/riders/dadson/WheelsControl.h"
#include "game/riders/wheelchair/Body_Part_WheelChair.h"
#include "game/riders/wheelchair/WheelChairPart.h"
#include "game/riders/wheelchair/WheelChair_Control.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/AssetLibrary.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SpringJoint.h"
#include "platform/render/Camera.h"

namespace tr::test {

/// Presses and releases keys in the input stage of the next frame.
class ChairKeys : public FrameSystem {
public:
    std::deque<std::pair<Key, bool>> queued;
    void input(Engine& e) override {
        while (!queued.empty()) {
            e.input().keyEvent(queued.front().first, queued.front().second);
            queued.pop_front();
        }
    }
};

struct WheelChairRig : ::testing::Test {
    /// One physics step per frame, so that a test knows what each frame simulated.
    static constexpr float kFrame = 0.02f;
    static constexpr float kAxleHeight = 0.34f; // the rear wheel's radius

    Engine engine;
    AssetLibrary assets;
    ChairKeys keys;
    Scene* scene = nullptr;
    Entity* rider = nullptr;
    Entity* ground = nullptr;
    Log::Sink previousSink;

    void SetUp() override {
        previousSink = Log::get().setSink([](Log::Level, const std::string&) {});
        Log::get().setCapture(true);
        GlobalValue::isBlood = true;
        Random::get().seed(7);
        Audio::get().loadClips((std::filesystem::path(TRAPRIDE_ASSETS_DIR) / "sounds").string());
        DataErrors errors;
        ASSERT_TRUE(assets.open(TRAPRIDE_ASSETS_DIR, errors));
        engine.setAssets(&assets);
        PhysicsSystem::install(engine);
        engine.addSystem(&keys);
    }
    void TearDown() override {
        engine.removeSystem(&keys);
        GlobalValue::isBlood = true;
        Log::get().setCapture(false);
        Log::get().setSink(previousSink);
    }

    /// The level around the rider: the ground's top at y = 0, the rear axle at `axleY`.
    void build(float axleY = kAxleHeight) {
        scene = &engine.newScene("Rig");
        scene->ext<PhysicsWorld>().setLayerCollision(8, 10, false);
        scene->createEntity("GameManager")->add<GameManager>();
        Entity* sound = scene->createEntity("SoundManager");
        sound->add<SoundSource>();
        auto* sm = sound->add<SoundManager>();
        sm->touch.clip = Audio::get().clip("touch");
        scene->createEntity("Music", sound)->add<SoundSource>();
        ground = scene->createEntity("Ground");
        ground->setLayer(9);
        ground->setPosition({0.f, -0.5f, 0.f});
        auto* box = ground->add<BoxCollider>();
        box->setSize({400.f, 1.f});
        box->setFriction(0.9f);
        rider = engine.instantiate(engine.loadTemplate("Player/WheelChair_Guy"), {0.f, axleY, 0.f});
        ASSERT_NE(rider, nullptr);
        Entity* camera = scene->createEntity("Main Camera");
        camera->add<Camera>();
        camera->add<CameraFollow1>()->target = rider->find("Man/Torso");
        frames(1);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    void seconds(float s) { frames(int(s / kFrame + 0.5f)); }
    void press(Key k) { keys.queued.push_back({k, true}); }
    void release(Key k) { keys.queued.push_back({k, false}); }

    WheelChair_Control& wc() const { return *rider->get<WheelChair_Control>(); }
    WheelsControl& drive() const { return *rider->get<WheelsControl>(); }
    Body_Part_WheelChair& part(int id) const { return *wc().bodyList.at(std::size_t(id)); }
    HingeJoint& hinge(int id, std::size_t index) const { return *part(id).myHingeJoints.at(index); }
    SpringJoint& spring(int id, std::size_t index) const { return *part(id).mySpringJoints.at(index); }
    Body& chair() const { return *rider->get<Body>(); }
    Body& partBody(int id) const { return *part(id).entity()->get<Body>(); }
    Entity& flame() const { return *wc().objRocket; }
    GameManager& gm() const { return *GameManager::instance; }
    int logged(const std::string& line) const { return Log::get().count(line); }
    /// The clips the sound manager played, in order.
    const std::vector<std::string>& played() const {
        return SoundManager::instance->entity()->get<SoundSource>()->history();
    }
};

} // namespace tr::test
