#include "platform/app/ProfileStore.h"

#include "platform/app/IniDocument.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Larger files are not profiles written by this program; they are left alone.
constexpr off_t kMaxFileBytes = 16 * 1024 * 1024;

struct Faults {
    std::mutex mutex;
    bool armed = false;
    ProfileStore::SaveStep step{};
    int err = 0;
};

Faults& TheFaults() {
    static Faults f;
    return f;
}

// True (with errno set) when a failure was injected for this step.
bool Injected(ProfileStore::SaveStep step) {
    Faults& f = TheFaults();
    std::lock_guard lock(f.mutex);
    if (!f.armed || f.step != step) return false;
    f.armed = false;
    errno = f.err;
    return true;
}

class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    int release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

std::string SafeName(std::string_view name) {
    std::string s(name);
    for (char& c : s)
        if (c == '/' || c == '\0') c = '_';
    if (s.empty() || s == "." || s == "..") s.assign(1, '_');
    return s;
}

std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Creates the missing folders of `dir`, each 0700.
bool MakeFolders(const std::string& dir) {
    if (Injected(ProfileStore::SaveStep::CreateFolder)) return false;
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (errno != ENOENT) return false;
    const std::string parent = ParentOf(dir);
    if (parent != dir && !MakeFolders(parent)) return false;
    return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    if (Injected(ProfileStore::SaveStep::Write)) {
        // As a full disk would: part of the text is written, then the write fails.
        const int err = errno;
        if (left > 1) (void)!::write(fd, p, left / 2);
        errno = err;
        return false;
    }
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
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
    if (const char* over = std::getenv(kPathVariable); over && *over) return std::string(over);
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
        config = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') {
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
    const std::string app = SafeName(appName);
    const std::string folder = registryKey.empty() ? app : SafeName(registryKey);
    return std::string(configHome) + "/" + folder + "/" + app + ".ini";
}

ProfileStore::ReadResult ProfileStore::ReadText(std::string* text) const {
    text->clear();
    if (m_path.empty()) return ReadResult::Unreadable;
    Fd fd(::open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes)
        return ReadResult::Unreadable;
    char buf[8192];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return ReadResult::Unreadable;
        }
        if (n == 0) break;
        text->append(buf, static_cast<std::size_t>(n));
        if (text->size() > static_cast<std::size_t>(kMaxFileBytes)) return ReadResult::Unreadable;
    }
    return ReadResult::Ok;
}

std::optional<std::string> ProfileStore::SaveTarget() const {
    // Through a symbolic link to the file it names, so the link survives the save.
    struct stat st {};
    if (::lstat(m_path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return m_path;
    char* real = ::realpath(m_path.c_str(), nullptr);
    if (!real) return std::nullopt;
    std::string target = real;
    std::free(real);
    return target;
}

bool ProfileStore::SaveText(const std::string& target, int dirFd, const std::string& text) const {
    const std::string dir = ParentOf(target);
    std::string temp = dir + "/." + BaseOf(target) + ".XXXXXX";
    if (Injected(SaveStep::CreateTemp)) return false;
    Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0) return false;
    bool ok = ::fchmod(fd.get(), 0600) == 0 && WriteAll(fd.get(), text);
    ok = ok && !Injected(SaveStep::Sync) && ::fsync(fd.get()) == 0;
    const int raw = fd.release();
    ok = (::close(raw) == 0) && ok && !Injected(SaveStep::Close);
    ok = ok && !Injected(SaveStep::Rename) && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        const int err = errno;
        ::unlink(temp.c_str());
        errno = err;
        return false;
    }
    // The rename is only durable once the folder itself is on disk.
    if (Injected(SaveStep::SyncFolder)) return false;
    return ::fsync(dirFd) == 0;
}

template <class Change>
bool ProfileStore::Modify(Change change) {
    const auto target = SaveTarget();
    if (!target) return false;  // a link to nothing: not followed into creating files
    const std::string dir = ParentOf(*target);
    if (!MakeFolders(dir)) return false;
    Fd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.get() < 0) return false;
    // Two programs saving at once would otherwise each rewrite the file from what they
    // read and lose the other's entry; the lock on the folder makes the read-change-
    // write step one at a time. Best effort: where locks are not supported it is skipped.
    while (::flock(dirFd.get(), LOCK_EX) != 0 && errno == EINTR) {
    }
    std::string text;
    if (ReadText(&text) == ReadResult::Unreadable) return false;
    IniDocument doc = IniDocument::Parse(text);
    const std::optional<bool> changed = change(doc);
    if (!changed) return false;
    return !*changed || SaveText(*target, dirFd.get(), doc.Text());
}

std::optional<std::string> ProfileStore::GetRaw(std::string_view section,
                                                std::string_view entry) const {
    std::string text;
    if (ReadText(&text) != ReadResult::Ok) return std::nullopt;
    return IniDocument::Parse(text).Get(section, entry);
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

std::optional<int> ProfileStore::GetInt(std::string_view section, std::string_view entry) const {
    auto s = GetString(section, entry);
    if (!s) return std::nullopt;
    std::string_view v = *s;
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (v.empty() || ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
    return value;
}

bool ProfileStore::WriteString(std::string_view section, std::string_view entry,
                               std::string_view value) {
    const std::string escaped = EscapeString(value);
    return Modify([&](IniDocument& doc) -> std::optional<bool> {
        if (!doc.Set(section, entry, escaped)) return std::nullopt;
        return true;
    });
}

bool ProfileStore::WriteBinary(std::string_view section, std::string_view entry,
                               const std::uint8_t* data, std::size_t bytes) {
    if (!data && bytes) return false;
    const std::string hex = EncodeHex(data, bytes);
    return Modify([&](IniDocument& doc) -> std::optional<bool> {
        if (!doc.Set(section, entry, hex)) return std::nullopt;
        return true;
    });
}

bool ProfileStore::WriteInt(std::string_view section, std::string_view entry, int value) {
    return WriteString(section, entry, std::to_string(value));
}

bool ProfileStore::DeleteEntry(std::string_view section, std::string_view entry) {
    // Deleting from a profile that does not exist succeeds without creating anything.
    std::string text;
    const ReadResult r = ReadText(&text);
    if (r != ReadResult::Ok) return r == ReadResult::Missing;
    return Modify([&](IniDocument& doc) -> std::optional<bool> { return doc.Remove(section, entry); });
}

bool ProfileStore::DeleteSection(std::string_view section) {
    std::string text;
    const ReadResult r = ReadText(&text);
    if (r != ReadResult::Ok) return r == ReadResult::Missing;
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

std::string ProfileStore::EscapeString(std::string_view value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (u < 0x20 && c != '\t') {
            out += "\\x";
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
            out += static_cast<char>(hexValue(text[i + 2]) * 16 + hexValue(text[i + 3]));
            i += 3;
        } else {
            out += c;  // a backslash a person typed, e.g. in a Windows-style path
        }
    }
    return out;
}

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
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return out;
}
