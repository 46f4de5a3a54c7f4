#pragma once
// Reading a whole file the game was pointed at. Every reader goes through here, so that a path to a
// device, a pipe or a huge file gives a clear problem instead of hanging the game or eating memory.
#include <cstddef>
#include <filesystem>
#include <string>

namespace tr {

/// Limits of the files the game reads: far above anything it ships, far below harm.
inline constexpr std::size_t kMaxDataFileBytes = 16u << 20; ///< scenes, templates, sounds, settings
inline constexpr std::size_t kMaxSmallFileBytes = 1u << 20; ///< progress, input scripts

enum class FileReadStatus { Ok, Missing, NotRegular, TooLarge, Unreadable };

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Ok;
    /// Empty when ok: "is not a regular file", "is larger than 16 MiB", "cannot be read: Permission denied".
    std::string problem;
    bool ok() const { return status == FileReadStatus::Ok; }
};

/// Reads all of `path` into `out` if it is a regular file of at most `maxBytes` bytes. Opening never
/// waits for a writer (a named pipe is refused, not waited on).
FileReadResult readWholeFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& out);

} // namespace tr
