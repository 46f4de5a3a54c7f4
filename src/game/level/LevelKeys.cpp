/*
 * Polls two keys every frame and hands the scene change to the navigator, latching on the first
 * press it acts on.
 */
#include "game/level/LevelKeys.h"

#include "game/frontend/GoToScene.h"
#include "game/level/MenuManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace tr {

void LevelKeys::onFrame() {
    if (leaving_) return;
    const Input& in = engineRef().input();
    GoToScene* navigator = GoToScene::instance.get();
    if (!navigator) return;
    if (in.keyDown(Key::R)) {
        Log::get().info("restart key");
        leaving_ = true;
        navigator->OnClick_ResetScene();
        return;
    }
    // With no menu or no active victory panel, Enter does nothing and the latch stays open.
    const MenuManager* menu = MenuManager::instance.get();
    if (in.keyDown(Key::Enter) && menu && menu->Panel_Victory && menu->Panel_Victory->activeInHierarchy()) {
        leaving_ = true;
        navigator->OnClick_NextScene();
    }
}

} // namespace tr
