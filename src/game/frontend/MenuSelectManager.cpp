/*
 * Switches the menu's panels and requests an interstitial half a second after the menu starts. The
 * instance is set at creation, so that level buttons can reach the loading panel through it. The
 * panel handlers share one helper, which logs a missing panel and carries on. The two developer
 * handlers write a world's progress straight to storage and reload the scene to make it show.
 */
#include "game/frontend/MenuSelectManager.h"

#include "game/ads/AdsManager.h"
#include "game/audio/SoundManager.h"
#include "game/frontend/Level.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"

namespace tr {

namespace {
// A level opens when the stored progress is at least its number, so 15 covers every button a page
// can have (LevelButtons::kMaxLevels).
constexpr int unlockedProgress = 15;

void setShown(const Ref<Entity>& panel, bool on, const char* name) {
    if (panel)
        panel->setActive(on);
    else
        Log::get().warn(std::string("MenuSelectManager: no ") + name);
}

void menuButtonSound() {
    if (auto* sounds = SoundManager::instance.get())
        sounds->soundButton();
    else
        Log::get().warn("MenuSelectManager: no sound manager for the button sound");
}
} // namespace

void MenuSelectManager::describe(TypeBuilder<MenuSelectManager>& t) {
    t.field("Panel_Start", &MenuSelectManager::Panel_Start)
        .field("Panel_Level_Select", &MenuSelectManager::Panel_Level_Select)
        .field("Panel_loading", &MenuSelectManager::Panel_loading);
    t.handler("OnClick_Play", &MenuSelectManager::OnClick_Play)
        .handler("OnClick_Back_To_Start", &MenuSelectManager::OnClick_Back_To_Start)
        .handler("OnClick_Unlock_Level", &MenuSelectManager::OnClick_Unlock_Level)
        .handler("OnClick_Lock_Level", &MenuSelectManager::OnClick_Lock_Level)
        .handler("OnClick_Show_Loading", &MenuSelectManager::OnClick_Show_Loading);
}

void MenuSelectManager::onCreated() {
    instance = this;
    // A loss with blood off leaves every sound paused; the menu brings it back.
    Audio::get().setListenerPaused(false);
}

void MenuSelectManager::onStart() {
    // Reuses the back button's handler to set the panels, which also asks for the button sound as
    // the menu opens.
    OnClick_Back_To_Start();
    startRoutine(Delay_Start(0.5f));
}

Routine MenuSelectManager::Delay_Start(float seconds) {
    co_await wait(seconds);
    if (auto* ads = AdsManager::instance.get())
        ads->ShowDefaultAd();
    else
        Log::get().warn("MenuSelectManager: no ads manager to ask for an interstitial");
}

void MenuSelectManager::OnClick_Play() {
    setShown(Panel_Start, false, "Panel_Start");
    setShown(Panel_Level_Select, true, "Panel_Level_Select");
    menuButtonSound();
}

void MenuSelectManager::OnClick_Back_To_Start() {
    setShown(Panel_Start, true, "Panel_Start");
    setShown(Panel_Level_Select, false, "Panel_Level_Select");
    menuButtonSound();
}

void MenuSelectManager::OnClick_Unlock_Level(int _whatCharac) {
    // The key comes from Level, so this writes the same entry the level buttons read. They read it
    // only at their start, hence the reload.
    Services::storage().set(Level::progressKey(_whatCharac), unlockedProgress);
    engineRef().loadScene("Menu");
}

void MenuSelectManager::OnClick_Lock_Level(int _whatCharac) {
    // 1 is also what Level::storedProgress falls back to, so the world looks as if nothing had
    // been stored for it.
    Services::storage().set(Level::progressKey(_whatCharac), 1);
    engineRef().loadScene("Menu");
}

void MenuSelectManager::OnClick_Show_Loading() { setShown(Panel_loading, true, "Panel_loading"); }

} // namespace tr
