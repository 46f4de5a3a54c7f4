#include "game/level/Revive_Manager.h"

#include <cstdio>

#include "game/Layers.h"
#include "game/ads/AdsManager.h"
#include "game/camera/CameraFollow1.h"
#include "game/level/GameManager.h"
#include "game/level/GlobalValue.h"
#include "game/level/LevelNames.h"
#include "game/level/Revive_Pos_Control.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiText.h"

namespace tr {

namespace {
constexpr float markerLeftOfCentre = 4.f;

std::string place(glm::vec3 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f %.2f", double(p.x), double(p.y));
    return buf;
}

void setShown(const Ref<Entity>& e, bool on, const char* what) {
    if (e)
        e->setActive(on);
    else
        Log::get().warn(std::string("Revive_Manager: no ") + what);
}
} // namespace

void Revive_Manager::describe(TypeBuilder<Revive_Manager>& t) {
    t.field("revivePos", &Revive_Manager::revivePos)
        .field("myCanvas", &Revive_Manager::myCanvas)
        .field("panel_revive", &Revive_Manager::panel_revive)
        .field("panel_select_pos", &Revive_Manager::panel_select_pos)
        .field("txtCount", &Revive_Manager::txtCount);
    t.handler("btnRevive", &Revive_Manager::btnRevive)
        .handler("btnNo_Revive", &Revive_Manager::btnNo_Revive)
        .handler("btnReady_Revive", &Revive_Manager::btnReady_Revive);
}

void Revive_Manager::onCreated() { instance = this; }

void Revive_Manager::onStart() {
    if (Entity* player = engineRef().findWithTag("Player")) {
        PlayerObj = player;
        PlayerName = player->name();
    } else {
        Log::get().warn("Revive_Manager: no rider tagged Player in this level");
    }
}

void Revive_Manager::placeMarkerByCamera() {
    const Camera* camera = Camera::main(engineRef());
    if (!camera || !revivePos) return;
    const glm::vec3 c = camera->entity()->position();
    revivePos->setPosition({c.x - markerLeftOfCentre, c.y, revivePos->position().z});
}

void Revive_Manager::onLateFrame() {
    // The camera may still be settling after the death: until the player takes hold of the
    // marker it stays where it was put, left of the screen's centre, instead of drifting away.
    if (state_ != State::Placing || !revivePos || !revivePos->activeInHierarchy()) return;
    auto* control = revivePos->get<Revive_Pos_Control>();
    if (control && !control->grabbed()) placeMarkerByCamera();
}

void Revive_Manager::GameOver() {
    if (Revive_Times < 1) {
        btnNo_Revive();
        return;
    }
    --Revive_Times;
    setShown(myCanvas, true, "myCanvas");
    setShown(panel_revive, true, "panel_revive");
    setShown(panel_select_pos, false, "panel_select_pos");
    Count = CountMax;
    state_ = State::Offering;
    startRoutine(Start_Count(0.1f));
}

Routine Revive_Manager::Start_Count(float seconds) {
    co_await wait(seconds);
    // The offer may have been declined or taken since the last tick: then the count has no say.
    if (state_ != State::Offering) co_return;
    --Count;
    if (txtCount)
        txtCount->setText(std::to_string(Count));
    else
        Log::get().warn("Revive_Manager: no countdown text");
    if (Count <= 0) btnNo_Revive();
    if (txtCount && txtCount->entity()->activeInHierarchy()) startRoutine(Start_Count(1.f));
}

void Revive_Manager::btnRevive() {
    if (auto* ads = AdsManager::instance.get())
        ads->ShowRewardedAd();
    else
        Log::get().warn("Revive_Manager: no ads manager to show the rewarded video");
}

void Revive_Manager::btnNo_Revive() {
    // One loss per death: a late countdown tick or a second press must not show it twice.
    if (state_ == State::Lost) return;
    state_ = State::Lost;
    setShown(myCanvas, false, "myCanvas");
    if (auto* gm = GameManager::instance.get())
        gm->Gameover_No_Revive();
    else
        Log::get().warn("Revive_Manager: no game manager to show the loss");
}

void Revive_Manager::Close_For_Victory() {
    if (state_ != State::Offering && state_ != State::Placing) return;
    Log::get().info("Revive_Manager: the level was won; the revive offer closes");
    state_ = State::Closed;
    setShown(myCanvas, false, "myCanvas");
    if (revivePos) revivePos->setActive(false);
}

void Revive_Manager::ProgressRevive_After_ViewAds() {
    Log::get().info("you's watched the Video Ads");
    // A video that ends after the offer was given up earns nothing: the loss is already on its way.
    if (state_ != State::Offering) {
        Log::get().warn("Revive_Manager: the video ended with no revive offer open");
        return;
    }
    state_ = State::Placing;
    setShown(panel_revive, false, "panel_revive");
    setShown(panel_select_pos, true, "panel_select_pos");
    auto& physics = entity()->scene()->ext<PhysicsWorld>();
    physics.setLayerCollision(layer::ReviveMarker, layer::RiderParts, false);
    physics.setLayerCollision(layer::ReviveMarker, layer::SecondRider, false);
    if (!revivePos) {
        Log::get().warn("Revive_Manager: no revive marker");
        return;
    }
    if (Camera::main(engineRef()))
        placeMarkerByCamera();
    else
        Log::get().warn("Revive_Manager: no main camera to place the marker by");
    revivePos->setActive(true);
    Log::get().info("revive marker at " + place(revivePos->position()));
}

void Revive_Manager::btnReady_Revive() {
    if (state_ != State::Placing) return;
    if (auto* gm = GameManager::instance.get(); gm && gm->isVictory) {
        Close_For_Victory();
        return;
    }
    setShown(panel_select_pos, false, "panel_select_pos");
    const std::string templateName = "Player/" + PlayerName;
    const Template* rider = engineRef().loadTemplate(templateName);
    if (!rider || !revivePos) {
        // Without a rider to bring back the revive cannot happen; end the level as a loss rather
        // than leave the player in front of an empty level.
        Log::get().warn("Revive_Manager: cannot revive from template " + templateName);
        btnNo_Revive();
        return;
    }
    // The severed parts are retired before the dead rider goes: a rider may carry its own
    // container, which goes with him.
    if (Entity* severed = engineRef().findWithTag("Finish"))
        GameManager::Disable_All_Scripts_On_Child(severed);
    else if (GlobalValue::worldPlaying != levels::kBikeWorld) // the motorbike's rider loses no parts
        Log::get().warn("Revive_Manager: no container of severed parts tagged Finish");
    if (Entity* dead = engineRef().findWithTag("Player")) dead->destroy();
    const glm::vec3 at = revivePos->position();
    revivePos->setActive(false);
    PlayerObj = engineRef().instantiate(rider, at);
    Log::get().info("revived " + PlayerName + " at " + place(at));
    state_ = State::Revived;
    if (auto* gm = GameManager::instance.get())
        gm->isGameOver = false;
    else
        Log::get().warn("Revive_Manager: no game manager to clear the game over");
    if (auto* follow = CameraFollow1::instance.get())
        follow->Reset_Camera();
    else
        Log::get().warn("Revive_Manager: no camera follower to pick up the new rider");
}

} // namespace tr
