#include "platform/services/Storage.h"
#include "platform/core/FileRead.h"
#include "platform/core/FileWrite.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace tr {

namespace {

std::string timeStamp(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &tm);
    return buffer;
}

// Reads the file's text into `values`; on failure, what is wrong with `file`, for a warning.
std::optional<DataError> readValues(const std::string& text, const std::string& file,
                                    std::map<std::string, int>& values) {
    nlohmann::json doc;
    if (std::string problem = parseJsonText(text, doc); !problem.empty()) return DataError{file, {}, problem};
    if (!doc.is_object()) return DataError{file, {}, "the top level is not an object"};
    for (const auto& [key, value] : doc.items()) {
        bool fits = false;
        if (value.is_number_unsigned())
            fits = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
        else if (value.is_number_integer()) {
            const auto v = value.get<std::int64_t>();
            fits = v >= INT_MIN && v <= INT_MAX;
        }
        if (!fits)
            return DataError{
                file, {}, "the value of \"" + key + "\" is " + value.dump() + ", not an integer"};
        values[key] = value.get<int>();
    }
    return std::nullopt;
}

} // namespace

bool Storage::open(const fs::path& dir) {
    dir_ = dir;
    values_.clear();
    writable_ = false;

    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) {
        Log::get().warn("storage: cannot create data directory " + dir_.string() + ": " + ec.message() +
                        "; progress will not be saved");
        return false;
    }
    writable_ = true;

    removeLeftovers();
    return load();
}

void Storage::removeLeftovers() {
    // Only an interrupted write leaves a temporary file behind; the real file still holds the last
    // good state. Another game on the same directory may be in the middle of its own write, so only
    // files of processes that are gone (or of this one, which writes nothing yet) are removed.
    const std::string prefix = std::string(fileName) + tempSuffix;
    std::error_code ec;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string rest = name.substr(prefix.size());
        bool stale = rest.empty(); // the single name older versions used
        if (!stale && rest[0] == '.') {
            const long pid = std::strtol(rest.c_str() + 1, nullptr, 10);
            stale = pid > 0 && (pid == long(::getpid()) || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH));
        }
        std::error_code rm;
        if (stale && fs::remove(it->path(), rm))
            Log::get().warn("storage: removed " + it->path().string() + " left by an interrupted write");
    }
}

bool Storage::load() {
    const fs::path path = filePath();
    std::string text;
    const FileReadResult r = readWholeFile(path, kMaxSmallFileBytes, text);
    if (r.status == FileReadStatus::Missing) return true;
    if (r.status == FileReadStatus::Unreadable || r.status == FileReadStatus::NotRegular) {
        // Not the content's fault: the player's progress may well be in there. Keep it where it is
        // and refuse to write over it this run.
        writable_ = false;
        Log::get().warn("storage: " + path.string() + " " + r.problem +
                        "; left as it is, playing from defaults, and progress will not be saved this run");
        return false;
    }
    if (!r.ok()) return keepAside(DataError{path.string(), {}, r.problem});

    std::map<std::string, int> loaded;
    if (const auto problem = readValues(text, path.string(), loaded)) return keepAside(*problem);
    values_ = std::move(loaded);
    return true;
}

bool Storage::keepAside(const DataError& problem) {
    const fs::path path = filePath();
    const std::string base = std::string(fileName) + corruptSuffix +
                             timeStamp(clock_ ? clock_() : std::chrono::system_clock::now());
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        const fs::path aside = dir_ / (n == 1 ? base : base + "-" + std::to_string(n));
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        fs::rename(path, aside, ec);
        if (ec) break;
        Log::get().warn("storage: " + problem.text() + "; kept it as " + aside.filename().string() +
                        " and started from defaults");
        return false;
    }
    // Writing now would destroy the only copy of the player's progress: play on from memory instead.
    writable_ = false;
    Log::get().warn("storage: " + problem.text() + "; could not keep it aside (" +
                    (ec ? ec.message() : std::string("no free name")) +
                    "), so progress will not be saved this run");
    return false;
}

int Storage::get(const std::string& key, int defaultValue) const {
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool Storage::set(const std::string& key, int value) {
    values_[key] = value;
    const bool written = write();
    if (trace_) trace_(key, value);
    return written;
}

bool Storage::write() {
    if (inMemory_) return false;
    if (!writable_) {
        Log::get().warn("storage: not saved: " + (dir_.empty()
                                                      ? std::string("the store was never opened")
                                                      : filePath().string() + " is not writable this run"));
        return false;
    }
    // Keys come from game code; a stray invalid UTF-8 byte must not make dump() throw.
    const std::string text =
        nlohmann::json(values_).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const fs::path path = filePath();
    // A name of its own per write: two games sharing a directory must not write into one file.
    const TempFile created = createTempBeside(path, writes_);
    const fs::path& temp = created.path;
    const int fd = created.fd;

    auto fail = [&](const std::string& what, int err) {
        ::unlink(temp.c_str());
        Log::get().warn("storage: cannot save " + path.string() + ": " + what + ": " + errnoText(err));
        return false;
    };

    if (fd < 0) {
        Log::get().warn("storage: cannot save " + path.string() + ": cannot create " + temp.string() + ": " +
                        errnoText(created.error));
        return false;
    }
    if (!writeAll(fd, text) || ::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return fail("cannot write " + temp.string(), err);
    }
    if (::close(fd) != 0) return fail("cannot write " + temp.string(), errno);

    if (failBeforeRename_) return false;

    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot rename " + temp.string(), errno);
    if (!syncDirectory(dir_))
        Log::get().warn("storage: saved " + path.string() +
                        " but could not sync its directory: " + errnoText(errno));
    return true;
}

} // namespace tr
