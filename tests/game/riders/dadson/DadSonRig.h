#pragma once
// A headless level for the father-and-son tests: the real rider template on a ground of layer 9,
// with the real game manager, sound manager and camera follower, real physics, and keys fed in
// at the start of a frame as a player would press them.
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
#include "game/riders/dadson/BodyPartControll_An.h"
#include "game/riders/dadson/PlayerControll_An.h"
#include "game/riders/dadson/Son_Controll.h"
#include "game/riders/dadson/WheelsControl.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/AssetLibrary.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SpringJoint.h"
#include "platform/render/Camera.h"

namespace tr::test {

class DadSonKeys : public FrameSystem {
public:
    std::deque<std::pair<Key, bool>> queued;
    void input(Engine& e) override {
        while (!queued.empty()) {
            e.input().keyEvent(queued.front().first, queued.front().second);
            queued.pop_front();
        }
    }
};

struct DadSonRig : ::testing::Test {
    static constexpr float kFrame = 0.02f;
    static constexpr float kAxle = 0.36f; // the axles above the ground when the tyres rest on it

    Engine engine;
    AssetLibrary assets;
    DadSonKeys keys;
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

    /// The level around the rider: a ground line through `points` (flat and long without them).
    void build(std::vector<glm::vec2> points = {{-20.f, 0.f}, {200.f, 0.f}}) {
        scene = &engine.newScene("Rig");
        auto& physics = scene->ext<PhysicsWorld>();
        physics.setLayerCollision(8, 8, false);
        physics.setLayerCollision(10, 10, false);
        physics.setLayerCollision(8, 10, false);
        scene->createEntity("GameManager")->add<GameManager>();
        Entity* sound = scene->createEntity("SoundManager");
        sound->add<SoundSource>();
        auto* sm = sound->add<SoundManager>();
        sm->touch.clip = Audio::get().clip("touch");
        sm->tach.clip = Audio::get().clip("tach");
        scene->createEntity("Music", sound)->add<SoundSource>();
        ground = scene->createEntity("Ground");
        ground->setLayer(9);
        auto* edge = ground->add<EdgeCollider>();
        edge->setPoints(points);
        edge->setFriction(1.f);
        rider = engine.instantiate(engine.loadTemplate("Player/DadSon"), {0.f, kAxle, 0.f});
        ASSERT_NE(rider, nullptr);
        Entity* camera = scene->createEntity("Main Camera");
        camera->setPosition({0.f, 1.f, -10.f});
        camera->add<Camera>();
        camera->add<CameraFollow1>()->target = rider->find("BikeBody");
        frames(1);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    void seconds(float s) { frames(int(s / kFrame + 0.5f)); }
    void press(Key k) { keys.queued.push_back({k, true}); }
    void release(Key k) { keys.queued.push_back({k, false}); }

    PlayerControll_An& dad() const { return *rider->find("Man")->get<PlayerControll_An>(); }
    WheelsControl& drive() const { return *rider->get<WheelsControl>(); }
    Son_Controll& son() const { return *rider->find("Son")->get<Son_Controll>(); }
    BodyPartControll_An& part(int id) const { return *dad().bodyList.at(std::size_t(id)); }
    HingeJoint& hinge(int id, std::size_t i) const { return *part(id).myHingeJoints.at(i); }
    SpringJoint& spring(int id, std::size_t i) const { return *part(id).mySpringJoints.at(i); }
    GameManager& gm() const { return *GameManager::instance; }
    Body& frame() const { return *rider->get<Body>(); }
    int logged(const std::string& line) const { return Log::get().count(line); }
    std::vector<std::string> sounds() const {
        return SoundManager::instance->entity()->get<SoundSource>()->history();
    }
    int played(const std::string& clip) const {
        auto h = sounds();
        return int(std::count(h.begin(), h.end(), clip));
    }
};

} // namespace tr::test
