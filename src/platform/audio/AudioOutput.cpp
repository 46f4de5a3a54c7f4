/*
 * Plays clips through a fixed pool of OpenAL sources, each wrapped in a slot that is reused from
 * sound to sound. play() gets a buffer for the clip, takes a slot and returns its index and
 * generation; later calls go through find(), which rejects a handle whose generation has moved on.
 * Buffers are uploaded once per clip id and shared between voices until unload() or close(). A
 * voice can also be active without sounding: held by the pause, or waiting for samples until
 * makeWaiting(). The private helpers that touch sources expect our context to be current already.
 */
#include "platform/audio/AudioOutput.h"
#include "platform/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tr {

struct AudioOutput::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;

    // The order matters: a context must not be current when it is destroyed, and a device can be
    // closed only once its contexts are gone. Either pointer may be null when open() gave up
    // halfway.
    ~Device() {
        if (context) {
            if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }
};

namespace {

// A pitch of zero or below is played at minPitch with the gain at 0, so the voice creeps on
// unheard and keeps its slot. At 1/32 speed, one second of sound lasts 32 seconds.
constexpr float minPitch = 1.0f / 32.0f;
constexpr float maxPitch = 8.0f;

template <class Fn>
Fn alcProc(ALCdevice* device, const char* name) {
    return reinterpret_cast<Fn>(alcGetProcAddress(device, name));
}

} // namespace

AudioOutput::AudioOutput() = default;

AudioOutput::~AudioOutput() { close(); }

void AudioOutput::warn(const std::string& message) { Log::get().warn("audio: " + message); }

// Puts the object back in its closed state and returns false, so open() can end with "return
// fail(...)". The warning appears once per object, however often open() is retried.
bool AudioOutput::fail(const std::string& why) {
    al_.reset();
    slots_.clear();
    buffers_.clear();
    channels_ = 0;
    sampleRate_ = 0;
    if (!warnedOpen_) warn(why + "; the game runs without sound");
    warnedOpen_ = true;
    return false;
}

// alGetError() hands over the stored error and clears it. An error left unread by an earlier call
// would therefore be reported here under the wrong `what`.
bool AudioOutput::checkAl(const char* what) {
    const ALenum err = alGetError();
    if (err == AL_NO_ERROR) return true;
    if (!warnedRuntime_) {
        const ALchar* text = alGetString(err);
        warn(std::string("OpenAL failed to ") + what + ": " + (text ? text : "unknown error"));
    }
    warnedRuntime_ = true;
    return false;
}

// Several outputs may be open at once (a test and the game's own); OpenAL has one current
// context per process, so each call makes sure it talks to ours.
void AudioOutput::bind() const {
    if (al_ && alcGetCurrentContext() != al_->context) alcMakeContextCurrent(al_->context);
}

// Everything is built in the local `al` and moved to al_ only at the end. An early return thus
// destroys the half-made device, and isOpen() stays false.
bool AudioOutput::open(Mode mode, const AudioOutputOptions& options) {
    close();
    auto al = std::make_unique<Device>();
    std::vector<ALCint> attributes;
    const int voices = std::clamp(options.voices, 1, 255);

    if (mode == Mode::Loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
            return fail("OpenAL has no loopback rendering (ALC_SOFT_loopback)");
        // The extension's functions are asked for with a null device, because one of them is what
        // creates the device.
        auto openLoopback = alcProc<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
        auto supported = alcProc<LPALCISRENDERFORMATSUPPORTEDSOFT>(nullptr, "alcIsRenderFormatSupportedSOFT");
        al->render = alcProc<LPALCRENDERSAMPLESSOFT>(nullptr, "alcRenderSamplesSOFT");
        if (!openLoopback || !supported || !al->render)
            return fail("OpenAL's loopback functions are missing");
        al->device = openLoopback(nullptr);
        if (!al->device) return fail("could not open an OpenAL loopback device");
        // Any channel count other than 1 is treated as stereo.
        const int channels = options.loopbackChannels == 1 ? 1 : 2;
        const ALCenum layout = channels == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT;
        if (!supported(al->device, options.sampleRate, layout, ALC_FLOAT_SOFT))
            return fail("the loopback device cannot render float samples at " +
                        std::to_string(options.sampleRate) + " Hz");
        attributes = {ALC_FORMAT_CHANNELS_SOFT, layout,        ALC_FORMAT_TYPE_SOFT,
                      ALC_FLOAT_SOFT,           ALC_FREQUENCY, options.sampleRate};
        // Rendered samples are measured: no HRTF colouring, no limiter squashing the peaks.
        if (alcIsExtensionPresent(al->device, "ALC_SOFT_HRTF"))
            attributes.insert(attributes.end(), {ALC_HRTF_SOFT, ALC_FALSE});
        if (alcIsExtensionPresent(al->device, "ALC_SOFT_output_limiter"))
            attributes.insert(attributes.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
        channels_ = channels;
        sampleRate_ = options.sampleRate;
    } else {
        al->device = alcOpenDevice(options.deviceName.empty() ? nullptr : options.deviceName.c_str());
        if (!al->device)
            return fail(options.deviceName.empty()
                            ? std::string("no audio output device")
                            : "no audio output device named '" + options.deviceName + "'");
        // A pile-up of explosions should get quieter, not crackle.
        if (alcIsExtensionPresent(al->device, "ALC_SOFT_output_limiter"))
            attributes.insert(attributes.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE});
    }
    // The attributes are key and value pairs ended by a 0, so nothing may be appended after this.
    attributes.insert(attributes.end(), {ALC_MONO_SOURCES, voices, 0});

    al->context = alcCreateContext(al->device, attributes.data());
    if (!al->context || !alcMakeContextCurrent(al->context))
        return fail("could not create an OpenAL context");
    if (mode == Mode::Device) {
        // The sound card decides its own rate, which can be read back only from the opened device.
        ALCint rate = 0;
        alcGetIntegerv(al->device, ALC_FREQUENCY, 1, &rate);
        sampleRate_ = rate;
        channels_ = 2;
    }
    // Clears any older error, so the check after alGenSources() below sees only its own.
    alGetError();
    // Sources sit relative to the listener with no distance attenuation, so a position serves for
    // panning alone and never changes loudness through distance.
    alDistanceModel(AL_NONE);
    floatBuffers_ = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;

    slots_.clear();
    for (int i = 0; i < voices; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) break; // fewer voices than asked is still a working mixer
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        Slot slot;
        slot.source = source;
        slots_.push_back(slot);
    }
    if (slots_.empty()) return fail("OpenAL gave no sources to play on");
    mode_ = mode;
    // The pause does not survive a reopen; the owner has to set it again.
    paused_ = false;
    al_ = std::move(al);
    return true;
}

// Sources go first, because OpenAL refuses to delete a buffer still attached to one. The device
// goes last, because the deletions need its context.
void AudioOutput::close() {
    if (!al_) return;
    bind();
    for (Slot& slot : slots_) {
        alSourceStop(slot.source);
        alSourcei(slot.source, AL_BUFFER, 0);
        alDeleteSources(1, &slot.source);
    }
    for (const auto& [id, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    slots_.clear();
    buffers_.clear();
    al_.reset();
    paused_ = false;
}

AudioOutput::Slot* AudioOutput::find(VoiceId voice) {
    // A handle {3, 5} is good only while slot 3 has generation 5. Once release() moves the slot to
    // 6, the old handle finds nothing. The range check covers handles kept from an earlier open
    // with more voices.
    if (!al_ || !voice.valid() || voice.slot >= slots_.size()) return nullptr;
    Slot& slot = slots_[voice.slot];
    return slot.generation == voice.generation ? &slot : nullptr;
}

const AudioOutput::Slot* AudioOutput::find(VoiceId voice) const {
    return const_cast<AudioOutput*>(this)->find(voice);
}

bool AudioOutput::sourceActive(const Slot& slot) const {
    // Held and waiting voices have not been started, so OpenAL would not report them as playing.
    // Without this test acquireSlot() would give their slots away.
    if (slot.held || slot.waitingFor) return true;
    ALint state = AL_STOPPED;
    alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

// Returns 0 when the clip has no samples or the upload fails. Failures are not stored, so the next
// play tries again; a failed maker is not run twice, though, because the clip has already dropped
// it.
unsigned AudioOutput::bufferFor(const AudioClip& clip) {
    if (auto it = buffers_.find(clip.id()); it != buffers_.end()) return it->second;
    // A promised clip is made here, on its first play; one whose recipe failed stays silent.
    if (clip.samples().empty()) return 0;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (!checkAl("create a sound buffer")) return 0;
    const auto& samples = clip.samples();
    const auto bytes = [](std::size_t n, std::size_t size) { return static_cast<ALsizei>(n * size); };
    if (floatBuffers_) {
        alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, samples.data(), bytes(samples.size(), sizeof(float)),
                     clip.sampleRate());
    } else {
        // Without float support the samples become 16-bit: 0.5 gives 16384, and anything above 1
        // is clamped to 32767 rather than wrapping to a negative value.
        std::vector<ALshort> pcm(samples.size());
        std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
            return static_cast<ALshort>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        });
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), bytes(pcm.size(), sizeof(ALshort)),
                     clip.sampleRate());
    }
    if (!checkAl(("upload clip '" + clip.name() + "'").c_str())) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_.emplace(clip.id(), buffer);
    return buffer;
}

// Takes the first idle slot, else the non-looping one with the lowest start number. With starts 7,
// 3 (looping) and 5 all busy, slot 2 is chosen. Returns -1 if every slot is busy with a loop.
int AudioOutput::acquireSlot() {
    int oldest = -1;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const Slot& slot = slots_[i];
        if (!sourceActive(slot)) return static_cast<int>(i);
        if (!slot.looping && (oldest < 0 || slot.started < slots_[static_cast<std::size_t>(oldest)].started))
            oldest = static_cast<int>(i);
    }
    // Every voice busy: cut the one-shot that has played longest, it is the least missed.
    return oldest;
}

// Stops before detaching, since OpenAL rejects a buffer change on a playing source. Raising the
// generation makes existing handles stale; it skips 0 on wrap-around because 0 means "no voice".
void AudioOutput::release(Slot& slot) {
    alSourceStop(slot.source);
    alSourcei(slot.source, AL_BUFFER, 0);
    slot.buffer = 0;
    slot.held = false;
    slot.pausedByUs = false;
    slot.looping = false;
    slot.waitingFor.reset();
    if (++slot.generation == 0) slot.generation = 1;
}

bool AudioOutput::preload(const AudioClip& clip) {
    if (!al_ || clip.empty()) return false;
    bind();
    return bufferFor(clip) != 0;
}

void AudioOutput::unload(const AudioClip& clip) {
    if (!al_) return;
    for (Slot& slot : slots_)
        if (slot.waitingFor && slot.waitingFor->id() == clip.id()) release(slot);
    auto it = buffers_.find(clip.id());
    if (it == buffers_.end()) return;
    bind();
    // A slot keeps its buffer number after its sound has ended, so this also detaches finished
    // voices. A single source still attached would make the deletion below fail.
    for (Slot& slot : slots_)
        if (slot.buffer == it->second) release(slot);
    alDeleteBuffers(1, &it->second);
    buffers_.erase(it);
}

VoiceId AudioOutput::play(const AudioClip& clip, float volume, float pitch, bool loop) {
    if (!al_ || clip.empty()) return {};
    bind();
    // Waiting makes sense only if the samples are still to be made; a ready clip is uploaded and
    // started at once even with deferral on.
    const bool wait = deferMaking_ && !clip.ready() && buffers_.count(clip.id()) == 0;
    // The buffer comes before the slot, so a clip that turns out silent does not cut off another
    // sound.
    const ALuint buffer = wait ? 0 : bufferFor(clip);
    if (buffer == 0 && !wait) return {};
    const int index = acquireSlot();
    if (index < 0) return {};
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    // Done even for an idle slot: it retires the handle of the sound that ended there, and moves a
    // new slot from generation 0 to 1 so that the returned handle is valid.
    release(slot);
    if (!wait) alSourcei(slot.source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(slot.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    slot.gain = std::clamp(volume, 0.0f, 1.0f);
    slot.stalled = !(pitch > 0.0f);
    alSourcef(slot.source, AL_GAIN, slot.stalled ? 0.0f : slot.gain);
    alSourcef(slot.source, AL_PITCH, std::clamp(pitch, minPitch, maxPitch));
    // The source may still carry the pan of its previous sound.
    alSource3f(slot.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    slot.buffer = buffer;
    slot.looping = loop;
    // A running count rather than a clock time, so two sounds started in the same frame still have
    // an order.
    slot.started = ++playCount_;
    // A waiting voice is not marked held even during a pause; makeWaiting() looks at the pause
    // when the samples arrive.
    if (wait)
        slot.waitingFor = clip;
    else if (paused_)
        slot.held = true;
    else
        alSourcePlay(slot.source);
    if (!checkAl("start a sound")) {
        release(slot);
        return {};
    }
    return VoiceId{static_cast<std::uint32_t>(index), slot.generation};
}

// Volume, pitch, pan and looping were already set on the source while it waited, so only the
// buffer and the start remain. A voice stopped in the meantime has lost its waitingFor and is
// skipped. Two voices waiting for one clip share a single upload.
bool AudioOutput::makeWaiting() {
    if (!al_) return false;
    bind();
    bool any = false;
    for (Slot& slot : slots_) {
        if (!slot.waitingFor) continue;
        any = true;
        const ALuint buffer = bufferFor(*slot.waitingFor);
        // Only now may the copy go, since bufferFor() was reading from it.
        slot.waitingFor.reset();
        if (buffer == 0) {
            release(slot);
            continue;
        }
        alSourcei(slot.source, AL_BUFFER, static_cast<ALint>(buffer));
        slot.buffer = buffer;
        if (paused_)
            slot.held = true;
        else
            alSourcePlay(slot.source);
        if (!checkAl("start a sound")) release(slot);
    }
    return any;
}

void AudioOutput::stop(VoiceId voice) {
    Slot* slot = find(voice);
    if (!slot) return;
    bind();
    release(*slot);
}

void AudioOutput::stopAll() {
    if (!al_) return;
    bind();
    for (Slot& slot : slots_) release(slot);
}

void AudioOutput::setVolume(VoiceId voice, float volume) {
    if (Slot* slot = find(voice)) {
        bind();
        // Remembered even while the voice is muted by a stopped pitch, so that setPitch() can
        // restore it.
        slot->gain = std::clamp(volume, 0.0f, 1.0f);
        alSourcef(slot->source, AL_GAIN, slot->stalled ? 0.0f : slot->gain);
    }
}

void AudioOutput::setPitch(VoiceId voice, float pitch) {
    if (Slot* slot = find(voice)) {
        bind();
        const bool stalled = !(pitch > 0.0f);
        // The gain changes only on entering or leaving the stopped state. At volume 0.8, pitch 0
        // sets the gain to 0, and a later pitch of 1 brings back 0.8.
        if (stalled != slot->stalled) {
            slot->stalled = stalled;
            alSourcef(slot->source, AL_GAIN, stalled ? 0.0f : slot->gain);
        }
        alSourcef(slot->source, AL_PITCH, std::clamp(pitch, minPitch, maxPitch));
    }
}

void AudioOutput::setPan(VoiceId voice, float pan) {
    if (Slot* slot = find(voice)) {
        bind();
        // On the unit circle in front of the listener, so the level stays put as it moves.
        const float x = std::clamp(pan, -1.0f, 1.0f);
        // A pan of 0.6 gives the position (0.6, 0, -0.8), at distance 1 like every other pan.
        alSource3f(slot->source, AL_POSITION, x, 0.0f, -std::sqrt(1.0f - x * x));
    }
}

bool AudioOutput::playing(VoiceId voice) const {
    const Slot* slot = find(voice);
    if (!slot) return false;
    bind();
    return sourceActive(*slot);
}

void AudioOutput::setListenerPaused(bool paused) {
    if (!al_ || paused == paused_) return;
    bind();
    paused_ = paused;
    std::vector<ALuint> sources;
    for (Slot& slot : slots_) {
        if (paused) {
            ALint state = AL_STOPPED;
            alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
            // Only sources that are really playing are marked, so the unpause does not restart
            // sounds that had already ended. stop() during the pause clears the mark through
            // release().
            if (state == AL_PLAYING) {
                slot.pausedByUs = true;
                sources.push_back(slot.source);
            }
        } else if (slot.pausedByUs || slot.held) {
            slot.pausedByUs = false;
            slot.held = false;
            sources.push_back(slot.source);
        }
    }
    if (sources.empty()) return;
    // All at once, so sounds layered together stay in step across the pause.
    const auto count = static_cast<ALsizei>(sources.size());
    if (paused)
        alSourcePausev(count, sources.data());
    else
        alSourcePlayv(count, sources.data());
    checkAl(paused ? "pause" : "resume");
}

void AudioOutput::setMasterVolume(float volume) {
    if (!al_) return;
    bind();
    alListenerf(AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

std::vector<float> AudioOutput::renderLoopback(int frames) {
    if (!al_ || mode_ != Mode::Loopback || frames <= 0) return {};
    bind();
    // One float per channel and frame: 100 stereo frames give 200 values, left and right
    // alternating.
    std::vector<float> out(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_));
    al_->render(al_->device, out.data(), frames);
    return out;
}

} // namespace tr
