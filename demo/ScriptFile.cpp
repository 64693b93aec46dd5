/*
 * Reads a whole script into memory, refusing whatever is not a regular file or exceeds the limit.
 * The path is opened once, and the checks and the reading all use that descriptor, so they concern
 * the same file even if the path is replaced meanwhile.
 */
#include "demo/ScriptFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<std::string> ScriptFile::Read(const std::string& path, std::string* error) {
    const auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error)
            *error = "cannot read the script '" + path + "': " + why;
        return std::nullopt;
    };
    // Not blocking in open: a pipe with no writer must not hang the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return fail(std::strerror(errno));
    // Closes the descriptor on every return below, refusals included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail(std::strerror(errno));
    if (S_ISDIR(st.st_mode))
        return fail("it is a folder");
    if (!S_ISREG(st.st_mode))
        return fail("it is not a regular file");
    const std::string limit = "it is larger than " + std::to_string(kMaxBytes / 1024) + " KB";
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxBytes)
        return fail(limit);
    // One byte more than allowed: filling it shows that the file is too large, while one of
    // exactly kMaxBytes still passes.
    std::string text(kMaxBytes + 1, '\0');
    std::size_t have = 0;
    while (have < text.size()) {
        const ssize_t n = ::read(fd, text.data() + have, text.size() - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(std::strerror(errno));
        if (n == 0)
            break;
        have += static_cast<std::size_t>(n);
    }
    if (have > kMaxBytes)
        return fail(limit); // it grew while being read
    text.resize(have);
    return text;
}
