/*
 * Plays short sounds on the entity's own source, while the music has a separate source on the
 * first child. The named sound handlers each pass their clip field to sound(), which ends in a
 * one-shot. onCreated publishes the component through the static instance, so code that reaches it
 * that way has to allow for null before then. Muting and volume changes here touch the first child
 * alone, and the effects go on playing while the music is off.
 */
#include "game/audio/SoundManager.h"

#include "platform/core/Entity.h"
#include "platform/core/Log.h"

namespace tr {

void SoundManager::describe(TypeBuilder<SoundManager>& t) {
    t.field("hitBlue", &SoundManager::hitBlue)
        .field("hitBoom", &SoundManager::hitBoom)
        .field("button", &SoundManager::button)
        .field("jump", &SoundManager::jump)
        .field("squish", &SoundManager::squish)
        .field("newRecord", &SoundManager::newRecord)
        .field("touch", &SoundManager::touch)
        .field("newScene", &SoundManager::newScene)
        .field("purchase", &SoundManager::purchase)
        .field("NotEnoughCoin", &SoundManager::NotEnoughCoin)
        .field("collect", &SoundManager::collect)
        .field("click", &SoundManager::click)
        .field("Buy", &SoundManager::Buy)
        .field("lose", &SoundManager::lose)
        .field("tach", &SoundManager::tach)
        .field("broken", &SoundManager::broken)
        .field("coin", &SoundManager::coin)
        .field("PingPing", &SoundManager::PingPing)
        .field("Victory", &SoundManager::Victory)
        .field("Arrow_Fly", &SoundManager::Arrow_Fly)
        .field("Arrow_Hit_Player", &SoundManager::Arrow_Hit_Player)
        .field("Arrow_Hit_Ground", &SoundManager::Arrow_Hit_Ground)
        .field("ButtonDoubleClick", &SoundManager::ButtonDoubleClick);
    // A handler's name need not match its clip field: newScore plays newRecord.
    t.handler("Onclick_Mute", &SoundManager::Onclick_Mute)
        .handler("soundHitBlue", &SoundManager::soundHitBlue)
        .handler("soundHitBoom", &SoundManager::soundHitBoom)
        .handler("soundButton", &SoundManager::soundButton)
        .handler("soundJump", &SoundManager::soundJump)
        .handler("soundSquish", &SoundManager::soundSquish)
        .handler("newScore", &SoundManager::newScore)
        .handler("soundTouch", &SoundManager::soundTouch)
        .handler("soundNewScene", &SoundManager::soundNewScene)
        .handler("soundPurchase", &SoundManager::soundPurchase)
        .handler("soundNotEnoughCoin", &SoundManager::soundNotEnoughCoin)
        .handler("soundCollect", &SoundManager::soundCollect)
        .handler("soundClick", &SoundManager::soundClick)
        .handler("soundBuy", &SoundManager::soundBuy)
        .handler("soundLose", &SoundManager::soundLose)
        .handler("soundTach", &SoundManager::soundTach)
        .handler("soundBroken", &SoundManager::soundBroken)
        .handler("soundCoin", &SoundManager::soundCoin)
        .handler("soundPingPing", &SoundManager::soundPingPing)
        .handler("soundVictory", &SoundManager::soundVictory)
        .handler("soundArrow_Fly", &SoundManager::soundArrow_Fly)
        .handler("soundArrow_Hit_Player", &SoundManager::soundArrow_Hit_Player)
        .handler("soundArrow_Hit_Ground", &SoundManager::soundArrow_Hit_Ground)
        .handler("soundButtonDouble_Click", &SoundManager::soundButtonDouble_Click);
}

// There is no check for an earlier manager: the one created last takes over the instance. The
// child count is tested before child(0) is asked for, so a manager without children simply has no
// music to mark.
void SoundManager::onCreated() {
    instance = this;
    // The first child carries the music: it follows the music volume, the rest the effects one.
    if (Entity* music = entity()->childCount() ? entity()->child(0) : nullptr)
        if (auto* source = music->get<SoundSource>()) source->music = true;
}

// Writes back the volume the source already has. The value stays the same; the call is what makes
// the playing music take up the changed setting.
void SoundManager::Apply_Volumes() {
    if (Entity* music = entity()->childCount() ? entity()->child(0) : nullptr)
        if (auto* source = music->get<SoundSource>()) source->setVolume(source->volume);
}

void SoundManager::sound(const ClipRef& clip) { sound(clip.clip); }

// A null clip is silently ignored, so an unassigned sound is no error, whereas a missing source is
// logged because then no effect could be heard.
void SoundManager::sound(const AudioClip* clip) {
    if (!clip) return;
    auto* source = entity()->get<SoundSource>();
    if (!source) {
        Log::get().warn("SoundManager on " + entity()->path() + " has no sound source");
        return;
    }
    source->playOneShot(clip);
}

void SoundManager::Onclick_Mute(bool isMute) {
    Entity* music = entity()->child(0);
    SoundSource* source = music ? music->get<SoundSource>() : nullptr;
    if (!source) {
        Log::get().warn("SoundManager on " + entity()->path() + " has no music source on its first child");
        return;
    }
    // Muting switches the source itself and leaves its volume alone, so the level is unchanged
    // when the music comes back.
    source->setEnabled(!isMute);
}

} // namespace tr
