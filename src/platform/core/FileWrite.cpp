/*
 * Low-level steps for replacing a file whole; closing the descriptor from createTempBeside and
 * renaming the file are left to the caller.
 */
#include "platform/core/FileWrite.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tr {

TempFile createTempBeside(const fs::path& target, unsigned& counter) {
    TempFile temp;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp.path = target;
        temp.path += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
        temp.fd = ::open(temp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (temp.fd >= 0) return temp;
        temp.error = errno;
        // Only a taken name is worth another number; after 100 of them the caller gets EEXIST.
        if (temp.error != EEXIST) break;
    }
    return temp;
}

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A short write leaves the tail for the next turn: 4 of 10 bytes written leaves 6.
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool syncDirectory(const fs::path& dir) {
    // A bare file name has an empty parent path, which means the current directory.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::string errnoText(int err) { return std::strerror(err); }

} // namespace tr
