#pragma once
// The interface panels of a level: the in-level panel with its pause button, the rider's touch
// controls, the pause panel (which doubles as the loss panel) and the victory panel.
#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class Animator;
class UiText;

class MenuManager : public Behaviour {
    TR_COMPONENT_TYPE(MenuManager)
public:
    static void describe(TypeBuilder<MenuManager>& t);
    static inline Ref<MenuManager> instance;

    bool isPause = false;
    Ref<Entity> Panel_Victory;
    Ref<Animator> ani_Panel_Victory;
    Ref<Entity> Panel_Control;
    Ref<Entity> Panel_UI;
    Ref<Entity> Panel_Pause;
    /// Optional parts of the pause panel that tell a loss from a pause: the title reads "Game over",
    /// the resume button gives its place to a message.
    Ref<UiText> txtPause_Title;
    Ref<Entity> btnResume;
    Ref<Entity> objLoss_Message;

    void onCreated() override;

    /// Shows the pause panel and stops time (true), or hides it and lets time run (false).
    void OnClick_Show_Hide_Panel_Pause(bool isShow);
    /// After `seconds` of game time: victory sound, interface and controls away, victory panel in.
    Routine Victory_Show(float seconds);

private:
    /// Tells a pause from a loss on the shared panel.
    void dressPausePanel();
};

} // namespace tr
