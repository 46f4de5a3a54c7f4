#pragma once
// Collects the warning lines of the game's log while it lives, so that a test can read what a module
// reported through the one warning path. Other lines are dropped; the previous sink comes back after.
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace tr::test {

class LogWarnings {
public:
    LogWarnings()
        : previous_(Log::get().setSink([this](Log::Level level, const std::string& line) {
              if (level == Log::Level::Warning) lines.push_back(line);
          })) {}
    ~LogWarnings() { Log::get().setSink(std::move(previous_)); }
    LogWarnings(const LogWarnings&) = delete;
    LogWarnings& operator=(const LogWarnings&) = delete;

    std::vector<std::string> lines;

private:
    Log::Sink previous_;
};

} // namespace tr::test
