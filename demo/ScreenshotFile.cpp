#include "demo/ScreenshotFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

std::string Folder() {
    // The per-user runtime folder is private to the user; the temporary folder is shared
    // but sticky, so files there are safe from other users once made.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
        struct stat st {};
        if (::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)) return runtime;
    }
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    return ec ? std::string("/tmp") : temp.string();
}

} // namespace

std::optional<ScreenshotFile> ScreenshotFile::Create(std::string* error) {
    std::string path = Folder() + "/pelmora-demo-XXXXXX.png";
    // mkstemps: a new name each try, O_CREAT | O_EXCL, so never an existing file or link.
    const int fd = ::mkstemps(path.data(), 4);
    if (fd < 0) {
        if (error)
            *error = "cannot make a screenshot file in " + Folder() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    ::fstat(fd, &st);
    ::close(fd);
    return ScreenshotFile(std::move(path), st.st_dev, st.st_ino);
}

bool ScreenshotFile::IsStillOurs() const {
    struct stat st {};
    return ::lstat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == device_ &&
           st.st_ino == inode_ && st.st_uid == ::geteuid();
}

void ScreenshotFile::Remove() const {
    if (IsStillOurs())
        ::unlink(path_.c_str());
}
