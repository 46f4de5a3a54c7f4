/*
 * Writes a run as script text, in the order open(), start(), then beginFrame(), record() and
 * endFrame() for each frame, and finish(). Until start() succeeds the text goes to a temporary
 * file and any older recording stays untouched; the frame calls do nothing before that or after a
 * stop. Lines gather in pending_ and reach the file at endFrame(). A write error or the size limit
 * ends the recording with a warning, but not the run.
 */
#include "platform/input/InputRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include <unistd.h>

#include "platform/core/FileWrite.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"

namespace fs = std::filesystem;

namespace tr {

InputRecorder::~InputRecorder() {
    if (active_ == this) active_ = nullptr;
    if (fd_ < 0) return;
    ::close(fd_);
    // A run that never started (bad data, no window) leaves the old recording as it was.
    if (!started_) ::unlink(temp_.c_str());
}

bool InputRecorder::open(const fs::path& file, std::string& error) {
    std::error_code ec;
    if (file.empty() || file.filename().empty()) {
        error = tr::quoted(file.string()) + " names no file";
        return false;
    }
    // The error_code overloads don't throw; a file that does not exist yet passes both checks.
    if (fs::is_directory(file, ec)) {
        error = tr::quoted(file.string()) + " is a directory";
        return false;
    }
    if (fs::exists(file, ec) && !fs::is_regular_file(file, ec)) {
        error = tr::quoted(file.string()) + " is not a regular file";
        return false;
    }
    unsigned counter = 0;
    const TempFile temp = createTempBeside(file, counter);
    if (!temp.ok()) {
        error = "cannot write " + tr::quoted(file.string()) + ": " + errnoText(temp.error);
        return false;
    }
    file_ = file;
    temp_ = temp.path;
    fd_ = temp.fd;
    return true;
}

bool InputRecorder::start(std::uint64_t seed, bool adsWindowed, std::string& error) {
    if (fd_ < 0) {
        error = "no recording file is open";
        return false;
    }
    std::string header = "# trapride recording: trapride --headless --input FILE plays it back\nseed " +
                         std::to_string(seed) + "\nads " + (adsWindowed ? "window" : "headless") + "\n";
    // Written only if setProgress() was called; an empty map still gives a bare "progress" line. A
    // stored coins of 3 adds " coins=3" if the key is accepted.
    if (progress_) {
        header += "progress";
        for (const auto& [key, value] : *progress_) {
            if (isProgressKey(key))
                header += " " + key + "=" + std::to_string(value);
            else
                Log::get().warn("recording: the stored key " + tr::quoted(key) +
                                " cannot be written in a recording; a replay starts without it");
        }
        header += "\n";
    }
    // Synced before the rename, so the final name does not come to point at a header that is not
    // yet on disk. On failure started_ stays false and the destructor removes the temporary file.
    if (!writeAll(fd_, header) || ::fsync(fd_) != 0) {
        error = "cannot write " + tr::quoted(temp_.string()) + ": " + errnoText(errno);
        return false;
    }
    // The rename keeps the open file: everything written from here on lands in the file named.
    if (::rename(temp_.c_str(), file_.c_str()) != 0) {
        error = "cannot rename " + tr::quoted(temp_.string()) + ": " + errnoText(errno);
        return false;
    }
    syncDirectory(file_.parent_path());
    // From here recording() is true and the destructor keeps the file.
    started_ = true;
    written_ = header.size();
    return true;
}

void InputRecorder::beginFrame(float dt, double now) {
    if (!recording()) return;
    now_ = now;
    pending_ += "frame " + exact(dt) + "\n";
}

void InputRecorder::record(InputEvent event) {
    if (!recording()) return;
    // Replaces whatever time the caller set, so all events of a frame carry the frame's time.
    event.time = now_;
    pending_ += formatEvent(event) + "\n";
}

void InputRecorder::endFrame() {
    if (!recording() || pending_.empty()) return;
    // kMaxBytes is 16 << 20, or 16777216 bytes. A frame that ends exactly there is still written;
    // one that would pass it is dropped whole, so the file never ends in half a frame.
    if (written_ + pending_.size() > kMaxBytes) {
        stop("it reached " + std::to_string(kMaxBytes >> 20) + " MiB");
        return;
    }
    // One write per frame: a run killed between frames leaves only whole lines.
    if (!writeAll(fd_, pending_)) {
        stop(errnoText(errno));
        return;
    }
    written_ += pending_.size();
    pending_.clear();
}

void InputRecorder::finish() {
    if (!recording()) return;
    InputEvent quit;
    quit.action = InputAction::Quit;
    record(quit);
    endFrame();
    // endFrame() may have called stop(), which has already closed the descriptor.
    if (fd_ >= 0) {
        ::fsync(fd_);
        ::close(fd_);
        // Makes recording() false, so later calls do nothing and the destructor does not close the
        // descriptor again.
        fd_ = -1;
    }
}

// Expects an open descriptor. The unwritten frame is discarded, and fd_ at -1 turns the later
// frame calls into no-ops.
void InputRecorder::stop(const std::string& why) {
    Log::get().warn("recording: stopped writing " + file_.string() + ": " + why +
                    "; it holds the run up to here");
    pending_.clear();
    ::close(fd_);
    fd_ = -1;
}

namespace {

// Fewer significant digits than a number has before its point would print it with an exponent
// (640 as 6.4e+02); reading back would work, but the file is for people too.
int integerDigits(double value) {
    // For 640, log10 is about 2.8, so the result is 2 + 1 = 3 digits. Values below 1, infinities
    // and NaN give 1.
    const double magnitude = std::fabs(value);
    return magnitude >= 1.0 && std::isfinite(magnitude) ? int(std::floor(std::log10(magnitude))) + 1 : 1;
}

// Tries growing precision until the text reads back as the same value: 640 starts at 3 digits and
// gives "640" at once, 0.1 needs one digit. If nothing reads back, as with NaN, which never equals
// itself, the text of the last precision is returned.
template <typename Exact>
std::string shortest(double value, int maxPrecision, Exact readsBack) {
    char buffer[64];
    // Without the min, a number of more digits than maxPrecision would skip the loop and leave
    // buffer unset.
    for (int precision = std::min(integerDigits(value), maxPrecision); precision <= maxPrecision;
         ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (readsBack(std::strtod(buffer, nullptr))) break;
    }
    return buffer;
}

} // namespace

std::string InputRecorder::exact(double value) {
    // 17 significant digits are enough to restore any finite double, and 9 any finite float.
    return shortest(value, 17, [value](double back) { return back == value; });
}

std::string InputRecorder::exact(float value) {
    // The reader takes a double and narrows it; check the very same path.
    return shortest(double(value), 9, [value](double back) { return static_cast<float>(back) == value; });
}

// A line is the time, the action and then the arguments that action needs, separated by spaces.
// The order of the arguments is part of the format.
std::string InputRecorder::formatEvent(const InputEvent& e) {
    std::string line = exact(e.time) + " " + std::string(toString(e.action));
    switch (e.action) {
    case InputAction::KeyDown:
    case InputAction::KeyUp:
        line += " " + std::string(toString(e.key));
        break;
    case InputAction::Click:
    case InputAction::ButtonDown:
    case InputAction::ButtonUp:
        line += " " + e.name;
        break;
    case InputAction::FingerDown:
    case InputAction::FingerMove:
    case InputAction::FingerUp:
        // The finger's number comes before the position: finger 2 at (1.5, 3) adds " 2 1.5 3",
        // where a pointer adds only " 1.5 3".
        line += " " + std::to_string(e.finger);
        [[fallthrough]];
    case InputAction::PointerDown:
    case InputAction::PointerMove:
    case InputAction::PointerUp:
        line += " " + exact(e.x) + " " + exact(e.y);
        break;
    case InputAction::PadDown:
    case InputAction::PadUp:
        line += " " + e.name;
        break;
    case InputAction::PadStick:
        line += " " + exact(e.x);
        break;
    case InputAction::Screen:
        line += " " + std::to_string(e.width) + " " + std::to_string(e.height);
        break;
    // These actions take no arguments, so the line ends after the action.
    case InputAction::Quit:
    case InputAction::FocusLost:
    case InputAction::PadPlug:
    case InputAction::PadUnplug:
        break;
    }
    return line;
}

} // namespace tr
