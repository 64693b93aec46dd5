/*
 * Makes a uniquely named PNG file in a folder checked through an open descriptor, and keeps both
 * descriptors so later steps work on that same folder and file. Create goes through the candidate
 * folders, checks them with OthersMayChange and hands the two descriptors to the private
 * constructor, which records the file's device and inode. Write sends cairo's output through the
 * file descriptor. IsStillOurs compares the name's current device and inode with the recorded
 * pair, and both Write and Remove rely on it.
 */
#include "demo/ScreenshotFile.h"

#include "platform/base/QuotedText.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Why another user could replace or take away a file in the folder open as `fd`, or
// empty when nobody can but the user and the superuser.
std::string OthersMayChange(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::strerror(errno);
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return "it belongs to another user (uid " + std::to_string(st.st_uid) + ")";
    // Write permission for group or others counts only without the sticky bit: mode 1777 passes,
    // 0775 is refused.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX)) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        return std::string("other users may write to it and it is not sticky (mode ") + mode + ")";
    }
    return "";
}

// Each random byte picks one of 62 letters by remainder, so byte 200 gives 200 - 186 = 14, the
// letter E. If getrandom falls short, the process id and a counter make the bytes instead;
// uniqueness still comes from O_EXCL in Create.
std::string RandomName() {
    static const char letters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    unsigned char random[6] = {};
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        static unsigned counter = 0;
        const auto seed = static_cast<unsigned long long>(::getpid()) * 1000003u + ++counter;
        for (std::size_t i = 0; i < sizeof random; ++i)
            random[i] = static_cast<unsigned char>(seed >> (8 * i));
    }
    std::string name = "pelmora-demo-";
    for (const unsigned char r : random)
        name += letters[r % (sizeof letters - 1)];
    return name + ".png";
}

// Cairo may pass a block that write takes only in part, so the loop advances by what was accepted:
// 4096 of 10000 bytes leaves 5904. An interrupted call is repeated, while zero counts as an error
// so the loop cannot spin.
cairo_status_t WriteToDescriptor(void* closure, const unsigned char* data, unsigned int length) {
    const int fd = *static_cast<const int*>(closure);
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return CAIRO_STATUS_WRITE_ERROR;
        data += n;
        length -= static_cast<unsigned int>(n);
    }
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::optional<ScreenshotFile> ScreenshotFile::Create(std::string* error, std::vector<std::string>* passedOver) {
    std::vector<std::string> candidates;
    // Unset, empty and relative values are skipped.
    for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"})
        if (const char* dir = std::getenv(variable); dir && dir[0] == '/')
            candidates.emplace_back(dir);
    candidates.emplace_back("/tmp");

    std::string lastProblem = "no folder to make it in";
    std::string tried;
    for (const std::string& dir : candidates) {
        // The checks and the file are made on the folder as opened, whatever its name
        // leads to meanwhile.
        const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            continue; // not there: nothing to warn about
        if (const std::string problem = OthersMayChange(folder); !problem.empty()) {
            ::close(folder);
            if (passedOver)
                passedOver->push_back("not making the screenshot in " + QuotedText::Of(dir) + ": " + problem);
            continue;
        }
        // Only a name already in use is worth another draw; other errors would recur, so they end
        // the attempts in this folder.
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = RandomName();
            const int file = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (file >= 0)
                return ScreenshotFile(folder, file, name, dir + (dir.back() == '/' ? "" : "/") + name);
            if (errno != EEXIST)
                break;
        }
        // Saved before close, which may overwrite errno.
        lastProblem = std::strerror(errno);
        tried = dir;
        ::close(folder);
    }
    if (error)
        *error = tried.empty() ? "cannot make a screenshot file: " + lastProblem
                               : "cannot make a screenshot file in " + QuotedText::Of(tried) + ": " + lastProblem;
    return std::nullopt;
}

ScreenshotFile::ScreenshotFile(int folder, int file, std::string name, std::string path)
    : folder_(folder), file_(file), name_(std::move(name)), path_(std::move(path)) {
    struct stat st {};
    if (::fstat(file_, &st) == 0) {
        device_ = st.st_dev;
        inode_ = st.st_ino;
    }
}

ScreenshotFile::ScreenshotFile(ScreenshotFile&& other) noexcept
    : folder_(other.folder_), file_(other.file_), name_(std::move(other.name_)), path_(std::move(other.path_)),
      device_(other.device_), inode_(other.inode_) {
    // The source must give up its descriptors, or its destructor would close them under the new
    // owner.
    other.folder_ = -1;
    other.file_ = -1;
}

// Swapping leaves the old descriptors in the other object, whose destructor closes them.
ScreenshotFile& ScreenshotFile::operator=(ScreenshotFile&& other) noexcept {
    std::swap(folder_, other.folder_);
    std::swap(file_, other.file_);
    std::swap(name_, other.name_);
    std::swap(path_, other.path_);
    std::swap(device_, other.device_);
    std::swap(inode_, other.inode_);
    return *this;
}

ScreenshotFile::~ScreenshotFile() {
    if (file_ >= 0)
        ::close(file_);
    if (folder_ >= 0)
        ::close(folder_);
}

bool ScreenshotFile::Write(cairo_surface_t* picture) const {
    // Rewinding and truncating make a repeated Write start clean; otherwise a shorter picture
    // would keep the tail of a longer one.
    if (!picture || file_ < 0 || ::lseek(file_, 0, SEEK_SET) != 0 || ::ftruncate(file_, 0) != 0)
        return false;
    int fd = file_;
    return cairo_surface_write_to_png_stream(picture, WriteToDescriptor, &fd) == CAIRO_STATUS_SUCCESS &&
           IsStillOurs();
}

bool ScreenshotFile::IsStillOurs() const {
    struct stat st {};
    // The link itself is examined, not its target, so a link at the name fails the regular-file
    // test.
    return folder_ >= 0 && ::fstatat(folder_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
           st.st_dev == device_ && st.st_ino == inode_;
}

void ScreenshotFile::Remove() const {
    if (IsStillOurs())
        ::unlinkat(folder_, name_.c_str(), 0);
}
