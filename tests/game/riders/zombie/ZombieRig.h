#pragma once
// A headless yard for the hopping zombie's tests: the real rider template on a flat ground layer,
// with the real game manager and sound manager, real physics, and keys fed in at the start of a
// frame as a player would press them.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <utility>

#include "game/audio/SoundManager.h"
#include "game/level/GameManager.h"
#include "game/riders/common/CheckForGround.h"
#include "game/riders/zombie/Body_Part_JiangShi.h"
#include "game/riders/zombie/JiangShi_Control.h"
#include "game/riders/zombie/ZombiePart.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/AssetLibrary.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SpringJoint.h"

namespace tr::test {

/// Presses and releases keys in the input stage of the next frame.
class ZombieKeys : public FrameSystem {
public:
    std::deque<std::pair<Key, bool>> queued;
    void input(Engine& e) override {
        while (!queued.empty()) {
            e.input().keyEvent(queued.front().first, queued.front().second);
            queued.pop_front();
        }
    }
};

struct ZombieRig : ::testing::Test {
    /// One physics step per frame, so that a test knows what each frame simulated.
    static constexpr float kFrame = 0.02f;
    /// Root (pelvis) height above the ground's top when the zombie stands.
    static constexpr float kStandHeight = 0.97f;

    Engine engine;
    AssetLibrary assets;
    ZombieKeys keys;
    Scene* scene = nullptr;
    Entity* rider = nullptr;
    Log::Sink previousSink;

    void SetUp() override {
        previousSink = Log::get().setSink([](Log::Level, const std::string&) {});
        Log::get().setCapture(true);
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
        Log::get().setCapture(false);
        Log::get().setSink(previousSink);
    }

    /// The yard around the zombie; the ground's top is at y = 0.
    void build(float rootY = kStandHeight, float angle = 0.f) {
        scene = &engine.newScene("Yard");
        scene->createEntity("GameManager")->add<GameManager>();
        Entity* sound = scene->createEntity("SoundManager");
        sound->add<SoundSource>();
        sound->add<SoundManager>();
        Entity* ground = scene->createEntity("Ground");
        ground->setLayer(9);
        ground->setPosition({0.f, -0.5f, 0.f});
        auto* box = ground->add<BoxCollider>();
        box->setSize({200.f, 1.f});
        box->setFriction(1.f);
        rider =
            engine.instantiate(engine.loadTemplate("Player/JiangShi"), {0.f, rootY, 0.f}, zRotation(angle));
        ASSERT_NE(rider, nullptr);
        frames(1);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    void seconds(float s) { frames(int(s / kFrame + 0.5f)); }
    void press(Key k) { keys.queued.push_back({k, true}); }
    void release(Key k) { keys.queued.push_back({k, false}); }

    JiangShi_Control& zc() const { return *rider->get<JiangShi_Control>(); }
    Body_Part_JiangShi& part(int id) const { return *zc().bodyList.at(std::size_t(id)); }
    HingeJoint& hinge(int id, std::size_t index) const { return *part(id).myHingeJoints.at(index); }
    SpringJoint& spring(int id, std::size_t index) const { return *part(id).mySpringJoints.at(index); }
    DistanceJoint& rod(int id) const { return *part(id).myDistanceJoints.at(0); }
    Body& rootBody() const { return *rider->get<Body>(); }
    bool grounded() const { return zc().groundChecker->isOnGround; }
    GameManager& gm() const { return *GameManager::instance; }
    int logged(const std::string& line) const { return Log::get().count(line); }
    std::vector<std::string> cries() const {
        std::vector<std::string> out;
        for (auto& c : SoundManager::instance->entity()->get<SoundSource>()->history())
            if (c.rfind("cry_", 0) == 0) out.push_back(c);
        return out;
    }
};

} // namespace tr::test
