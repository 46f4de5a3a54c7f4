#pragma once
// The player's progress: integers by key in one JSON file under the data directory. Every set is
// written at once and atomically, so a crash or power cut leaves either the old file or the new one.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/core/DataError.h"

namespace tr {

class Storage {
public:
    /// Called after every set, written or not; the caller prints "trace store KEY VALUE".
    using TraceHook = std::function<void(const std::string& key, int value)>;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    static constexpr const char* fileName = "progress.json";
    static constexpr const char* tempSuffix = ".tmp";
    static constexpr const char* corruptSuffix = ".corrupt-";

    /// Problems go to the game log's warnings, each naming the file. Set the hook before open().
    void setTraceHook(TraceHook hook) { trace_ = std::move(hook); }
    /// Time used to name a file kept aside (UTC). Defaults to the system clock.
    void setClock(Clock clock) { clock_ = std::move(clock); }

    /// Creates `dir` if missing and loads dir/progress.json. A missing file is an empty store. A file
    /// that is not JSON, holds anything but integers or is far too large is renamed to
    /// progress.json.corrupt-YYYYMMDD-HHMMSS[-N] and the store starts empty, with a warning. A file
    /// that exists but cannot be read (no permission, not a regular file) is reported and left
    /// where it is, and nothing is saved this run. Temporary files left by interrupted writes of
    /// processes that are gone are removed. Returns false when the store started from defaults
    /// because of a problem (the warning says which).
    bool open(const std::filesystem::path& dir);

    int get(const std::string& key, int defaultValue = 0) const;
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    /// Sets the value in memory and writes the whole file. Returns false (with a warning) when the
    /// file could not be written; the value is kept in memory for the rest of the run.
    bool set(const std::string& key, int value);
    /// Plays from `values` and writes nothing, without a word: a replayed run must neither depend
    /// on the player's own progress nor change it. Instead of open().
    void useInMemory(std::map<std::string, int> values) {
        values_ = std::move(values);
        writable_ = false;
        inMemory_ = true;
    }

    const std::map<std::string, int>& values() const { return values_; }
    std::filesystem::path filePath() const { return dir_ / fileName; }

    /// Test seam: stop a write after the temporary file is complete and before the rename, as a
    /// crash at that point would. set() then returns false without a warning.
    void setFailBeforeRename(bool fail) { failBeforeRename_ = fail; }

private:
    bool load();
    void removeLeftovers();
    bool keepAside(const DataError& problem);
    bool write();

    std::filesystem::path dir_;
    std::map<std::string, int> values_;
    TraceHook trace_;
    Clock clock_;
    bool writable_ = false;
    bool inMemory_ = false;
    bool failBeforeRename_ = false;
    unsigned writes_ = 0;
};

} // namespace tr
