#include "platform/audio/ClipLibrary.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <system_error>

namespace tr {

std::vector<SynthError> ClipLibrary::loadDirectory(const std::filesystem::path& dir, const ClipSynth& synth) {
    std::vector<SynthError> errors;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    if (ec) {
        errors.push_back(SynthError{dir.string(), "/", "cannot list the folder: " + ec.message()});
        return errors;
    }
    std::sort(files.begin(), files.end());

    // Recipes are independent and the music loop takes a while: a few workers share them out so
    // start-up waits for about the slowest one, not the sum.
    std::vector<std::optional<SynthResult<AudioClip>>> results(files.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < files.size(); i = next++) results[i] = synth.fromFile(files[i]);
    };
    const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::thread> pool;
    for (std::size_t w = 1; w < workers && w < files.size(); ++w) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            break; // no threads to be had: this one does it all
        }
    }
    work();
    for (std::thread& t : pool) t.join();

    for (auto& result : results) {
        if (!result) continue;
        if (*result) add(std::move(*result->value));
        else errors.push_back(std::move(result->error));
    }
    return errors;
}

void ClipLibrary::add(AudioClip clip) {
    std::string name = clip.name();
    clips_.insert_or_assign(std::move(name), std::move(clip));
}

const AudioClip* ClipLibrary::find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

} // namespace tr

