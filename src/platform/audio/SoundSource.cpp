/*
 * Turns a source's settings into voices on the audio output, and keeps an end time of its own for
 * when there is none. Both play() and playOneShot() go through start(), which records the clip,
 * then asks the output for a voice: the main voice is kept in mainVoice_ and replaced by the next
 * play(), while one-shots gather in shots_ and overlap. stop() ends both kinds, and also runs when
 * the source goes inactive or is destroyed.
 */
#include "platform/audio/SoundSource.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace tr {

void SoundSource::describe(TypeBuilder<SoundSource>& t) {
    t.field("clip", &SoundSource::clip)
        .field("volume", &SoundSource::volume)
        .field("pitch", &SoundSource::pitch)
        .field("music", &SoundSource::music)
        .field("loop", &SoundSource::loop)
        .field("playOnEnable", &SoundSource::playOnEnable);
}

namespace {
double nowUnscaled(const Component& c) {
    Engine* e = c.engine();
    return e ? e->time().unscaledTime : 0.0;
}
} // namespace

void SoundSource::onAttached() {
    if (playOnEnable && isActiveAndEnabled()) play();
}

void SoundSource::onLiveChanged(bool live) {
    if (live) {
        if (playOnEnable) play();
    } else {
        stop();
    }
}

void SoundSource::onDestroying() { stop(); }

void SoundSource::start(const AudioClip* c, float vol, bool main) {
    if (!c) return;
    history_.push_back(c->name());
    Log::get().trace("sound " + c->name());
    Audio& audio = Audio::get();
    // Without an output this end time is what isPlaying() goes by: a 3 s clip at pitch 2 ends 1.5
    // s from now, and a loop gets a time that is never reached. The floor of 0.01 keeps a pitch of
    // zero from dividing by zero.
    if (main) mainEndsAt_ = loop ? 1e300 : nowUnscaled(*this) + c->duration() / std::max(0.01f, pitch);
    if (!audio.hasOutput()) return;
    VoiceId v = audio.output().play(*c, std::clamp(vol * groupVolume(), 0.f, 1.f), pitch, main && loop);
    if (main)
        mainVoice_ = v;
    else {
        // Finished one-shots are dropped here, so the list doesn't grow with every shot.
        shots_.erase(std::remove_if(shots_.begin(), shots_.end(),
                                    [&](VoiceId s) { return !audio.output().playing(s); }),
                     shots_.end());
        shots_.push_back(v);
    }
}

void SoundSource::play() {
    if (!isActiveAndEnabled()) return;
    if (Audio::get().hasOutput() && mainVoice_) Audio::get().output().stop(mainVoice_);
    start(clip.clip, volume, true);
}

void SoundSource::playOneShot(const ClipRef& c, float volumeScale) { playOneShot(c.clip, volumeScale); }

void SoundSource::playOneShot(const AudioClip* c, float volumeScale) {
    if (!isActiveAndEnabled() || !c) return;
    start(c, volume * volumeScale, false);
}

void SoundSource::stop() {
    mainEndsAt_ = -1;
    Audio& audio = Audio::get();
    if (!audio.hasOutput()) return;
    if (mainVoice_) audio.output().stop(mainVoice_);
    for (auto s : shots_) audio.output().stop(s);
    shots_.clear();
    mainVoice_ = {};
}

bool SoundSource::isPlaying() const {
    if (Audio::get().hasOutput()) return mainVoice_ && Audio::get().output().playing(mainVoice_);
    return mainEndsAt_ > nowUnscaled(*this);
}

void SoundSource::setVolume(float v) {
    volume = v;
    if (Audio::get().hasOutput() && mainVoice_)
        Audio::get().output().setVolume(mainVoice_, std::clamp(v * groupVolume(), 0.f, 1.f));
}

void SoundSource::setPitch(float p) {
    pitch = p;
    if (Audio::get().hasOutput() && mainVoice_) Audio::get().output().setPitch(mainVoice_, p);
}

} // namespace tr
