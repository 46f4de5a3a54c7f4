/*
 * Decides at start whether a level button can be pressed, and loads its level when it is. The
 * entity's name doubles as the scene name, so it must be final, along with the level and world
 * numbers, before the start call reads them.
 */
#include "game/frontend/Level.h"

#include "game/frontend/MenuSelectManager.h"
#include "game/level/GlobalValue.h"
#include "game/level/LevelNames.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"

namespace tr {

void Level::describe(TypeBuilder<Level>& t) {
    t.field("level", &Level::level).field("world", &Level::world).field("Locked", &Level::Locked);
    t.handler("OnClick_Loadlevel", &Level::OnClick_Loadlevel);
}

std::string Level::progressKey(int world) { return levels::progressKey(world); }

int Level::storedProgress(int world) { return Services::storage().get(progressKey(world), 1); }

void Level::onStart() {
    levelName = entity()->name();
    highestLevel = storedProgress(world);
    // A button whose level is not in this build yet stays locked: pressing it could load nothing.
    const bool open = highestLevel >= level && engineRef().buildIndexOf(levelName) >= 0;
    if (Locked)
        Locked->setActive(!open);
    else
        Log::get().warn("Level " + levelName + ": no lock mark");
    if (!open)
        if (auto* button = entity()->get<Button>()) button->setInteractable(false);
}

void Level::OnClick_Loadlevel() {
    // Both numbers are set before the load is requested, as GoToScene does when it moves on, so
    // the globals agree with the scene being loaded.
    GlobalValue::levelPlaying = level;
    GlobalValue::worldPlaying = world;
    if (auto* menu = MenuSelectManager::instance.get())
        menu->OnClick_Show_Loading();
    else
        Log::get().warn("Level " + levelName + ": no menu-select manager to show the loading panel");
    engineRef().loadScene(levelName);
}

} // namespace tr
