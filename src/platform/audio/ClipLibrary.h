#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipCache.h"
#include "platform/audio/ClipSynth.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tr {

// Every clip the game can play, by name. Filled once at start-up from the recipe folder; the
// clips stay put afterwards, so pointers from find() remain valid until the next load.
//
// Loading only reads and checks the recipes: a clip's samples are made the first time it is
// played (or by prepare() while nothing else needs the time), from the disk cache when it holds
// them. A run without a sound device never synthesizes anything.
class ClipLibrary {
public:
    ClipLibrary();

    // Reads every *.json in the folder. Recipes that fail are reported and skipped; the rest
    // still load, so one broken file costs one sound, not the game's audio.
    DataErrors loadDirectory(const std::filesystem::path& dir, const ClipSynth& synth = ClipSynth{});
    // Only lists the folder: a recipe is read the first time its clip is looked up (a level
    // names a third of them), or when all are asked for. A recipe that fails is logged then.
    DataErrors indexDirectory(const std::filesystem::path& dir, const ClipSynth& synth = ClipSynth{});
    /// Reads the recipes not read yet and hands back their errors for the caller to report.
    DataErrors readAll();

    /// Where rendered clips are kept between runs; an empty folder (the default) keeps none.
    void setCacheDir(const std::filesystem::path& dir);
    ClipCache& cache() { return *shared_->cache; }

    void add(AudioClip clip);
    const AudioClip* find(std::string_view name) const;
    std::vector<std::string> names() const;
    std::size_t size() const;

    /// Clips whose samples are not made yet.
    std::size_t pending() const;
    /// Makes pending clips one after another until `seconds` have gone (at least one, when any
    /// is pending and seconds > 0); true while some are left.
    bool prepare(double seconds);
    /// Makes every pending clip; the errors of recipes that turned out silent.
    DataErrors prepareAll();

    /// Recipes that failed only when rendered (so far).
    const DataErrors& renderErrors() const { return shared_->errors; }

private:
    struct Shared {
        std::unique_ptr<ClipCache> cache = std::make_unique<ClipCache>();
        DataErrors errors;
    };
    static std::vector<std::filesystem::path> recipeFiles(const std::filesystem::path& dir,
                                                          DataErrors& errors);
    void read(const std::filesystem::path& file, const ClipSynth& synth, DataErrors& errors) const;
    /// A listed recipe, read now; false when there is none of that name.
    bool readListed(std::string_view name) const;
    /// Reads what is still unread; errors nobody asked for go to the log.
    DataErrors readRest(bool logErrors = true) const;

    std::shared_ptr<Shared> shared_;
    // Both change on lookups of clips not read yet: a const find() may read its recipe.
    mutable std::map<std::string, AudioClip, std::less<>> clips_;
    mutable std::map<std::string, std::filesystem::path, std::less<>> unread_;
    ClipSynth synth_;
};

} // namespace tr
