#pragma once
// The headless level every rider's tests stand in: the real rider template, the real game manager
// and sound manager, real physics, and keys fed in at the start of a frame as a player would press
// them. Each rider's own rig builds its level from the pieces here and names its parts; `Self` is
// that rig, which gives `part(id)` for the joint accessors below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/audio/SoundManager.h"
#include "game/camera/CameraFollow1.h"
#include "game/level/GameManager.h"
#include "game/level/GlobalValue.h"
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

template <class Self>
struct RiderRig : ::testing::Test {
    /// One physics step per frame, so that a test knows what each frame simulated.
    static constexpr float kFrame = 0.02f;

    Engine engine;
    AssetLibrary assets;
    KeyFeeder keys;
    Scene* scene = nullptr;
    Entity* rider = nullptr;
    Log::Sink previousSink;
    /// The random stream's seed for the test; a rig may pick its own before SetUp.
    std::uint64_t seed = 7;

    void SetUp() override {
        previousSink = Log::get().setSink([](Log::Level, const std::string&) {});
        Log::get().setCapture(true);
        GlobalValue::isBlood = true;
        Random::get().seed(seed);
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

    /// A new scene with the level's game manager and sound manager; with `music` the sound manager
    /// gets the music player a level scene hangs below it.
    SoundManager& openLevel(const std::string& name, bool music = true) {
        scene = &engine.newScene(name);
        scene->createEntity("GameManager")->add<GameManager>();
        Entity* sound = scene->createEntity("SoundManager");
        sound->add<SoundSource>();
        auto* sm = sound->add<SoundManager>();
        if (music) scene->createEntity("Music", sound)->add<SoundSource>();
        return *sm;
    }
    /// Level ground (layer 9) `width` long with its top at y = 0; without `friction`, a collider's own.
    Entity* flatGround(float width, std::optional<float> friction = std::nullopt) {
        Entity* ground = scene->createEntity("Ground");
        ground->setLayer(9);
        ground->setPosition({0.f, -0.5f, 0.f});
        auto* box = ground->add<BoxCollider>();
        box->setSize({width, 1.f});
        if (friction) box->setFriction(*friction);
        return ground;
    }
    Entity* spawn(const std::string& templateName, glm::vec3 at, glm::quat turn = glm::quat(1, 0, 0, 0)) {
        return engine.instantiate(engine.loadTemplate(templateName), at, turn);
    }
    Entity* followingCamera(Entity* target, glm::vec3 at) {
        Entity* camera = scene->createEntity("Main Camera");
        camera->setPosition(at);
        camera->add<Camera>();
        camera->add<CameraFollow1>()->target = target;
        return camera;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    void seconds(float s) { frames(int(s / kFrame + 0.5f)); }
    void press(Key k) { keys.queued.push_back({k, true}); }
    void release(Key k) { keys.queued.push_back({k, false}); }

    HingeJoint& hinge(int id, std::size_t index) const { return *self().part(id).myHingeJoints.at(index); }
    SpringJoint& spring(int id, std::size_t index) const { return *self().part(id).mySpringJoints.at(index); }
    GameManager& gm() const { return *GameManager::instance; }
    int logged(const std::string& line) const { return Log::get().count(line); }
    /// The clips the sound manager played, in order.
    const std::vector<std::string>& played() const {
        return SoundManager::instance->entity()->get<SoundSource>()->history();
    }
    int played(const std::string& clip) const {
        return int(std::count(played().begin(), played().end(), clip));
    }
    std::vector<std::string> cries() const {
        std::vector<std::string> out;
        for (auto& c : played())
            if (c.rfind("cry_", 0) == 0) out.push_back(c);
        return out;
    }

private:
    const Self& self() const { return static_cast<const Self&>(*this); }
};

} // namespace tr::test
