#pragma once
// The settings of the menu: music and effects volume, blood, full screen and the touch buttons.
// Each button steps its setting on; every value is stored with the progress at once.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class UiText;

class SettingsPanel : public Behaviour {
    TR_COMPONENT_TYPE(SettingsPanel)
public:
    static void describe(TypeBuilder<SettingsPanel>& t);

    Ref<UiText> txtMusic;
    Ref<UiText> txtEffects;
    Ref<UiText> txtBlood;
    Ref<UiText> txtFullScreen;
    Ref<UiText> txtTouch;
    /// The panel shown and hidden by the menu's settings button.
    Ref<Entity> panel;

    void onStart() override;

    /// Volumes step down a quarter at a time, from silent back to full.
    void OnClick_Music();
    void OnClick_Effects();
    /// Counts from the next level started.
    void OnClick_Blood();
    void OnClick_FullScreen();
    /// Off, on, automatic (shown with the first touch); read when the game starts.
    void OnClick_Touch();
    void OnClick_Open();
    void OnClick_Close();

    /// 100 -> 75 -> 50 -> 25 -> 0 -> 100.
    static int nextVolume(int percent);

private:
    void show();
};

} // namespace tr
