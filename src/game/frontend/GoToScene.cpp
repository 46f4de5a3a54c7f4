#include "game/frontend/GoToScene.h"

#include "game/ads/AdsManager.h"
#include "game/audio/SoundManager.h"
#include "game/level/GlobalValue.h"
#include "game/level/LevelNames.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace tr {

namespace {
// Long enough for the button sound to be heard before the scene goes.
constexpr float kLoadDelay = 0.3f;
const char* const kMenuScene = "Menu";

void buttonSound() {
    if (auto* sounds = SoundManager::instance.get())
        sounds->soundButton();
    else
        Log::get().warn("GoToScene: no sound manager");
}

} // namespace

void GoToScene::describe(TypeBuilder<GoToScene>& t) {
    t.handler("loadTheScene", &GoToScene::loadTheScene)
        .handler("OnClick_ResetScene", &GoToScene::OnClick_ResetScene)
        .handler("OnClick_NextScene", &GoToScene::OnClick_NextScene)
        .handler("OnClick_ShowPopup", &GoToScene::OnClick_ShowPopup)
        .handler("OnClick_ShowBanner", &GoToScene::OnClick_ShowBanner)
        .handler("OnClick_HideBanner", &GoToScene::OnClick_HideBanner);
}

bool GoToScene::levelOfScene(const std::string& sceneName, int& world, int& level) {
    return levels::parse(sceneName, world, level);
}

void GoToScene::onCreated() { instance = this; }

void GoToScene::loadTheScene(std::string sceneName) {
    engineRef().setTimeScale(1.f);
    buttonSound();
    startRoutine(Delay_loadTheScene(std::move(sceneName), kLoadDelay));
}

void GoToScene::OnClick_ResetScene() {
    engineRef().setTimeScale(1.f);
    buttonSound();
    startRoutine(Delay_loadTheScene(scene()->name(), kLoadDelay));
}

Routine GoToScene::Delay_loadTheScene(std::string sceneName, float seconds) {
    co_await wait(seconds);
    engineRef().loadScene(sceneName);
}

// Moving on by build order keeps the global level and world true to the scene that loads, so the
// victory there unlocks the level after it. Levels are named "World<w>_Level<l>" (tracks
// "Bike_Track<n>"): when the scene after this one is a level of the same world, it loads and `levelPlaying`
// and `worldPlaying` take its numbers. Anything else after a level (the end of a world, the end of the build,
// a test scene) leads back to the level select instead of into a scene the player did not choose.
void GoToScene::OnClick_NextScene() {
    Engine& engine = engineRef();
    engine.setTimeScale(1.f);
    const std::string current = scene()->name();
    const int index = engine.buildIndexOf(current);
    const std::string next = index < 0 ? std::string() : engine.sceneNameAt(index + 1);
    int world = 0, level = 0, nextWorld = 0, nextLevel = 0;
    const bool inLevel = levelOfScene(current, world, level);
    if (!next.empty() && levelOfScene(next, nextWorld, nextLevel) && (!inLevel || nextWorld == world)) {
        GlobalValue::worldPlaying = nextWorld;
        GlobalValue::levelPlaying = nextLevel;
        engine.loadScene(next);
        return;
    }
    if (!next.empty() && !inLevel) {
        engine.loadScene(next);
        return;
    }
    Log::get().info("GoToScene: no next level after " + current + "; back to " + kMenuScene);
    if (!engine.loadScene(kMenuScene) && !next.empty()) engine.loadScene(next);
}

void GoToScene::OnClick_ShowPopup() {
    Log::get().info("OnClick_ShowPopup");
    if (auto* ads = AdsManager::instance.get())
        ads->ShowDefaultAd();
    else
        Log::get().warn("GoToScene: no ads manager for the interstitial");
}

} // namespace tr
