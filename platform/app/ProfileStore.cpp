#include "platform/app/ProfileStore.h"

#include "platform/app/IniDocument.h"
#include "platform/base/QuotedText.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <pwd.h>
#include <set>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Holds a single pending failure; arming another replaces it.
struct Faults {
    std::mutex mutex;
    bool armed = false;
    ProfileStore::SaveStep step{};
    int err = 0;
};

// The static is built on first use, so this also works when called while other files' static
// objects are being constructed. The two accessors below rely on the same rule.
Faults& TheFaults() {
    static Faults f;
    return f;
}

// True (with errno set) when a failure was injected for this step.
bool Injected(ProfileStore::SaveStep step) {
    Faults& f = TheFaults();
    std::lock_guard lock(f.mutex);
    if (!f.armed || f.step != step) return false;
    // Disarmed on the first hit, so a later save runs normally.
    f.armed = false;
    errno = f.err;
    return true;
}

// The profiles' texts while they are kept in memory, by path.
struct MemoryFiles {
    std::mutex mutex;
    bool on = false;
    std::map<std::string, std::string, std::less<>> texts;
};

MemoryFiles& TheMemoryFiles() {
    static MemoryFiles m;
    return m;
}

struct Reports {
    std::mutex mutex;
    std::set<std::string> said;
};

Reports& TheReports() {
    static Reports r;
    return r;
}

// Why a save of `path` did not happen, on stderr, each distinct reason once: the
// program goes on, and a user who looks sees what to fix.
bool Refuse(const std::string& path, const std::string& why) {
    const std::string line = std::string(program_invocation_short_name) +
                             ": the settings are not saved in " + QuotedText::Of(path) + ": " + why + "\n";
    Reports& r = TheReports();
    std::lock_guard lock(r.mutex);
    if (r.said.insert(line).second) std::fputs(line.c_str(), stderr);
    return false;
}

// Owns one file descriptor and closes it on destruction; -1 means it holds none. It cannot be
// copied, since two owners would close the same number twice.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    void reset(int fd) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
    }
    // The caller takes over closing; the destructor then finds -1 and does nothing.
    int release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// Makes a name usable as a single path component, so it cannot lead into another folder: "a/b"
// becomes "a_b", and an empty name, "." or ".." becomes "_".
std::string SafeName(std::string_view name) {
    std::string s(name);
    for (char& c : s)
        if (c == '/' || c == '\0') c = '_';
    if (s.empty() || s == "." || s == "..") s.assign(1, '_');
    return s;
}

// "/a/b" gives "/a", "/a" gives "/", and a bare "a" gives ".". Both "/" and "." are their own
// parent, which is what ends the recursion in MakeFolders.
std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string Octal(mode_t mode) {
    char buf[8];
    // The mask leaves at most four octal digits, so the text fits the buffer.
    std::snprintf(buf, sizeof buf, "%04o", static_cast<unsigned>(mode & 07777));
    return buf;
}

// The user and the superuser: the only owners a save trusts with a step of its path.
bool Trusted(uid_t owner) { return owner == ::geteuid() || owner == 0; }

std::string Join(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

// A folder on the way to the file, open without following a link; `path` is only its
// name in messages.
struct Folder {
    std::shared_ptr<Fd> fd;
    std::string path;
    struct stat st {};
};

// Where a save writes: the folder (open for reading, to be synced and listed) and the
// name of the file in it.
struct SaveSpot {
    Fd folder{};
    std::string folderPath;
    std::string name;
};

// Finds where a save of `path` writes, one name at a time as the system would, and
// checks every step the way ssh checks the path to its files: each folder from the
// root down and each symbolic link on the way belongs to the user or the superuser,
// and no folder can be written by anyone else unless it is sticky (where nobody may
// take away or replace an entry of someone else). The folder holding the file and the
// file itself must be the user's own. A link is followed by reading it here, never by
// the system, so what was checked is what is used. Missing folders of `path` itself
// are made (0700, synced into their parent); nothing is made where a link leads.
bool FindSaveSpot(const std::string& path, SaveSpot* spot, std::string* why) {
    const auto fail = [&](const std::string& what) {
        *why = what + ": " + std::strerror(errno);
        return false;
    };
    struct Name {
        std::string text;
        bool fromLink;  // a link's target named it
    };
    std::deque<Name> todo;
    const auto push = [&todo](const std::string& p, bool fromLink) {
        std::vector<Name> names;
        for (std::size_t at = 0; at <= p.size();) {
            std::size_t slash = p.find('/', at);
            if (slash == std::string::npos) slash = p.size();
            if (slash > at) names.push_back(Name{p.substr(at, slash - at), fromLink});
            at = slash + 1;
        }
        todo.insert(todo.begin(), names.begin(), names.end());
    };
    std::string start = "/";
    if (path.empty() || path[0] != '/') {
        char* cwd = ::getcwd(nullptr, 0);
        if (!cwd) return fail("the current folder");
        start = cwd;
        std::free(cwd);
    }
    push(path, false);
    push(start, false);

    std::vector<Folder> chain;
    const auto enter = [&](int fd, const std::string& where) {
        if (fd < 0) return fail(QuotedText::Of(where));
        Folder f{std::make_shared<Fd>(fd), where, {}};
        if (::fstat(fd, &f.st) != 0) return fail(QuotedText::Of(where));
        if (!Trusted(f.st.st_uid)) {
            *why = "the folder " + QuotedText::Of(where) + " belongs to another user (uid " +
                   std::to_string(f.st.st_uid) + ")";
            return false;
        }
        if ((f.st.st_mode & (S_IWGRP | S_IWOTH)) && !(f.st.st_mode & S_ISVTX)) {
            *why = "other users may write to the folder " + QuotedText::Of(where) + " (mode " +
                   Octal(f.st.st_mode) + ")";
            return false;
        }
        chain.push_back(std::move(f));
        return true;
    };
    if (!enter(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC), "/")) return false;

    int links = 0;
    std::string file;
    while (!todo.empty()) {
        const Name step = todo.front();
        todo.pop_front();
        if (step.text == ".") continue;
        if (step.text == "..") {
            if (chain.size() > 1) chain.pop_back();
            continue;
        }
        const bool last = todo.empty();
        const Folder& here = chain.back();
        const std::string where = Join(here.path, step.text);
        struct stat st {};
        bool made = false;
        if (::fstatat(here.fd->get(), step.text.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) return fail(QuotedText::Of(where));
            if (step.fromLink) {
                *why = "it leads through a symbolic link to " + QuotedText::Of(where) + ", which does not exist";
                return false;
            }
            if (last) {
                file = step.text;  // the save makes it
                break;
            }
            if (::mkdirat(here.fd->get(), step.text.c_str(), 0700) != 0 && errno != EEXIST)
                return fail(QuotedText::Of(where));
            if (::fstatat(here.fd->get(), step.text.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                return fail(QuotedText::Of(where));
            made = true;
        }
        if (!Trusted(st.st_uid)) {
            const char* what = S_ISLNK(st.st_mode) ? "the symbolic link " : S_ISDIR(st.st_mode) ? "the folder " : "the file ";
            *why = what + QuotedText::Of(where) + " belongs to another user (uid " + std::to_string(st.st_uid) + ")";
            return false;
        }
        if (S_ISLNK(st.st_mode)) {
            if (++links > 40) {
                errno = ELOOP;
                return fail(QuotedText::Of(path));
            }
            std::string target(static_cast<std::size_t>(st.st_size) + 1, '\0');
            const ssize_t n = ::readlinkat(here.fd->get(), step.text.c_str(), target.data(), target.size());
            if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) {
                if (n >= 0) errno = ENOENT;  // empty, or changed while read
                return fail(QuotedText::Of(where));
            }
            target.resize(static_cast<std::size_t>(n));
            if (target[0] == '/') chain.resize(1);
            push(target, true);
            continue;
        }
        if (last) {
            if (!S_ISREG(st.st_mode)) {
                *why = QuotedText::Of(where) + " is not a file";
                return false;
            }
            if (st.st_uid != ::geteuid()) {
                *why = "the file " + QuotedText::Of(where) + " belongs to another user (uid " +
                       std::to_string(st.st_uid) + ")";
                return false;
            }
            file = step.text;
            break;
        }
        if (!S_ISDIR(st.st_mode)) {
            errno = ENOTDIR;
            return fail(QuotedText::Of(where));
        }
        if (!enter(::openat(here.fd->get(), step.text.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC), where))
            return false;
        // A folder made here survives a crash as the file in it will.
        if (made) {
            Fd parent(::openat(chain[chain.size() - 2].fd->get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (parent.get() < 0 || ::fsync(parent.get()) != 0)
                return fail(QuotedText::Of(chain[chain.size() - 2].path));
        }
    }
    const Folder& home = chain.back();
    if (file.empty()) {
        *why = QuotedText::Of(home.path) + " is a folder, not a file";
        return false;
    }
    // Where the file is replaced, only the user may add or rename a name.
    if (home.st.st_uid != ::geteuid()) {
        *why = "the folder " + QuotedText::Of(home.path) + " belongs to another user (uid " +
               std::to_string(home.st.st_uid) + ")";
        return false;
    }
    if (home.st.st_mode & (S_IWGRP | S_IWOTH)) {
        *why = "other users may write to the folder " + QuotedText::Of(home.path) + " (mode " +
               Octal(home.st.st_mode) + ")";
        return false;
    }
    spot->folder.reset(::openat(home.fd->get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (spot->folder.get() < 0) return fail(QuotedText::Of(home.path));
    spot->folderPath = home.path;
    spot->name = file;
    return true;
}

// Unsupported lets the save go on without a lock, while Busy makes it fail.
enum class Lock { Taken, Unsupported, Busy };

// Saves of the same file take turns on a lock file of the user's own next to it
// (".<name>.lock", 0600, kept): nobody else can open it, so nobody else can hold it.
// Another program's save takes milliseconds; a lock held for longer is someone holding
// every save hostage, so the wait ends and this save fails.
Lock LockFileOf(int dirFd, const std::string& name, Fd* held) {
    const std::string lockName = "." + name + ".lock";
    held->reset(::openat(dirFd, lockName.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    struct stat st {};
    if (held->get() < 0 || ::fstat(held->get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return Lock::Unsupported;
    if ((st.st_mode & 077) && ::fchmod(held->get(), 0600) != 0) return Lock::Unsupported;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ProfileStore::kLockWaitMilliseconds);
    for (;;) {
        if (::flock(held->get(), LOCK_EX | LOCK_NB) == 0) return Lock::Taken;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return Lock::Unsupported;
        if (Clock::now() >= deadline) return Lock::Busy;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}


// The temporary files of a save of `name`: ".<name>." and six letters or digits.
constexpr std::size_t kTempSuffix = 6;

// For "app.ini" the name ".app.ini.a1B2c3" matches: 7 + 2 + 6 = 15 characters. The length is
// compared first, which keeps the indexing after it in range.
bool IsTempOf(std::string_view candidate, const std::string& name) {
    if (candidate.size() != name.size() + 2 + kTempSuffix || candidate[0] != '.' ||
        candidate.substr(1, name.size()) != name || candidate[name.size() + 1] != '.')
        return false;
    for (char c : candidate.substr(name.size() + 2))
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

// Makes one candidate name. It need not be unique, because SaveText creates the file exclusively
// and tries again on a clash.
std::string TempNameOf(const std::string& name) {
    static const char letters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    unsigned char random[kTempSuffix] = {};
    // GRND_NONBLOCK makes the call fail instead of waiting when the system has no random numbers
    // ready yet; the name is then mixed from process id, counter and clock.
    if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
        static unsigned counter = 0;
        const auto seed = static_cast<unsigned long long>(::getpid()) * 1000003u + ++counter +
                          static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
        for (std::size_t i = 0; i < kTempSuffix; ++i) random[i] = static_cast<unsigned char>(seed >> (8 * i));
    }
    std::string temp = "." + name + ".";
    // The array's size counts the terminating zero, hence the - 1: the index runs over the 62
    // letters and digits.
    for (unsigned char r : random) temp += letters[r % (sizeof letters - 1)];
    return temp;
}

// Saves killed between creating their temporary file and the rename leave it behind;
// under the lock no other save has one open, so every such file of ours is left over.
void RemoveLeftovers(int dirFd, const std::string& name) {
    // closedir closes the descriptor it was given, so it gets a copy. The copy shares the same
    // open folder, and closing it leaves the caller's lock in place.
    const int copy = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return;
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return;
    }
    const uid_t me = ::geteuid();
    while (const dirent* e = ::readdir(dir)) {
        if (!IsTempOf(e->d_name, name)) continue;
        struct stat st {};
        // A matching name is not enough: only a regular file of this user is deleted, and a link
        // is examined itself, not followed.
        if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == me)
            ::unlinkat(dirFd, e->d_name, 0);
    }
    ::closedir(dir);
}

// Loops because write may take only part of the text. On false, errno tells why.
bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    if (Injected(ProfileStore::SaveStep::Write)) {
        // As a full disk would: part of the text is written, then the write fails.
        const int err = errno;
        if (left > 1) (void)!::write(fd, p, left / 2);
        // The partial write may have changed errno, so the injected code is put back for the
        // message.
        errno = err;
        return false;
    }
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A signal arrived before anything was written; the same bytes are tried again.
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

ProfileStore::ProfileStore(std::string path) : m_path(std::move(path)) {}

std::optional<std::string> ProfileStore::DefaultPath(std::string_view registryKey,
                                                     std::string_view appName) {
    // A non-empty override is used as the complete file path; key and application name then play
    // no part.
    if (const char* over = std::getenv(kPathVariable); over && *over) return std::string(over);
    std::string config;
    // Relative folders are passed over here and for the home folder, since they would make the
    // profile depend on the current directory.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
        config = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') {
            // Without a usable HOME the user database supplies the home folder. Its record is
            // library-owned storage, so the path is copied into config below.
            const passwd* pw = ::getpwuid(::getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        if (!home || home[0] != '/') return std::nullopt;
        config = std::string(home) + "/.config";
    }
    return PathIn(config, registryKey, appName);
}

std::string ProfileStore::PathIn(std::string_view configHome, std::string_view registryKey,
                                 std::string_view appName) {
    // With folder "/c", key "K" and name "app" the result is "/c/K/app.ini"; with an empty key it
    // is "/c/app/app.ini".
    const std::string app = SafeName(appName);
    const std::string folder = registryKey.empty() ? app : SafeName(registryKey);
    return std::string(configHome) + "/" + folder + "/" + app + ".ini";
}

// Reads an open file whole. The text is left empty for a result other than Ok, and errno is set
// for Unreadable, so callers can report it.
ProfileStore::ReadResult ProfileStore::ReadOpen(int fd, std::string* text) {
    text->clear();
    struct stat st {};
    if (::fstat(fd, &st) != 0) return ReadResult::Unreadable;
    // Folders, pipes and devices are turned away before their size is looked at, since it says
    // nothing about what a read would return.
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return ReadResult::Unreadable;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxFileBytes) return ReadResult::TooLarge;
    // One allocation of the file's size (and one byte to see it grow while read).
    text->resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t have = 0;
    for (;;) {
        // A 100-byte file gets a 101-byte buffer: the first read fills 100, the next returns 0 and
        // the loop ends. Only a file that grew meanwhile fills the buffer; it then becomes 2 * 101
        // + 4096 = 4298 bytes. The cap of one byte over the limit lets the check below notice a
        // file that outgrows it.
        if (have == text->size()) {
            if (have > ProfileStore::kMaxFileBytes) {
                text->clear();
                return ReadResult::TooLarge;
            }
            text->resize(std::min(2 * have + 4096, ProfileStore::kMaxFileBytes + 1));
        }
        const ssize_t n = ::read(fd, text->data() + have, text->size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            text->clear();
            return ReadResult::Unreadable;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    text->resize(have);
    return ReadResult::Ok;
}

ProfileStore::ReadResult ProfileStore::ReadText(std::string* text) const {
    text->clear();
    if (m_path.empty()) return ReadResult::Unreadable;
    if (MemoryFiles& memory = TheMemoryFiles(); memory.on) {
        std::lock_guard lock(memory.mutex);
        const auto it = memory.texts.find(m_path);
        if (it == memory.texts.end()) return ReadResult::Missing;
        *text = it->second;
        return ReadResult::Ok;
    }
    // Reading may go through any link: what is read is only ever a proposal to check.
    Fd fd(::open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    // O_NONBLOCK in the open above keeps a named pipe at this path from stalling the program;
    // ReadOpen then rejects it as not a regular file.
    if (fd.get() < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
    return ReadOpen(fd.get(), text);
}

// Used while saving: the name is looked up inside the folder already opened and checked, and a
// link in its place is refused, so the text read comes from the folder that will be written.
ProfileStore::ReadResult ProfileStore::ReadAt(int dirFd, const std::string& name, std::string* text) {
    text->clear();
    Fd fd(::openat(dirFd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    if (fd.get() < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
    return ReadOpen(fd.get(), text);
}

// Writes a complete temporary file next to the old one and renames it over it, so a reader sees
// the old text or the new, not a mixture. dirFd must be the checked folder. On false, errno holds
// the cause for the caller's message.
bool ProfileStore::SaveText(int dirFd, const std::string& name, const std::string& text) {
    if (Injected(SaveStep::CreateTemp)) return false;
    // A fresh name each try, created exclusively and never through a link.
    std::string temp;
    Fd fd;
    for (int attempt = 0; attempt < 100 && fd.get() < 0; ++attempt) {
        temp = TempNameOf(name);
        fd.reset(::openat(dirFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        // Only a name clash is worth another try; a full disk or missing permission would fail
        // again.
        if (fd.get() < 0 && errno != EEXIST) return false;
    }
    if (fd.get() < 0) return false;
    // The mode given at creation can be narrowed by the umask; fchmod sets exactly 0600.
    bool ok = ::fchmod(fd.get(), 0600) == 0 && WriteAll(fd.get(), text);
    // The content must reach the disk before the rename, or a crash could leave the final name on
    // an incomplete file.
    ok = ok && !Injected(SaveStep::Sync) && ::fsync(fd.get()) == 0;
    // Released first, so that the destructor does not close the same number a second time.
    const int raw = fd.release();
    // close stands first in the expression so that it runs even after an earlier step failed. Its
    // result counts, because some file systems report a write error only here.
    ok = (::close(raw) == 0) && ok && !Injected(SaveStep::Close);
    ok = ok && !Injected(SaveStep::Rename) && ::renameat(dirFd, temp.c_str(), dirFd, name.c_str()) == 0;
    if (!ok) {
        // Removing the temporary file may change errno, so the original cause is kept across it.
        const int err = errno;
        ::unlinkat(dirFd, temp.c_str(), 0);
        errno = err;
        return false;
    }
    // The rename is only durable once the folder itself is on disk.
    if (Injected(SaveStep::SyncFolder)) return false;
    // A failure here comes after the rename: the new text is already in place, but false is
    // returned because it may not survive a crash.
    return ::fsync(dirFd) == 0;
}

template <class Change>
bool ProfileStore::Modify(Change change) {
    if (m_path.empty()) return false;  // no home folder to keep a profile in
    if (MemoryFiles& memory = TheMemoryFiles(); memory.on) {
        std::lock_guard lock(memory.mutex);
        std::string& stored = memory.texts[m_path];
        IniDocument doc = IniDocument::Parse(std::move(stored));
        const std::optional<bool> changed = change(doc);
        stored = doc.Text();
        return changed.has_value();
    }
    const auto failed = [this](const std::string& what) {
        return Refuse(m_path, what + std::strerror(errno));
    };
    if (Injected(SaveStep::CreateFolder)) return failed(QuotedText::Of(ParentOf(m_path)) + ": ");
    SaveSpot spot;
    std::string why;
    if (!FindSaveSpot(m_path, &spot, &why)) return Refuse(m_path, why);
    const int dirFd = spot.folder.get();

    // Two programs saving at once would otherwise each rewrite the file from what they
    // read and lose the other's entry; the lock makes the read-change-write step one at
    // a time. Where locks are not supported it is skipped.
    Fd lockFd;
    const Lock lock = LockFileOf(dirFd, spot.name, &lockFd);
    if (lock == Lock::Busy)
        return Refuse(m_path, "another program kept the profile in " + QuotedText::Of(spot.folderPath) +
                                  " locked for " + std::to_string(kLockWaitMilliseconds / 1000) + " seconds");
    std::string text;
    switch (ReadAt(dirFd, spot.name, &text)) {
    case ReadResult::Ok:
    case ReadResult::Missing: break;
    case ReadResult::TooLarge:
        return Refuse(m_path, "the file is larger than " + std::to_string(kMaxFileBytes >> 20) +
                                  " MB, so it is not a profile of this program; it is left as it is");
    case ReadResult::Unreadable: return failed("");
    }
    if (lock == Lock::Taken) RemoveLeftovers(dirFd, spot.name);
    IniDocument doc = IniDocument::Parse(std::move(text));
    const std::optional<bool> changed = change(doc);
    if (!changed) return false;
    if (!*changed) return true;
    const std::string& next = doc.Text();
    // A file past the limit would never be loaded again, nor saved into.
    if (next.size() > kMaxFileBytes)
        return Refuse(m_path, "the file would grow past " + std::to_string(kMaxFileBytes >> 20) +
                                  " MB; it is left as it is");
    return SaveText(dirFd, spot.name, next) || failed("");
}

// Nothing is cached, so changes by other programs show up at the next call. An unreadable or
// oversized file looks the same to the caller as a missing entry.
std::optional<std::string> ProfileStore::GetRaw(std::string_view section,
                                                std::string_view entry) const {
    std::string text;
    if (ReadText(&text) != ReadResult::Ok) return std::nullopt;
    return IniDocument::Parse(std::move(text)).Get(section, entry);
}

std::optional<std::string> ProfileStore::GetString(std::string_view section,
                                                   std::string_view entry) const {
    auto raw = GetRaw(section, entry);
    if (!raw) return std::nullopt;
    return UnescapeString(*raw);
}

std::optional<std::vector<std::uint8_t>> ProfileStore::GetBinary(std::string_view section,
                                                                 std::string_view entry) const {
    auto raw = GetRaw(section, entry);
    if (!raw) return std::nullopt;
    return DecodeHex(*raw);
}

// Accepts blanks around the number and one leading plus, so " +42 " gives 42.
std::optional<int> ProfileStore::GetInt(std::string_view section, std::string_view entry) const {
    auto s = GetString(section, entry);
    if (!s) return std::nullopt;
    std::string_view v = *s;
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    // from_chars understands a minus but not a plus, so the plus is taken off here.
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    // The whole text must be a number in int's range: "12px" stops before the end and gives
    // nullopt, as do an empty value and an overflow.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
    return value;
}

bool ProfileStore::WriteString(std::string_view section, std::string_view entry,
                               std::string_view value) {
    // Escaping comes before Set, which refuses values with line breaks: a line feed is stored as a
    // backslash and an n.
    const std::string escaped = EscapeString(value);
    return Modify([&](IniDocument& doc) -> std::optional<bool> {
        if (!doc.Set(section, entry, escaped)) return std::nullopt;
        return true;
    });
}

bool ProfileStore::WriteBinary(std::string_view section, std::string_view entry,
                               const std::uint8_t* data, std::size_t bytes) {
    // Null data is accepted with a count of 0; that stores an empty value, which GetBinary returns
    // as an empty vector.
    if (!data && bytes) return false;
    const std::string hex = EncodeHex(data, bytes);
    return Modify([&](IniDocument& doc) -> std::optional<bool> {
        if (!doc.Set(section, entry, hex)) return std::nullopt;
        return true;
    });
}

bool ProfileStore::WriteInt(std::string_view section, std::string_view entry, int value) {
    // Digits and a minus sign need no escaping, so GetInt reads the number back through GetString
    // unchanged.
    return WriteString(section, entry, std::to_string(value));
}

bool ProfileStore::DeleteEntry(std::string_view section, std::string_view entry) {
    // Deleting from a profile that does not exist succeeds without creating anything.
    std::string text;
    const ReadResult r = ReadText(&text);
    if (r != ReadResult::Ok) return r == ReadResult::Missing;
    // Remove's plain bool becomes a filled optional, so an absent entry counts as nothing to
    // change and the call succeeds. The text read above only answers whether a profile exists;
    // Modify reads it again for the change.
    return Modify([&](IniDocument& doc) -> std::optional<bool> { return doc.Remove(section, entry); });
}

bool ProfileStore::DeleteSection(std::string_view section) {
    std::string text;
    const ReadResult r = ReadText(&text);
    if (r != ReadResult::Ok) return r == ReadResult::Missing;
    // RemoveSection drops every block with this name, not only the first; a section that is not
    // there counts as success.
    return Modify([&](IniDocument& doc) -> std::optional<bool> { return doc.RemoveSection(section); });
}

void ProfileStore::InjectFault(SaveStep step, int err) {
    Faults& f = TheFaults();
    std::lock_guard lock(f.mutex);
    f.armed = true;
    f.step = step;
    f.err = err;
}

void ProfileStore::ClearFaults() {
    Faults& f = TheFaults();
    std::lock_guard lock(f.mutex);
    f.armed = false;
}

void ProfileStore::KeepInMemory(bool on) {
    MemoryFiles& memory = TheMemoryFiles();
    std::lock_guard lock(memory.mutex);
    memory.on = on;
    // Cleared when switching either way: memory mode starts with no profiles, and what was kept
    // there is dropped, not written to disk.
    memory.texts.clear();
}

void ProfileStore::ClearReports() {
    Reports& r = TheReports();
    std::lock_guard lock(r.mutex);
    r.said.clear();
}

// Turns a value into a single line that UnescapeString can reverse. Tabs and bytes from 0x80 up
// stay as they are, so UTF-8 text remains readable in the file.
std::string ProfileStore::EscapeString(std::string_view value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        // Unsigned, because a signed char from 0x80 up would be negative and pass the test for
        // control characters.
        const auto u = static_cast<unsigned char>(c);
        // The backslash itself is doubled; otherwise a value holding a real backslash and an n
        // would be read back as a line feed.
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (u < 0x20 && c != '\t') {
            out += "\\x";
            // The byte 0x1B splits into 1 and 11 and is written as \x1B.
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::string ProfileStore::UnescapeString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    auto hexValue = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A backslash at the very end has nothing to combine with and is kept; this test also
        // keeps text[i + 1] in range.
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const char n = text[i + 1];
        if (n == '\\' || n == 'n' || n == 'r') {
            out += n == '\\' ? '\\' : n == 'n' ? '\n' : '\r';
            ++i;
        } else if (n == 'x' && i + 3 < text.size() && hexValue(text[i + 2]) >= 0 &&
                   hexValue(text[i + 3]) >= 0) {
            // For \x1B this is 1 * 16 + 11 = 27. The index then moves on by 3 and the loop adds 1,
            // which passes all four characters.
            out += static_cast<char>(hexValue(text[i + 2]) * 16 + hexValue(text[i + 3]));
            i += 3;
        } else {
            // Only the backslash is added here; the character after it is handled in the next
            // round, so "a\dir" comes out unchanged.
            out += c;  // a backslash a person typed, e.g. in a Windows-style path
        }
    }
    return out;
}

// Two capital digits for each byte, high half first: the bytes 10 and 255 become "0AFF".
std::string ProfileStore::EncodeHex(const std::uint8_t* data, std::size_t bytes) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes * 2);
    for (std::size_t i = 0; i < bytes; ++i) {
        out += hex[data[i] >> 4];
        out += hex[data[i] & 15];
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> ProfileStore::DecodeHex(std::string_view text) {
    // Blanks anywhere are allowed, so a value a person spaced out by hand still reads.
    std::string digits;
    digits.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t') digits += c;
    // "0A FF" leaves four digits and gives 10 and 255; "0A F" leaves three and is refused.
    if (digits.size() % 2 != 0) return std::nullopt;
    auto nibble = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::vector<std::uint8_t> out;
    out.reserve(digits.size() / 2);
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int hi = nibble(digits[i]), lo = nibble(digits[i + 1]);
        // One character that is not a hex digit rejects the whole value, so a caller does not get
        // part of the data.
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return out;
}
