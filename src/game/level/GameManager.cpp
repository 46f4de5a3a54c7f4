#include "game/level/GameManager.h"

#include <string>
#include <vector>

#include "game/Layers.h"
#include "game/ads/AdsManager.h"
#include "game/camera/CameraFollow1.h"
#include "game/frontend/GoToScene.h"
#include "game/level/GlobalValue.h"
#include "game/level/LevelNames.h"
#include "game/level/LevelTimer.h"
#include "game/level/MenuManager.h"
#include "game/level/Revive_Manager.h"
#include "game/riders/segway/PlayerController.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Services.h"

namespace tr {

namespace {
constexpr float kLossPanelDelayBlood = 4.5f;
constexpr float kLossPanelDelayNoBlood = 3.f;
constexpr float kVictoryPanelDelay = 0.5f;

std::string progressKey() { return levels::progressKey(GlobalValue::worldPlaying); }

const Template* loadEffect(Engine& engine, const char* name) {
    const Template* t = engine.loadTemplate(name);
    if (!t)
        Log::get().warn(std::string("GameManager: no template ") + name + "; blood bursts will not show it");
    return t;
}

/// Snapshot, so that a behaviour reacting to being disabled cannot upset the walk.
std::vector<Entity*> childrenOf(Entity* e) {
    std::vector<Entity*> out;
    out.reserve(e->childCount());
    for (std::size_t i = 0; i < e->childCount(); ++i) out.push_back(e->child(i));
    return out;
}
} // namespace

void GameManager::describe(TypeBuilder<GameManager>& t) {
    t.handler("Victory", &GameManager::Victory)
        .handler("Gameover", &GameManager::Gameover)
        .handler("Gameover_No_Revive", &GameManager::Gameover_No_Revive);
}

int GameManager::HighestLevel() { return Services::storage().get(progressKey(), 1); }

void GameManager::HighestLevel(int value) { Services::storage().set(progressKey(), value); }

void GameManager::onCreated() {
    instance = this;
    // A bloodless loss in the previous level left every sound paused.
    Audio::get().setListenerPaused(false);
    // A level may be loaded straight by its name (from the command line, a restart) rather than
    // by its button: the name says which progress a victory here moves on.
    // The blood setting of the settings panel counts from the next level on.
    if (!GlobalValue::bloodFromCommandLine && Services::storage().has("Blood"))
        GlobalValue::isBlood = Services::storage().get("Blood", 1) != 0;
    int world = 0, level = 0;
    if (Scene* s = scene(); s && GoToScene::levelOfScene(s->name(), world, level)) {
        GlobalValue::worldPlaying = world;
        GlobalValue::levelPlaying = level;
    }
}

void GameManager::onStart() {
    Engine& engine = engineRef();
    if (!AdsManager::instance) {
        if (const Template* ads = engine.loadTemplate("AdsControl"))
            engine.instantiate(ads, {0.f, 0.f, 0.f});
        else
            Log::get().warn("GameManager: no template AdsControl; no ads in this run");
    }

    auto& physics = scene()->ext<PhysicsWorld>();
    physics.setLayerCollision(layer::RiderParts, layer::RiderParts, false);
    physics.setLayerCollision(layer::SecondRider, layer::SecondRider, false);

    blood_create_prefabs = loadEffect(engine, "Blood_Create");
    bloodFx_impact_col = loadEffect(engine, "BloodFx_impact_col");
}

void GameManager::Victory() {
    if (isVictory) return;
    Log::get().info("Victory");
    isVictory = true;
    // Only the Segway rider needs stopping; the other riders read the flags themselves.
    if (auto* rider = PlayerController::instance.get()) rider->keyOff();
    if (auto* navigator = GoToScene::instance.get())
        navigator->OnClick_ShowPopup();
    else
        Log::get().warn("GameManager: no scene navigator to ask for an interstitial");
    Unlock_Level_When_victory();
    if (auto* timer = LevelTimer::instance.get()) timer->Finish_Victory();
    // A part that slid into the finish while the revive offer was up won the level: the offer
    // and its countdown go, and a video that ends later revives nothing.
    if (auto* revive = Revive_Manager::instance.get()) revive->Close_For_Victory();
    if (auto* menu = MenuManager::instance.get())
        startRoutine(menu->Victory_Show(kVictoryPanelDelay));
    else
        Log::get().warn("GameManager: no menu manager to show the victory panel");
}

void GameManager::Unlock_Level_When_victory() {
    if (GlobalValue::levelPlaying >= HighestLevel()) HighestLevel(GlobalValue::levelPlaying + 1);
}

void GameManager::Gameover() {
    if (isVictory || isGameOver) return;
    if (auto* rider = PlayerController::instance.get()) rider->keyOff();
    Log::get().info("Gameover");
    isGameOver = true;
    if (auto* follow = CameraFollow1::instance.get())
        startRoutine(follow->Delay_Disable_Follow());
    else
        Log::get().warn("GameManager: no camera follower to bring to rest");
    engineRef().setTimeScale(1.f);
    if (auto* revive = Revive_Manager::instance.get()) {
        revive->GameOver();
    } else {
        // Without a revive offer the loss must still be shown, or the level would never end.
        Log::get().warn("GameManager: no revive manager; showing the loss");
        Gameover_No_Revive();
    }
}

void GameManager::Gameover_No_Revive() {
    // A part that slid into the finish during the revive offer won the level: no loss to show.
    if (isVictory) return;
    if (auto* navigator = GoToScene::instance.get())
        navigator->OnClick_ShowPopup();
    else
        Log::get().warn("GameManager: no scene navigator to ask for an interstitial");
    startRoutine(Delay_Gameover(GlobalValue::isBlood ? kLossPanelDelayBlood : kLossPanelDelayNoBlood));
}

Routine GameManager::Delay_Gameover(float seconds) {
    co_await wait(seconds);
    if (isVictory) co_return;
    if (!GlobalValue::isBlood) Audio::get().setListenerPaused(true);
    if (auto* menu = MenuManager::instance.get())
        menu->OnClick_Show_Hide_Panel_Pause(true);
    else
        Log::get().warn("GameManager: no menu manager to show the loss panel");
}

void GameManager::ShowBlood_Created(glm::vec3 position) {
    Engine& engine = engineRef();
    if (engine.findWithTag("BloodCreate")) return;
    if (blood_create_prefabs) engine.instantiate(blood_create_prefabs, position);
    if (bloodFx_impact_col) engine.instantiate(bloodFx_impact_col, position);
}

void GameManager::X_Script_On_Child(Entity* e) {
    if (!e) return;
    for (Entity* child : childrenOf(e)) {
        child->setName("Died");
        for (Behaviour* b : child->getAll<Behaviour>()) b->setEnabled(false);
    }
}

void GameManager::Disable_All_Scripts_On_Child(Entity* e) {
    if (!e) {
        Log::get().warn("Disable_All_Scripts_On_Child: no entity");
        return;
    }
    Log::get().info("Disable_All_Scripts_On_Child: " + e->name());
    X_Script_On_Child(e);
    for (Entity* child : childrenOf(e)) {
        X_Script_On_Child(child);
        for (Entity* grandchild : childrenOf(child)) X_Script_On_Child(grandchild);
    }
}

void GameManager::Change_HingeJoint_AngleLimits(HingeJoint* joint, float min, float max) {
    if (!joint) {
        Log::get().warn("Change_HingeJoint_AngleLimits: no joint");
        return;
    }
    joint->setLimits(min, max);
}

} // namespace tr
