/*
 * Connects the clip library to the output device and turns clip names in scene data into clip
 * pointers. The sounds folder has to be loaded before scene data is read, because a ClipRef looks
 * its name up at once and fails on an unknown one.
 */
#include "platform/audio/Audio.h"

#include "platform/core/Log.h"

namespace tr {

Audio& Audio::get() {
    static Audio instance;
    return instance;
}

Audio::Audio() : output_(std::make_unique<AudioOutput>()) {}

void Audio::loadClips(const std::string& soundsDir, DataErrors* errors) {
    if (loadedDir_ == soundsDir) return;
    loadedDir_ = soundsDir;
    for (auto& e : clips_.indexDirectory(soundsDir)) {
        if (errors)
            errors->push_back(std::move(e));
        else
            Log::get().error(e.text());
    }
}

bool Audio::open(AudioOutput::Mode mode) {
    if (output_->isOpen()) output_->close();
    bool ok = output_->open(mode);
    // A newly opened output starts unpaused, so the pause remembered here is applied again.
    if (ok) output_->setListenerPaused(paused_);
    return ok;
}

void Audio::close() { output_->close(); }

void Audio::setListenerPaused(bool paused) {
    paused_ = paused;
    output_->setListenerPaused(paused);
}

bool Codec<ClipRef>::read(const FieldValue& j, ClipRef& out, const LoadContext&, std::string& err) {
    // Null and "" both count as "no sound" and succeed without setting a clip.
    if (j.is_null()) return true;
    if (!j.is_string()) return false;
    out.name = j.get<std::string>();
    if (out.name.empty()) return true;
    out.clip = Audio::get().clip(out.name);
    if (!out.clip) {
        err = "no sound clip named \"" + out.name + "\"";
        return false;
    }
    return true;
}

} // namespace tr
