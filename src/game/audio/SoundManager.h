#pragma once
// The one sound player of a scene. Interface buttons, panels, riders and hazards play their short
// sounds through it; its first child carries the music source.
#include "platform/audio/SoundSource.h"
#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class SoundManager : public Behaviour {
    TR_COMPONENT_TYPE(SoundManager)
public:
    static void describe(TypeBuilder<SoundManager>& t);
    static inline Ref<SoundManager> instance;

    ClipRef hitBlue, hitBoom, button, jump, squish, newRecord, touch, newScene, purchase, NotEnoughCoin,
        collect, click, Buy, lose, tach, broken, coin, PingPing, Victory, Arrow_Fly, Arrow_Hit_Player,
        Arrow_Hit_Ground, ButtonDoubleClick;

    void onCreated() override;

    /// Plays the clip once on the manager's own source, over whatever already sounds.
    void sound(const ClipRef& clip);
    void sound(const AudioClip* clip);
    /// Switches the music source (on the first child) off when muting, on when not.
    void Onclick_Mute(bool isMute);
    /// The music volume setting changed: the playing music follows at once.
    void Apply_Volumes();

    void soundHitBlue() { sound(hitBlue); }
    void soundHitBoom() { sound(hitBoom); }
    void soundButton() { sound(button); }
    void soundJump() { sound(jump); }
    void soundSquish() { sound(squish); }
    void newScore() { sound(newRecord); }
    void soundTouch() { sound(touch); }
    void soundNewScene() { sound(newScene); }
    void soundPurchase() { sound(purchase); }
    void soundNotEnoughCoin() { sound(NotEnoughCoin); }
    void soundCollect() { sound(collect); }
    void soundClick() { sound(click); }
    void soundBuy() { sound(Buy); }
    void soundLose() { sound(lose); }
    void soundTach() { sound(tach); }
    void soundBroken() { sound(broken); }
    void soundCoin() { sound(coin); }
    void soundPingPing() { sound(PingPing); }
    void soundVictory() { sound(Victory); }
    void soundArrow_Fly() { sound(Arrow_Fly); }
    void soundArrow_Hit_Player() { sound(Arrow_Hit_Player); }
    void soundArrow_Hit_Ground() { sound(Arrow_Hit_Ground); }
    void soundButtonDouble_Click() { sound(ButtonDoubleClick); }
};

} // namespace tr
