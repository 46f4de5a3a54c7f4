#pragma once
// A small level for the level-flow tests, run on the real engine and real Box2D: managers, a
// camera that follows a marker, interface panels, a ground, a finish area and a rider part on
// layer 8. The level and its neighbours in build order are scene files in a throw-away assets
// directory, so that restarting and moving on load real scenes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/audio/SoundManager.h"
#include "game/camera/CameraFollow1.h"
#include "game/frontend/GoToScene.h"
#include "game/level/GameManager.h"
#include "game/level/GlobalValue.h"
#include "game/level/MenuManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/AssetLibrary.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/services/Services.h"
#include "platform/ui/UiText.h"
#include "support/TempAssets.h"

namespace tr::test {

/// The scene file of one level: managers, panels, camera, ground, finish and a rider part.
inline std::string levelScene() {
    return R"({"entities": [
  {"name": "Managers", "components": [
    {"type": "GameManager"},
    {"type": "MenuManager", "Panel_Victory": "Canvas/Panel_Victory", "ani_Panel_Victory": "Canvas/Panel_Victory",
     "Panel_Control": "Canvas/Panel_Control", "Panel_UI": "Canvas/Panel_UI", "Panel_Pause": "Canvas/Panel_Pause",
     "txtPause_Title": "Canvas/Panel_Pause/Title", "btnResume": "Canvas/Panel_Pause/Resume",
     "objLoss_Message": "Canvas/Panel_Pause/Lost"},
    {"type": "GoToScene"}]},
  {"name": "Sounds", "components": [{"type": "SoundSource"}, {"type": "SoundManager"}]},
  {"name": "Canvas", "children": [
    {"name": "Panel_UI"},
    {"name": "Panel_Control"},
    {"name": "Panel_Pause", "active": false, "children": [
      {"name": "Title", "components": [{"type": "UiText", "text": "?"}]},
      {"name": "Resume"},
      {"name": "Lost", "active": false}]},
    {"name": "Panel_Victory", "active": false, "components": [
      {"type": "Animator", "states": {"go": {"length": 0.5, "tracks": [
        {"path": "", "property": "scale", "keys": [[0, [0.5, 0.5, 1]], [0.5, [1, 1, 1]]]}]}}}]}]},
  {"name": "Ground", "layer": 9, "position": [0, -0.5], "components": [{"type": "BoxCollider", "size": [60, 1]}]},
  {"name": "Finish", "position": [10, 1], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [2, 2]}, {"type": "Victory_Trigger"}]},
  {"name": "Main Camera", "position": [0, 0, -10], "components": [
    {"type": "Camera", "isMain": true},
    {"type": "CameraFollow1", "target": "Rider", "cameraSpeed": 5, "offset": -1},
    {"type": "ShakeCamera"}]},
  {"name": "Rider", "position": [0, 1]},
  {"name": "Part", "tag": "Player", "layer": 8, "position": [-5, 0.5], "components": [
    {"type": "Body"}, {"type": "BoxCollider", "size": [1, 1]}]}
]})";
}

struct LevelTest : ::testing::Test {
    TempDir dir;
    TempDir data;
    AssetLibrary lib;
    Engine engine;
    Log::Sink previousSink;
    // Short stand-ins for the synthesized clips: the tests only need to see what was played.
    AudioClip buttonClip{"button", std::vector<float>(64, 0.f)};
    AudioClip victoryClip{"Victory", std::vector<float>(64, 0.f)};

    void SetUp() override {
        previousSink = Log::get().setSink([](Log::Level, const std::string&) {});
        Log::get().setCapture(true);
        GlobalValue::levelPlaying = 3;
        GlobalValue::worldPlaying = 2;
        GlobalValue::isBlood = true;
        Audio::get().setListenerPaused(false);
        ASSERT_TRUE(Services::storage().open(data.path()));

        dir.write("build.json",
                  R"({"scenes": ["Sandbox", "World2_Level3", "World2_Level4", "World3_Level1", "Menu"],
                                    "tags": ["Player", "Finish", "BloodCreate"]})");
        for (const char* level : {"World2_Level3", "World2_Level4", "World3_Level1"})
            dir.write(std::string("scenes/") + level + ".json", levelScene());
        dir.write("scenes/Sandbox.json", levelScene());
        dir.write("scenes/Menu.json", R"({"entities": [{"name": "MenuRoot"}]})");
        dir.write("templates/Blood_Create.json", R"({"name": "Blood_Create", "tag": "BloodCreate"})");
        dir.write("templates/BloodFx_impact_col.json", R"({"name": "BloodFx_impact_col"})");
        DataErrors errors;
        ASSERT_TRUE(lib.open(dir.str(), errors));
        engine.setAssets(&lib);
        PhysicsSystem::install(engine);
        load("World2_Level3");
    }
    void TearDown() override {
        Log::get().setCapture(false);
        Log::get().setSink(previousSink);
        Audio::get().setListenerPaused(false);
    }

    /// Loads a level now and runs its first frame (every start has happened after it).
    void load(const std::string& name) {
        engine.setTimeScale(1.f); // as the navigator does before every scene change
        std::string err;
        ASSERT_TRUE(engine.loadSceneNow(name, &err)) << err;
        fillSoundSlots();
        engine.frame(kFrame);
    }
    void fillSoundSlots() {
        if (auto* sm = SoundManager::instance.get()) {
            sm->button = ClipRef{&buttonClip, "button"};
            sm->Victory = ClipRef{&victoryClip, "Victory"};
        }
    }
    /// Runs frames of one physics step each for about `seconds` of unscaled time. A scene
    /// change during the run gets its sound slots filled at once.
    void run(double seconds) {
        const int frames = int(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) {
            Scene* before = engine.activeScene();
            engine.frame(kFrame);
            if (engine.activeScene() != before) fillSoundSlots();
        }
    }

    Entity* find(const std::string& path) const { return engine.activeScene()->find(path, true); }
    GameManager& gm() const { return *GameManager::instance.get(); }
    MenuManager& menu() const { return *MenuManager::instance.get(); }
    bool shown(const std::string& path) const { return find(path)->activeSelf(); }
    std::string pauseTitle() const { return find("Canvas/Panel_Pause/Title")->get<UiText>()->text; }
    /// How many times the sound manager's own source played `clip`.
    int played(const std::string& clip) const {
        const auto& h = find("Sounds")->get<SoundSource>()->history();
        return int(std::count(h.begin(), h.end(), clip));
    }
    static int stored(const std::string& key) { return Services::storage().get(key, -1); }
    /// A dynamic box on `layer` created by code at `pos`.
    Entity* box(const std::string& name, glm::vec2 pos, int layer) {
        Entity* e = engine.activeScene()->createEntity(name);
        e->setLayer(layer);
        e->setPosition({pos.x, pos.y, 0.f});
        e->add<Body>();
        e->add<BoxCollider>()->setSize({0.5f, 0.5f});
        return e;
    }

    static constexpr float kFrame = 0.02f;
};

} // namespace tr::test
