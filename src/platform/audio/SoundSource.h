#pragma once
// A sound source on an entity. It keeps its whole state (clip, volume, pitch, what it played)
// whether or not there is a sound card, so headless runs and tests see the same game.
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/data/Registry.h"

namespace tr {

class SoundSource : public Component {
    TR_COMPONENT_TYPE(SoundSource)
public:
    static void describe(TypeBuilder<SoundSource>& t);

    ClipRef clip;
    float volume = 1.f; ///< 0..1
    float pitch = 1.f;  ///< playback rate; 2 is an octave up
    bool loop = false;
    /// Starts playing `clip` whenever the source becomes enabled (and when the scene starts).
    bool playOnEnable = false;
    /// Music follows the music volume, everything else the effects volume.
    bool music = false;
    static inline float musicVolume = 1.f;
    static inline float effectsVolume = 1.f;
    float groupVolume() const { return music ? musicVolume : effectsVolume; }

    /// Plays `clip` from the start, replacing what this source played with play().
    void play();
    /// Plays a clip once over whatever already sounds.
    void playOneShot(const ClipRef& c, float volumeScale = 1.f);
    void playOneShot(const AudioClip* c, float volumeScale = 1.f);
    void stop();
    bool isPlaying() const;
    void setVolume(float v);
    void setPitch(float p);
    void setClip(const ClipRef& c) { clip = c; }

    /// Names of every clip this source started, in order (tests read it).
    const std::vector<std::string>& history() const { return history_; }
    void clearHistory() { history_.clear(); }

    void onAttached() override;
    void onLiveChanged(bool live) override;
    void onDestroying() override;

private:
    void start(const AudioClip* c, float vol, bool main);
    std::vector<std::string> history_;
    VoiceId mainVoice_;
    std::vector<VoiceId> shots_;
    double mainEndsAt_ = -1; // unscaled time when a non-looping play() ends, for isPlaying headless
};

} // namespace tr
