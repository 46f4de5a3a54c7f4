#include "platform/services/Storage.h"
#include "platform/core/Text.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace tr {

namespace {

std::string errnoText(int err) { return std::strerror(err); }

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Without this the rename itself may not survive a power cut, even though the file's bytes do.
bool syncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::string timeStamp(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &tm);
    return buffer;
}

// Reads the file into `values`; on failure returns what is wrong, for a warning.
std::string parseValues(const std::string& text, std::map<std::string, int>& values) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return jsonProblem(e);
    }
    if (!doc.is_object()) return "the top level is not an object";
    for (const auto& [key, value] : doc.items()) {
        bool fits = false;
        if (value.is_number_unsigned())
            fits = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
        else if (value.is_number_integer()) {
            const auto v = value.get<std::int64_t>();
            fits = v >= INT_MIN && v <= INT_MAX;
        }
        if (!fits) return "the value of \"" + key + "\" is " + value.dump() + ", not an integer";
        values[key] = value.get<int>();
    }
    return {};
}

} // namespace

void Storage::warn(const std::string& line) const {
    if (warn_) warn_(line);
}

bool Storage::open(const fs::path& dir) {
    dir_ = dir;
    values_.clear();
    writable_ = false;

    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) {
        warn("storage: cannot create data directory " + dir_.string() + ": " + ec.message() +
             "; progress will not be saved");
        return false;
    }
    writable_ = true;

    // Only an interrupted write leaves this behind; the real file still holds the last good state.
    const fs::path temp = dir_ / (std::string(fileName) + tempSuffix);
    if (fs::exists(fs::symlink_status(temp, ec)) && fs::remove(temp, ec))
        warn("storage: removed " + temp.string() + " left by an interrupted write");

    return load();
}

bool Storage::load() {
    const fs::path path = filePath();
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return true;

    std::string text;
    bool readable = fs::is_regular_file(status);
    if (readable) {
        std::ifstream in(path, std::ios::binary);
        readable = in.is_open();
        if (readable) {
            std::ostringstream buffer;
            buffer << in.rdbuf();
            readable = !in.bad();
            text = buffer.str();
        }
    }
    if (!readable) return keepAside("cannot be read");

    std::map<std::string, int> loaded;
    const std::string problem = parseValues(text, loaded);
    if (!problem.empty()) return keepAside(problem);
    values_ = std::move(loaded);
    return true;
}

bool Storage::keepAside(const std::string& problem) {
    const fs::path path = filePath();
    const std::string base = std::string(fileName) + corruptSuffix +
                             timeStamp(clock_ ? clock_() : std::chrono::system_clock::now());
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        const fs::path aside = dir_ / (n == 1 ? base : base + "-" + std::to_string(n));
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        fs::rename(path, aside, ec);
        if (ec) break;
        warn("storage: " + path.string() + ": " + problem + "; kept it as " + aside.filename().string() +
             " and started from defaults");
        return false;
    }
    // Writing now would destroy the only copy of the player's progress: play on from memory instead.
    writable_ = false;
    warn("storage: " + path.string() + ": " + problem + "; could not keep it aside (" +
         (ec ? ec.message() : std::string("no free name")) + "), so progress will not be saved this run");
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
    if (!writable_) {
        warn("storage: not saved: " + (dir_.empty() ? std::string("the store was never opened")
                                                    : filePath().string() + " is not writable this run"));
        return false;
    }
    // Keys come from game code; a stray invalid UTF-8 byte must not make dump() throw.
    const std::string text =
        nlohmann::json(values_).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const fs::path temp = dir_ / (std::string(fileName) + tempSuffix);
    const fs::path path = filePath();

    auto fail = [&](const std::string& what, int err) {
        ::unlink(temp.c_str());
        warn("storage: cannot save " + path.string() + ": " + what + ": " + errnoText(err));
        return false;
    };

    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + temp.string(), errno);
    if (!writeAll(fd, text) || ::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return fail("cannot write " + temp.string(), err);
    }
    if (::close(fd) != 0) return fail("cannot write " + temp.string(), errno);

    if (failBeforeRename_) return false;

    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot rename " + temp.string(), errno);
    if (!syncDirectory(dir_))
        warn("storage: saved " + path.string() + " but could not sync its directory: " + errnoText(errno));
    return true;
}

} // namespace tr
