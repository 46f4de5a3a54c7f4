/*
 * Turns a folder of JSON recipes into named clips whose samples are made later. A recipe goes from
 * the unread list through read(), which parses it and stores a clip with a maker function; when
 * run, the maker tries the disk cache before the synthesizer. Even const calls can move entries
 * between the two maps, and no lock is taken, so calls must not overlap.
 */
#include "platform/audio/ClipLibrary.h"
#include "platform/core/FileRead.h"

#include "platform/audio/RecipeParser.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <system_error>

namespace tr {

ClipLibrary::ClipLibrary() : shared_(std::make_shared<Shared>()) {}

// Makers fetch the cache when they run, so clips read earlier use the new folder too. The old
// cache is destroyed here, which ends any reference taken from cache().
void ClipLibrary::setCacheDir(const std::filesystem::path& dir) {
    shared_->cache = std::make_unique<ClipCache>(dir);
}

std::vector<std::filesystem::path> ClipLibrary::recipeFiles(const std::filesystem::path& dir,
                                                            DataErrors& errors) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    // A listing that breaks off halfway yields an error and no files, so part of a folder is not
    // taken for the whole.
    if (ec) {
        errors.push_back(DataError{dir.string(), "/", "cannot list the folder: " + ec.message()});
        return {};
    }
    // One folder: the whole names sort as the file names do, without comparing path by path.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.native() < b.native(); });
    return files;
}

DataErrors ClipLibrary::loadDirectory(const std::filesystem::path& dir, const ClipSynth& synth) {
    DataErrors errors;
    for (const auto& file : recipeFiles(dir, errors)) read(file, synth, errors);
    return errors;
}

DataErrors ClipLibrary::indexDirectory(const std::filesystem::path& dir, const ClipSynth& synth) {
    DataErrors errors;
    // One synth serves the whole unread list, including recipes still waiting from an earlier
    // call.
    synth_ = synth;
    for (const auto& file : recipeFiles(dir, errors)) {
        // A clip already read keeps its place: pointers to it stay good.
        std::string name = file.stem().string();
        if (clips_.count(name) == 0) unread_.insert_or_assign(std::move(name), file);
    }
    return errors;
}

bool ClipLibrary::readListed(std::string_view name) const {
    auto it = unread_.find(name);
    if (it == unread_.end()) return false;
    // Copied because erasing the entry destroys the path. The entry goes before the read, so a
    // broken recipe is tried and logged once, not at each lookup.
    const std::filesystem::path file = it->second;
    unread_.erase(it);
    DataErrors errors;
    read(file, synth_, errors);
    for (const DataError& e : errors) Log::get().error(e.text());
    return true;
}

DataErrors ClipLibrary::readAll() { return readRest(false); }

DataErrors ClipLibrary::readRest(bool logErrors) const {
    DataErrors errors;
    // Taking each entry out before its read ends the loop even when recipes fail. Errors are
    // returned whether or not they are logged; readAll() leaves the reporting to its caller.
    while (!unread_.empty()) {
        const std::filesystem::path file = unread_.begin()->second;
        unread_.erase(unread_.begin());
        DataErrors some;
        read(file, synth_, some);
        for (DataError& e : some) {
            if (logErrors) Log::get().error(e.text());
            errors.push_back(std::move(e));
        }
    }
    return errors;
}

void ClipLibrary::read(const std::filesystem::path& file, const ClipSynth& synth, DataErrors& errors) const {
    const std::string fileName = file.string();
    const std::string name = file.stem().string();
    std::string text;
    if (const FileReadResult r = readWholeFile(file, kMaxDataFileBytes, text); !r.ok()) {
        errors.push_back(DataError{fileName, "/", r.problem});
        return;
    }
    SynthResult<ClipRecipe> parsed;
    try {
        parsed = RecipeParser::parse(text, fileName, name);
    } catch (const std::exception& e) {
        errors.push_back(DataError{fileName, "/", std::string("could not read the recipe: ") + e.what()});
        return;
    }
    if (!parsed) {
        errors.push_back(std::move(parsed.error));
        return;
    }
    auto recipe = std::make_shared<const ClipRecipe>(std::move(*parsed.value));
    // Worked out now, without rendering, so the clip knows its length early and a cached file can
    // be checked against it.
    const std::size_t frames = synth.frameCount(*recipe);
    const std::uint64_t key = ClipCache::key(text, synth.sampleRate());
    // Held weakly, so a clip that outlives the library can still render from its own recipe and
    // synth, just without the cache and the error list.
    std::weak_ptr<Shared> shared = shared_;
    AudioClip::Maker make = [shared, recipe, synth, fileName, key, frames]() -> std::vector<float> {
        auto s = shared.lock();
        if (s)
            if (auto stored = s->cache->load(recipe->name, key, frames)) return std::move(*stored);
        SynthResult<AudioClip> made;
        try {
            made = synth.render(*recipe, fileName);
        } catch (const std::exception& e) {
            // If memory runs out, a sound is not worth the game.
            made.error = DataError{fileName, "/", std::string("could not synthesize: ") + e.what()};
        }
        if (!made) {
            Log::get().error(made.error.text());
            if (s) s->errors.push_back(std::move(made.error));
            return {};
        }
        std::vector<float> samples = made.value->samples();
        if (s) s->cache->store(recipe->name, key, samples);
        return samples;
    };
    // Replacing a clip of the same name reuses its map node, so a pointer from find() then shows
    // the new clip.
    clips_.insert_or_assign(
        recipe->name, AudioClip(recipe->name, frames, synth.sampleRate(), recipe->loop, std::move(make)));
}

void ClipLibrary::add(AudioClip clip) {
    std::string name = clip.name();
    clips_.insert_or_assign(std::move(name), std::move(clip));
}

const AudioClip* ClipLibrary::find(std::string_view name) const {
    auto it = clips_.find(name);
    // Looked up again because a listed recipe may fail to parse, which leaves no clip.
    if (it == clips_.end() && readListed(name)) it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

std::size_t ClipLibrary::size() const {
    if (!unread_.empty()) readRest();
    return clips_.size();
}

std::vector<std::string> ClipLibrary::names() const {
    if (!unread_.empty()) readRest();
    std::vector<std::string> out;
    out.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

std::size_t ClipLibrary::pending() const {
    if (!unread_.empty()) readRest();
    return std::size_t(
        std::count_if(clips_.begin(), clips_.end(), [](const auto& c) { return !c.second.ready(); }));
}

bool ClipLibrary::prepare(double seconds) {
    if (!unread_.empty()) readRest();
    // The negated test also sends NaN this way: nothing is made, and the answer is whether work is
    // left.
    if (!(seconds > 0.0)) return pending() > 0;
    using Clock = std::chrono::steady_clock;
    const auto until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    bool first = true;
    for (auto& [name, clip] : clips_) {
        if (clip.ready()) continue;
        // Time is checked between clips, so one long render can overrun it. With 5 ms allowed and
        // 4 ms per clip, two are made and the third waits.
        if (!first && Clock::now() >= until) return true;
        first = false;
        clip.samples();
    }
    return false;
}

DataErrors ClipLibrary::prepareAll() {
    // Read errors go to the log here; the returned list holds render failures, those of earlier
    // calls included.
    readRest();
    for (auto& [name, clip] : clips_) clip.samples();
    return shared_->errors;
}

} // namespace tr
