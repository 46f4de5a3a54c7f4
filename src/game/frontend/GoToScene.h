#pragma once
// The scene navigator of the menu and level scenes: the panels' buttons load a scene by name,
// restart the level or move on to the next one, and the game manager asks it for interstitials.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class GoToScene : public Behaviour {
    TR_COMPONENT_TYPE(GoToScene)
public:
    static void describe(TypeBuilder<GoToScene>& t);
    static inline Ref<GoToScene> instance;

    void onCreated() override;

    void loadTheScene(std::string sceneName);
    void OnClick_ResetScene();
    void OnClick_NextScene();
    void OnClick_ShowPopup();
    void OnClick_ShowBanner() {}
    void OnClick_HideBanner() {}

    Routine Delay_loadTheScene(std::string sceneName, float seconds);

    /// The world and level numbers of a level scene's name ("World2_Level3", or a motorbike
    /// track "Bike_Track4" in the tracks' own world); false for any other scene.
    static bool levelOfScene(const std::string& sceneName, int& world, int& level);
};

} // namespace tr
