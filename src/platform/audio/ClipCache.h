#pragma once
// Rendered clips kept on disk between runs, so that a second start reads a few megabytes instead of
// synthesizing every recipe again. A stored clip is found by its name and a key made of the
// recipe's text, the sample rate and the synthesizer's version: change any of them and the old
// file is simply not used. A file that does not read back exactly is reported and ignored.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tr {

class ClipCache {
public:
    /// An empty folder keeps nothing.
    explicit ClipCache(std::filesystem::path dir = {}) : dir_(std::move(dir)) {}

    /// The user's cache folder for the game's clips ($XDG_CACHE_HOME, else ~/.cache); empty when
    /// neither is known.
    static std::filesystem::path defaultDir();
    static std::uint64_t key(std::string_view recipeText, int sampleRate);

    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path fileFor(const std::string& clip, std::uint64_t key) const;

    /// The stored samples of a clip, when a good file with this key and length is there.
    std::optional<std::vector<float>> load(const std::string& clip, std::uint64_t key,
                                           std::size_t frames) const;
    /// Keeps the samples (written aside, then renamed into place); false when it could not.
    bool store(const std::string& clip, std::uint64_t key, const std::vector<float>& samples) const;

private:
    // Problems (a corrupt file, a folder that cannot be written) are warnings in the game log.

    std::filesystem::path dir_;
    mutable bool warnedWrite_ = false;
};

} // namespace tr
