#pragma once
// The process-wide sound service: every clip the game can play, the output device (or none, when
// headless or without a sound card), and the one global listener pause.
#include <memory>
#include <string>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/data/Codec.h"

namespace tr {

class Audio {
public:
    static Audio& get();

    /// Lists the recipes of assets/sounds once; later calls with the same folder do nothing. A
    /// recipe is read when its clip is first looked up (clips().readAll() reads the rest), and
    /// the samples are made when first played, or by clips().prepare(). A folder that cannot be
    /// listed goes to `errors` when given, else to the log.
    void loadClips(const std::string& soundsDir, DataErrors* errors = nullptr);
    /// Where made clips are kept between runs (none unless set).
    void setClipCacheDir(const std::string& dir) { clips_.setCacheDir(dir); }
    ClipLibrary& clips() { return clips_; }
    const AudioClip* clip(const std::string& name) const { return clips_.find(name); }

    /// Opens the sound card (or a loopback device for tests). Without one the game stays silent.
    bool open(AudioOutput::Mode mode);
    void close();
    AudioOutput& output() { return *output_; }
    bool hasOutput() const { return output_ && output_->isOpen(); }

    /// Silences every source until lifted; sounds resume where they were.
    void setListenerPaused(bool paused);
    bool listenerPaused() const { return paused_; }

private:
    Audio();
    ClipLibrary clips_;
    std::string loadedDir_;
    std::unique_ptr<AudioOutput> output_;
    bool paused_ = false;
};

/// A sound clip named in a scene file ("Victory", "cry_man_1").
struct ClipRef {
    const AudioClip* clip = nullptr;
    std::string name;
    explicit operator bool() const { return clip != nullptr; }
};

template <>
struct Codec<ClipRef> {
    static const char* label() { return "a sound clip name"; }
    static bool read(const FieldValue& j, ClipRef& out, const LoadContext&, std::string& err);
};

} // namespace tr
