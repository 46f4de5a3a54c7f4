#pragma once
// Opens an address in the system's browser (the store page of the rating button). Every request is
// traced as "open-url URL"; only a run with a window really opens it.
#include <string>
#include <vector>

namespace tr {

class UrlOpener {
public:
    void setWindowed(bool windowed) { windowed_ = windowed; }
    /// False when the system could not open it (a headless run only traces, and returns true).
    bool open(const std::string& url);
    /// Every address asked for in this run, in order (tests read it).
    const std::vector<std::string>& opened() const { return opened_; }
    void clear() { opened_.clear(); }

private:
    bool windowed_ = false;
    std::vector<std::string> opened_;
};

} // namespace tr
