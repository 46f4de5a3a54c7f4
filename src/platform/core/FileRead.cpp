/*
 * Loads a regular file into a string under a hard size cap. The path is opened first and the
 * descriptor then examined, so the checks and the reads concern the same file even if the path is
 * replaced meanwhile. The size found there only sets the first buffer: the loop reads on to the
 * end of the file and the cap is applied again.
 */
#include "platform/core/FileRead.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tr {

namespace {

// Only exact multiples are shortened, so a limit is never rounded: 1048576 gives "1 MiB", 1536
// stays "1536 bytes".
std::string sizeText(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

FileReadResult failure(FileReadStatus status, std::string problem) { return {status, std::move(problem)}; }

} // namespace

FileReadResult readWholeFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& out) {
    out.clear();
    // O_NONBLOCK: opening a pipe for reading would otherwise wait for a writer forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        // ENOTDIR: a folder on the way is a file, so this file cannot exist either.
        if (err == ENOENT || err == ENOTDIR) return failure(FileReadStatus::Missing, "does not exist");
        return failure(FileReadStatus::Unreadable, std::string("cannot be read: ") + std::strerror(err));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return failure(FileReadStatus::Unreadable, std::string("cannot be read: ") + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return failure(FileReadStatus::NotRegular, "is not a regular file");
    const std::string tooLarge = "is larger than " + sizeText(maxBytes);
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes)
        return failure(FileReadStatus::TooLarge, tooLarge);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

    // The file may grow while it is read: never take more than the limit.
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    for (;;) {
        // A full buffer does not prove the end of the file, so room is added until read returns 0.
        if (got == out.size()) {
            if (out.size() > maxBytes) break;
            // One byte past the limit is enough to tell: with a limit of 10 and a file grown from
            // 10 to 12 bytes, the buffer becomes 11, fills, and the loop ends.
            out.resize(std::min(maxBytes + 1, out.size() + 4096));
        }
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            out.clear();
            return failure(FileReadStatus::Unreadable, std::string("cannot be read: ") + std::strerror(err));
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    if (got > maxBytes) {
        out.clear();
        return failure(FileReadStatus::TooLarge, tooLarge);
    }
    return {};
}

} // namespace tr
