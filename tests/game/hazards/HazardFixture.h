#pragma once
// A headless scene for the trap tests: the real engine and Box2D, a sound manager and a camera
// shake, and the trap under test written as scene data, so fields, references and load rules go
// through the real loader. Rider parts are dynamic boxes without gravity that a test moves in and
// out of trigger areas by code.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/audio/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/AssetLibrary.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "support/TempAssets.h"

namespace tr::test {

struct HazardTest : ::testing::Test {
    static constexpr float kFrame = 0.02f; // one physics step per frame

    TempDir dir;
    AssetLibrary lib;
    Engine engine;
    Log::Sink previousSink;
    AudioClip click{"PingPing", std::vector<float>(64, 0.f)};
    AudioClip arrowHit{"Arrow_Hit_Player", std::vector<float>(64, 0.f)};

    void SetUp() override {
        previousSink = Log::get().setSink([](Log::Level, const std::string&) {});
        Log::get().setCapture(true);
        Random::get().seed(11);
        dir.write(
            "build.json",
            R"({"scenes": ["Trap"], "tags": ["Player", "PlayerTarget", "Enemy", "Arrow", "Explorer", "Man", "Baby"]})");
        PhysicsSystem::install(engine);
    }
    void TearDown() override {
        Log::get().setCapture(false);
        Log::get().setSink(previousSink);
    }

    /// Loads a scene whose entities are `entities` (a JSON list body) beside a sound manager and a
    /// camera shake; `templates` are written first as name -> text. Runs nothing.
    void load(const std::string& entities,
              std::initializer_list<std::pair<std::string, std::string>> templates = {}) {
        for (auto& [name, text] : templates) dir.write("templates/" + name + ".json", text);
        dir.write("scenes/Trap.json", R"({"physics": {"gravity": [0, 0]}, "entities": [
            {"name": "Sounds", "components": [{"type": "SoundSource"}, {"type": "SoundManager"}]},
            {"name": "Camera", "components": [{"type": "Camera", "isMain": true}, {"type": "ShakeCamera"}]},
            )" + entities + "]}");
        DataErrors errors;
        ASSERT_TRUE(lib.open(dir.str(), errors));
        engine.setAssets(&lib);
        std::string err;
        ASSERT_TRUE(engine.loadSceneNow("Trap", &err)) << err;
        SoundManager::instance->PingPing = ClipRef{&click, "PingPing"};
        SoundManager::instance->Arrow_Hit_Player = ClipRef{&arrowHit, "Arrow_Hit_Player"};
    }
    /// The load errors of a scene that should not load.
    std::string loadError(const std::string& entities) {
        dir.write("scenes/Trap.json", R"({"entities": [)" + entities + "]}");
        DataErrors errors;
        EXPECT_TRUE(lib.open(dir.str(), errors));
        engine.setAssets(&lib);
        std::string err;
        EXPECT_FALSE(engine.loadSceneNow("Trap", &err));
        return err;
    }

    void run(double seconds) {
        for (int i = 0, n = int(std::lround(seconds / kFrame)); i < n; ++i) engine.frame(kFrame);
    }
    Entity* find(const std::string& path) const { return engine.activeScene()->find(path, true); }
    bool shown(const std::string& path) const { return find(path)->activeSelf(); }

    /// A rider part: a gravity-free dynamic box on `layer`, created by code.
    Entity* part(const std::string& name, glm::vec2 at, int layer = 8, const std::string& tag = "Untagged") {
        Entity* e = engine.activeScene()->createEntity(name);
        e->setLayer(layer);
        e->setTag(tag);
        e->setPosition({at.x, at.y, 0.f});
        e->add<Body>()->setGravityScale(0.f);
        e->add<BoxCollider>()->setSize({0.3f, 0.3f});
        return e;
    }
    /// Puts an entity somewhere else; the trigger reports come after the next step.
    void move(Entity* e, glm::vec2 to) {
        e->setPosition({to.x, to.y, 0.f});
        engine.frame(kFrame);
    }
    int clicks() const {
        const auto& h = find("Sounds")->get<SoundSource>()->history();
        return int(std::count(h.begin(), h.end(), "PingPing"));
    }
};

} // namespace tr::test
