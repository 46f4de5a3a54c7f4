#pragma once
// The revive offer after a death: once per level the player may watch a rewarded video, drag the
// revive marker to where the new rider should stand and play on with a fresh rider. Without a
// revive left, when the countdown runs out or when the player declines, the loss is shown.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class UiText;

class Revive_Manager : public Behaviour {
    TR_COMPONENT_TYPE(Revive_Manager)
public:
    static void describe(TypeBuilder<Revive_Manager>& t);
    static inline Ref<Revive_Manager> instance;

    std::string PlayerName;
    Ref<Entity> PlayerObj;
    Ref<Entity> revivePos;
    Ref<Entity> myCanvas;
    Ref<Entity> panel_revive;
    Ref<Entity> panel_select_pos;
    int Revive_Times = 1;
    Ref<UiText> txtCount;
    int CountMax = 10;
    int Count = 0;

    void onCreated() override;
    void onStart() override;
    void onLateFrame() override;

    /// The rider died: offer a revive while one is left, else give up at once.
    void GameOver();
    void btnRevive();
    void btnNo_Revive();
    /// The rewarded video was watched to its end: let the player place the marker.
    void ProgressRevive_After_ViewAds();
    void btnReady_Revive();
    /// The level was won while the offer or the marker was up: both go, and nothing revives.
    void Close_For_Victory();
    bool offerOpen() const { return state_ == State::Offering || state_ == State::Placing; }

    Routine Start_Count(float seconds);

private:
    void placeMarkerByCamera();
    enum class State { Idle, Offering, Placing, Revived, Lost, Closed };
    State state_ = State::Idle;
};

} // namespace tr
