#pragma once
// Writing a file so that a crash never leaves half of it: the bytes go to a temporary file of
// its own beside the target, which is then renamed over it. Saves and recordings both go through
// here.
#include <filesystem>
#include <string>
#include <string_view>

namespace tr {

/// A temporary file created beside its target, open for writing.
struct TempFile {
    int fd = -1;                ///< below 0 when it could not be created
    std::filesystem::path path; ///< TARGET.tmp.PID.N
    int error = 0;              ///< errno of the failure
    bool ok() const { return fd >= 0; }
};

/// Creates TARGET + ".tmp.PID.N" exclusively, counting N up from `counter` past names that are
/// taken, so that two processes (or two writes of one) never share a temporary file.
TempFile createTempBeside(const std::filesystem::path& target, unsigned& counter);
/// Writes all of `text`, retrying short writes and interrupted calls.
bool writeAll(int fd, std::string_view text);
/// Makes a rename in `dir` survive a power cut, as fsync does for a file's bytes.
bool syncDirectory(const std::filesystem::path& dir);
/// strerror as a string.
std::string errnoText(int err);

} // namespace tr
