#pragma once
// Writes what the player does, as it happens, as an input script that --input plays back: the
// seed, each frame's length and every event at the frame it came in. The file grows frame by
// frame, so a run that is killed or crashes still leaves every whole frame before it.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/input/InputScript.h"

namespace tr {

class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// Creates the recording's temporary file beside `file`, before anything else of the run is
    /// touched. False with `error` saying why when the place cannot be written.
    bool open(const std::filesystem::path& file, std::string& error);
    /// The stored integers the run starts from, for the header: a replay plays from them.
    void setProgress(std::map<std::string, int> values) { progress_ = std::move(values); }
    /// Writes the header and renames the temporary file over `file`; from here on the file at
    /// that name is the recording and grows as the run goes. False with `error` on failure.
    bool start(std::uint64_t seed, bool adsWindowed, std::string& error);
    /// A frame of `dt` seconds begins; its events happen at unscaled time `now`.
    void beginFrame(float dt, double now);
    /// One event of the current frame (its time is the frame's).
    void record(InputEvent event);
    /// The frame is over: its lines go to the file in one write.
    void endFrame();
    /// The run is over: a last "quit" at the last frame, so that a replay stops where the run did.
    void finish();

    bool recording() const { return fd_ >= 0 && started_; }
    const std::filesystem::path& file() const { return file_; }

    /// The recorder the input sources report to, or none.
    static InputRecorder* active() { return active_; }
    static void setActive(InputRecorder* r) { active_ = r; }

    /// One line of a recording, as the script reader reads it back (no newline).
    static std::string formatEvent(const InputEvent& event);
    /// The shortest decimal that reads back as exactly this value.
    static std::string exact(double value);
    static std::string exact(float value);

    /// Past this size the recording stops (a script larger than this is not read back).
    static constexpr std::size_t kMaxBytes = 16u << 20;

private:
    void stop(const std::string& why);

    std::filesystem::path file_;
    std::filesystem::path temp_;
    int fd_ = -1;
    bool started_ = false;
    std::string pending_;
    std::size_t written_ = 0;
    double now_ = 0;
    std::optional<std::map<std::string, int>> progress_;
    static inline InputRecorder* active_ = nullptr;
};

} // namespace tr
