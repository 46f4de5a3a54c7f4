#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipSynth.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tr {

// Every clip the game can play, by name. Filled once at start-up from the recipe folder; the
// clips stay put afterwards, so pointers from find() remain valid until the next load.
class ClipLibrary {
public:
    // Synthesizes every *.json in the folder. Recipes that fail are reported and skipped; the
    // rest still load, so one broken file costs one sound, not the game's audio.
    std::vector<SynthError> loadDirectory(const std::filesystem::path& dir, const ClipSynth& synth = ClipSynth{});

    void add(AudioClip clip);
    const AudioClip* find(std::string_view name) const;
    std::vector<std::string> names() const;
    std::size_t size() const { return clips_.size(); }

private:
    std::map<std::string, AudioClip, std::less<>> clips_;
};

} // namespace tr
