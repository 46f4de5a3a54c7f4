#pragma once
// The menu scene's manager: the start panel, the level-select panel, the loading panel, the
// interstitial shortly after the menu opens, and the developer buttons that open or close a world.
#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class MenuSelectManager : public Behaviour {
    TR_COMPONENT_TYPE(MenuSelectManager)
public:
    static void describe(TypeBuilder<MenuSelectManager>& t);
    static inline Ref<MenuSelectManager> instance;

    Ref<Entity> Panel_Start;
    Ref<Entity> Panel_Level_Select;
    Ref<Entity> Panel_loading;

    void onCreated() override;
    void onStart() override;

    void OnClick_Play();
    void OnClick_Back_To_Start();
    /// Opens levels 1 to 15 of world `_whatCharac` and reloads the menu.
    void OnClick_Unlock_Level(int _whatCharac);
    /// Closes world `_whatCharac` back to level 1 and reloads the menu.
    void OnClick_Lock_Level(int _whatCharac);
    void OnClick_Show_Loading();

    Routine Delay_Start(float seconds);
};

} // namespace tr
