/*
 * Switches the level's panels and ties the engine's time scale to the pause panel. That panel
 * serves both pause and loss, and GameManager's flags decide which one it shows each time it
 * opens. A win takes another path: GameManager starts Victory_Show as a routine, which waits
 * before it swaps the panels. A missing panel is logged and skipped, so the remaining steps still
 * run.
 */
#include "game/level/MenuManager.h"

#include "game/audio/SoundManager.h"
#include "game/level/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/UiText.h"

namespace tr {

namespace {
// May return nullptr after the warning, so callers test the result before playing a sound.
SoundManager* sounds() {
    auto* s = SoundManager::instance.get();
    if (!s) Log::get().warn("MenuManager: no sound manager");
    return s;
}

void show(const Ref<Entity>& panel, bool on, const char* what) {
    if (panel)
        panel->setActive(on);
    else
        Log::get().warn(std::string("MenuManager: no ") + what);
}
} // namespace

void MenuManager::describe(TypeBuilder<MenuManager>& t) {
    t.field("Panel_Victory", &MenuManager::Panel_Victory)
        .field("ani_Panel_Victory", &MenuManager::ani_Panel_Victory)
        .field("Panel_Control", &MenuManager::Panel_Control)
        .field("Panel_UI", &MenuManager::Panel_UI)
        .field("Panel_Pause", &MenuManager::Panel_Pause)
        .field("txtPause_Title", &MenuManager::txtPause_Title)
        .field("btnResume", &MenuManager::btnResume)
        .field("objLoss_Message", &MenuManager::objLoss_Message);
    t.handler("OnClick_Show_Hide_Panel_Pause", &MenuManager::OnClick_Show_Hide_Panel_Pause);
}

void MenuManager::onCreated() { instance = this; }

void MenuManager::OnClick_Show_Hide_Panel_Pause(bool isShow) {
    if (auto* s = sounds()) s->soundButton();
    // Dressed before it is shown, so the panel never appears with the title of its last use.
    if (isShow) dressPausePanel();
    show(Panel_Pause, isShow, "Panel_Pause");
    engineRef().setTimeScale(isShow ? 0.f : 1.f);
    isPause = isShow;
}

void MenuManager::dressPausePanel() {
    const GameManager* gm = GameManager::instance.get();
    // A win outranks a loss, since both flags can be set when a part reaches the finish after the
    // death.
    const bool lost = gm && gm->isGameOver && !gm->isVictory;
    if (auto* title = txtPause_Title.get()) title->setText(lost ? "Game over" : "Paused");
    // The button must be the opposite of `lost`, so equal values mean it needs switching: on a
    // loss an active button gives true == true and is hidden.
    if (Entity* resume = btnResume.get(); resume && resume->activeSelf() == lost) resume->setActive(!lost);
    if (Entity* message = objLoss_Message.get(); message && message->activeSelf() != lost)
        message->setActive(lost);
}

Routine MenuManager::Victory_Show(float seconds) {
    // The game manager runs this as its own routine, so this menu may be gone when the wait ends.
    Ref<MenuManager> self(this);
    co_await wait(seconds);
    if (!self) co_return;
    if (auto* s = sounds()) s->soundVictory();
    show(Panel_UI, false, "Panel_UI");
    show(Panel_Control, false, "Panel_Control");
    // From here on LevelKeys accepts Enter, because it tests whether this panel is active.
    show(Panel_Victory, true, "Panel_Victory");
    if (auto* ani = ani_Panel_Victory.get())
        ani->play("go");
    else
        Log::get().warn("MenuManager: no ani_Panel_Victory");
}

} // namespace tr
