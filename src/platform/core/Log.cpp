/*
 * Sends each message through write, which keeps a copy if capture is on, adds the time prefix if a
 * clock is set, and then hands the line to the sink or to a standard stream.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace tr {

Log& Log::get() {
    static Log instance;
    return instance;
}

void Log::info(std::string_view line) { write(Level::Info, line); }
void Log::warn(std::string_view line) { write(Level::Warning, line); }
void Log::error(std::string_view line) { write(Level::Error, line); }

void Log::trace(std::string_view event) {
    if (!trace_) return;
    std::string line = "trace ";
    line += event;
    write(Level::Trace, line);
}

Log::Sink Log::setSink(Sink sink) {
    Sink old = std::move(sink_);
    sink_ = std::move(sink);
    return old;
}

int Log::count(std::string_view line) const {
    int n = 0;
    for (const auto& l : captured_)
        if (l == line) ++n;
    return n;
}

void Log::write(Level level, std::string_view text) {
    std::string line(text);
    // Captured before the time prefix goes on, so count compares plain text: "trace jump" matches
    // whatever the clock said.
    if (capture_) captured_.push_back(line);
    if (clock_) {
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, "[%.3f] ", clock_());
        line = prefix + line;
    }
    if (sink_) {
        sink_(level, line);
        return;
    }
    FILE* out = (level == Level::Warning || level == Level::Error) ? stderr : stdout;
    std::fputs(line.c_str(), out);
    std::fputc('\n', out);
    // Standard output may be buffered, and flushing makes the line appear at once.
    if (out == stdout) std::fflush(stdout);
}

} // namespace tr
