#pragma once
// A headless level for the Segway rider's tests: the real rider template on a flat ground layer,
// with the real game manager, sound manager, camera follower and severed-parts container, the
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
#include "game/riders/segway/BodyPartController.h"
#include "game/riders/segway/PlayerController.h"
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
#include "platform/physics/WheelJoint.h"
#include "platform/render/Camera.h"

namespace tr::test {

/// Presses and releases keys in the input stage of the next frame.
class KeyFeeder : public FrameSystem {
public:
    std::deque<std::pair<Key, bool>> queued;
    void input(Engine& e) override {
        while (!queued.empty()) {
            e.input().keyEvent(queued.front().first, queued.front().second);
            queued.pop_front();
        }
    }
};

struct SegwayRig : ::testing::Test {
    /// One physics step per frame, so that a test knows what each frame simulated.
    static constexpr float kFrame = 0.02f;
    static constexpr float kAxleHeight = 0.4f; // the wheel's radius: the axle above the ground's top

    Engine engine;
    AssetLibrary assets;
    KeyFeeder keys;
    Scene* scene = nullptr;
    Entity* rider = nullptr;
    Entity* severed = nullptr;
    Entity* camera = nullptr;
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

    /// The level around the rider; `axleY` places the rider (the ground's top is at y = 0).
    void build(float axleY = kAxleHeight, float groundWidth = 200.f) {
        scene = &engine.newScene("Rig");
        // As the level scenes set it: blood and fragments fly through the rider.
        scene->ext<PhysicsWorld>().setLayerCollision(8, 10, false);
        scene->createEntity("GameManager")->add<GameManager>();
        Entity* sound = scene->createEntity("SoundManager");
        sound->add<SoundSource>();
        auto* sm = sound->add<SoundManager>();
        sm->touch.clip = Audio::get().clip("touch");
        sm->tach.clip = Audio::get().clip("tach");
        scene->createEntity("Music", sound)->add<SoundSource>();
        severed = scene->createEntity("Severed");
        severed->setTag("Finish");
        Entity* ground = scene->createEntity("Ground");
        ground->setLayer(9);
        ground->setPosition({0.f, -0.5f, 0.f});
        auto* box = ground->add<BoxCollider>();
        box->setSize({groundWidth, 1.f});
        box->setFriction(1.f);
        rider = engine.instantiate(engine.loadTemplate("Player/SegwayGuy"), {0.f, axleY, 0.f});
        ASSERT_NE(rider, nullptr);
        camera = scene->createEntity("Main Camera");
        camera->setPosition({0.f, 1.f, -10.f});
        camera->add<Camera>();
        auto* follow = camera->add<CameraFollow1>();
        follow->target = rider->find("Body");
        frames(1);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    void seconds(float s) { frames(int(s / kFrame + 0.5f)); }
    /// A frame too short for a physics step: the per-frame logic sees the velocities as set.
    void frameWithoutStep() {
        const auto steps = scene->ext<PhysicsWorld>().stepCount();
        engine.frame(0.001f);
        ASSERT_EQ(scene->ext<PhysicsWorld>().stepCount(), steps);
    }
    void press(Key k) { keys.queued.push_back({k, true}); }
    void release(Key k) { keys.queued.push_back({k, false}); }

    PlayerController& pc() const { return *rider->get<PlayerController>(); }
    BodyPartController& part(int id) const { return *pc().bodyList.at(std::size_t(id)); }
    HingeJoint& hinge(int id, std::size_t index) const { return *part(id).myHingeJoints.at(index); }
    Body& rootBody() const { return *rider->get<Body>(); }
    Body& wheelBody() const { return *pc().SegwayWheels->get<Body>(); }
    WheelJoint& wheel() const { return *pc().myWheel; }
    GameManager& gm() const { return *GameManager::instance; }
    bool under(int id, const Entity* container) const { return part(id).entity()->isDescendantOf(container); }
    int logged(const std::string& line) const { return Log::get().count(line); }
    std::vector<std::string> cries() const {
        std::vector<std::string> out;
        for (auto& c : SoundManager::instance->entity()->get<SoundSource>()->history())
            if (c.rfind("cry_", 0) == 0) out.push_back(c);
        return out;
    }
};

} // namespace tr::test
