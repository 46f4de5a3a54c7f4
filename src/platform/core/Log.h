#pragma once
// The game's log: one line per message, exactly as written. Trace lines are engine events that
// tests read; they only appear when tracing is on.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tr {

class Log {
public:
    enum class Level { Info, Warning, Error, Trace };
    using Sink = std::function<void(Level, const std::string& line)>;

    /// Writes to standard output (warnings and errors to standard error) unless a sink is set.
    static Log& get();

    void info(std::string_view line);
    void warn(std::string_view line);
    void error(std::string_view line);
    /// Prints "trace " + event when tracing is on.
    void trace(std::string_view event);

    bool tracing() const { return trace_; }
    void setTracing(bool on) { trace_ = on; }
    /// Prefix every line with "[S.SSS] " taken from this clock (unscaled seconds since launch).
    void setTimePrefix(std::function<double()> clock) { clock_ = std::move(clock); }
    /// Replaces the output; returns the previous sink so tests can restore it.
    Sink setSink(Sink sink);
    /// Also keep every line in memory (tests read them back).
    void setCapture(bool on) {
        capture_ = on;
        captured_.clear();
    }
    const std::vector<std::string>& captured() const { return captured_; }
    void clearCaptured() { captured_.clear(); }
    /// How many captured lines equal `line` exactly.
    int count(std::string_view line) const;
    bool contains(std::string_view line) const { return count(line) > 0; }

private:
    void write(Level level, std::string_view line);
    Sink sink_;
    std::function<double()> clock_;
    bool trace_ = false;
    bool capture_ = false;
    std::vector<std::string> captured_;
};

inline Log& log() { return Log::get(); }

} // namespace tr
