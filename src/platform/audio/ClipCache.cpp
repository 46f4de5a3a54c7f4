/*
 * Keeps rendered clips on disk so that later runs can skip the synthesis. key() hashes what the
 * samples depend on, and the key is part of the file name, so a changed recipe looks for another
 * file and misses. load() checks the stored header and checksum and treats any failure as "not
 * cached"; store() writes a complete file before giving it its final name, then removes the clip's
 * files with other keys. An empty dir_ turns both off.
 */
#include "platform/audio/ClipCache.h"

#include "platform/audio/ClipSynth.h"
#include "platform/core/FileRead.h"
#include "platform/core/Log.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

namespace tr {

namespace fs = std::filesystem;

namespace {

// A file that starts with other bytes is rejected and its clip made again, so a change to the
// layout needs a new value here.
constexpr char kMagic[8] = {'T', 'R', 'C', 'L', 'I', 'P', '1', '\n'};

// Written and read as raw memory: 32 bytes without padding, in the machine's own byte order.
struct Header {
    char magic[8];
    std::uint64_t key;
    std::uint64_t frames;
    std::uint64_t checksum;
};

// Passing the previous result as `h` continues the hash, so hashing "ab" and then "c" equals
// hashing "abc".
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t h = 14695981039346656037ull) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Word at a time: the music loop is megabytes, and this only has to catch a damaged file.
std::uint64_t checksum(const std::vector<float>& samples) {
    std::uint64_t h = 14695981039346656037ull ^ samples.size();
    const std::size_t bytes = samples.size() * sizeof(float);
    const auto* p = reinterpret_cast<const unsigned char*>(samples.data());
    std::size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 1099511628211ull;
        // Multiplying carries changes only towards the high bits; this folds them back into the
        // low ones.
        h ^= h >> 29;
    }
    // An odd sample count leaves four bytes: 3 samples are 12 bytes, one word and four single
    // steps.
    for (; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

} // namespace

fs::path ClipCache::defaultDir() {
    // A relative XDG_CACHE_HOME is ignored, as it would depend on the working directory.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        return fs::path(xdg) / "trapride" / "clips";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".cache" / "trapride" / "clips";
    return {};
}

std::uint64_t ClipCache::key(std::string_view recipeText, int sampleRate) {
    std::uint64_t h = fnv1a("trapride clip synth ");
    h = fnv1a(ClipSynth::version, h);
    // The newline keeps the digits of the rate from running into the recipe text.
    h = fnv1a(std::to_string(sampleRate) + "\n", h);
    return fnv1a(recipeText, h);
}

fs::path ClipCache::fileFor(const std::string& clip, std::uint64_t key) const {
    // 16 digits and the terminator. The zero padding fixes the name's length, which the clean-up
    // in store() relies on.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
    return dir_ / (clip + "-" + hex + ".clip");
}

std::optional<std::vector<float>> ClipCache::load(const std::string& clip, std::uint64_t key,
                                                  std::size_t frames) const {
    if (dir_.empty()) return std::nullopt;
    const fs::path file = fileFor(clip, key);
    auto bad = [&](const char* why) {
        Log::get().warn("sound cache: " + file.string() + " " + why + "; the clip is made again");
        return std::nullopt;
    };
    // Read through the common reader: a pipe or a device put in the cache must not hang start-up.
    std::string bytes;
    // The limit is the exact size expected, so a single extra byte is reported as TooLarge.
    const FileReadResult r = readWholeFile(file, sizeof(Header) + frames * sizeof(float), bytes);
    if (r.status == FileReadStatus::Missing)
        return std::nullopt; // not made yet: the normal case on a first start
    if (r.status == FileReadStatus::TooLarge) return bad("has data after the clip");
    if (!r.ok()) return bad(r.problem.c_str());
    Header h{};
    if (bytes.size() < sizeof h) return bad("is cut short");
    std::memcpy(&h, bytes.data(), sizeof h);
    // The key is compared although the name contains it, which catches a file that was renamed or
    // copied.
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.key != key) return bad("is not a stored clip");
    if (h.frames != frames) return bad("holds a clip of another length");
    if (bytes.size() != sizeof h + frames * sizeof(float)) return bad("is cut short");
    std::vector<float> samples(frames);
    if (frames) std::memcpy(samples.data(), bytes.data() + sizeof h, frames * sizeof(float));
    if (checksum(samples) != h.checksum) return bad("is damaged");
    return samples;
}

bool ClipCache::store(const std::string& clip, std::uint64_t key, const std::vector<float>& samples) const {
    if (dir_.empty() || samples.empty()) return false;
    auto failed = [&](const std::string& why) {
        if (!warnedWrite_) Log::get().warn("sound cache: cannot keep clips in " + dir_.string() + ": " + why);
        warnedWrite_ = true;
        return false;
    };
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) return failed(ec.message());
    const fs::path file = fileFor(clip, key);
    // The process id keeps two running games from writing to the same temporary file.
    const fs::path part = file.string() + ".part" + std::to_string(::getpid());
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        Header h{};
        std::memcpy(h.magic, kMagic, sizeof kMagic);
        h.key = key;
        h.frames = samples.size();
        h.checksum = checksum(samples);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(samples.data()),
                  std::streamsize(samples.size() * sizeof(float)));
        // Pushes buffered data out now, so that a full disk shows in the test below. The enclosing
        // block then closes the file before the rename.
        out.flush();
        if (!out) {
            fs::remove(part, ec);
            return failed("writing " + part.string() + " failed");
        }
    }
    // Within one folder the rename replaces the old file in one step, so a reader never meets a
    // half-written clip.
    fs::rename(part, file, ec);
    if (ec) {
        fs::remove(part, ec);
        return failed(ec.message());
    }
    // Clips of older recipes under the same name would otherwise pile up.
    const std::string stem = clip + "-";
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The length test (16 hex digits plus ".clip") protects clips whose names merely begin
        // alike. For "cry" it accepts 25 characters, while a file of "cry-man" has 29.
        if (it->path() != file && name.size() == stem.size() + 16 + 5 &&
            name.compare(0, stem.size(), stem) == 0 && it->path().extension() == ".clip") {
            // A separate error code, since a failed removal stored in `ec` would end the loop.
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
    return true;
}

} // namespace tr
