/*
 * Runs a private Xvfb server for a test, starts programs on it and reads its screen back as
 * pixels. Start launches the server and learns the display number through a pipe; that name then
 * goes into the environment of the programs that Spawn, Output and Capture start. SpawnWith does
 * the forking, ReadAll collects what a child writes until a deadline, and Wait reaps the child,
 * killing it when it takes too long. Capture hands the output of xwd to DecodeXwd. The object owns
 * the server and the window manager and ends both in its destructor.
 */
#include "support/XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Closes a descriptor on every path out of a function.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { Reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes the descriptor held so far before taking the new one. Called without an argument it
    // closes early, which the callers need for the write end of a pipe.
    void Reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

bool MakePipe(Fd& readEnd, Fd& writeEnd) {
    int fds[2];
    // Close-on-exec keeps both ends out of the programs started later. A child keeps only the
    // copies SpawnWith makes with dup2, which don't carry the flag, so end of file arrives as soon
    // as that child is done.
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    readEnd.Reset(fds[0]);
    writeEnd.Reset(fds[1]);
    return true;
}

std::vector<std::string> EnvironmentWith(const std::string& display) {
    std::vector<std::string> env;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        // WAYLAND_DISPLAY goes as well, since a toolkit that prefers Wayland would otherwise open
        // its window in the user's session and not on this server.
        if (std::strncmp(*e, "DISPLAY=", 8) == 0 || std::strncmp(*e, "WAYLAND_DISPLAY=", 16) == 0)
            continue;
        env.emplace_back(*e);
    }
    env.push_back("DISPLAY=" + display);
    return env;
}

// The pointers lead into the given strings, which must stay alive and unchanged while the result
// is in use. The null at the end is what exec stops at.
std::vector<char*> CArgs(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Starts a child with an optional descriptor for its stdout (the rest of stdout
// and stderr goes to /dev/null so test output stays readable). The child is
// told to end with us: a test that dies before its destructors run must not
// leave X servers behind.
pid_t SpawnWith(std::vector<std::string> argv, std::vector<std::string> env, int stdoutFd,
                int keepFd = -1) {
    if (argv.empty()) return -1;
    // Both arrays are built before the fork, because allocating memory in the child could hang if
    // another thread held the allocator's lock at that moment.
    std::vector<char*> cargv = CArgs(argv);
    std::vector<char*> cenv = CArgs(env);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0) return pid < 0 ? -1 : pid;
    // The child: only calls that are safe between fork and exec from here on.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The parent may have died before prctl took effect, and then its death signal would never
    // come. A changed parent id shows this.
    if (::getppid() != parent) ::_exit(127);  // the parent is already gone
    const int devNull = ::open("/dev/null", O_WRONLY);
    ::dup2(stdoutFd >= 0 ? stdoutFd : devNull, STDOUT_FILENO);
    ::dup2(devNull, STDERR_FILENO);
    // The copy has a number the command line can name in advance: descriptor 6 becomes 106, the
    // same sum Start puts after -displayfd. Being a dup2 copy, it stays open across exec.
    if (keepFd >= 0) ::dup2(keepFd, keepFd + 100);
    ::execvpe(cargv[0], cargv.data(), cenv.data());
    ::_exit(127);
}

// Reads until end of file or the deadline; false on a timeout or read error.
bool ReadAll(int fd, std::vector<unsigned char>& out, Clock::time_point deadline,
             std::size_t stopAfterNewline = 0) {
    std::array<unsigned char, 65536> chunk{};
    for (;;) {
        // The time left is worked out anew on each pass, so a child that keeps sending small
        // pieces can't push the deadline back.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.insert(out.end(), chunk.begin(), chunk.begin() + n);
        // With a nonzero stopAfterNewline one complete line is enough, and the writer need not
        // close its end.
        if (stopAfterNewline != 0 && std::find(out.begin(), out.end(), '\n') != out.end())
            return true;
    }
}

// Each byte is widened before the shift; as a plain int, a first byte of 0x80 or more shifted by
// 24 would run into the sign bit.
std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

int ShiftOf(std::uint32_t mask) {
    // A zero mask has no set bit, and the loop below would never end on it.
    if (mask == 0) return 0;
    int shift = 0;
    while ((mask & 1u) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// One 8-bit channel out of a pixel, scaled up when the mask is narrower.
std::uint32_t Channel(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0) return 0;
    int shift = ShiftOf(mask);
    std::uint32_t max = mask >> shift;
    std::uint32_t v = (pixel & mask) >> shift;
    // Adding half of max rounds to the nearest value. With mask 0xF800 the shift is 11 and max is
    // 31, so a channel value of 16 gives (16 * 255 + 15) / 31 = 132.
    return max == 255 ? v : (v * 255 + max / 2) / max;
}

// The error text is optional, so callers may pass null.
bool Fail(std::string* error, const char* what) {
    if (error) *error = what;
    return false;
}

}  // namespace

std::string XvfbDisplay::FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        // An empty entry, as in "/a::/b", is skipped and does not stand for the current folder.
        if (!dir.empty()) {
            std::string full = dir + "/" + name;
            struct stat st{};
            // The regular file test matters because a folder can pass the X_OK check too.
            if (::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                ::access(full.c_str(), X_OK) == 0)
                return full;
        }
        start = end + 1;
    }
    return {};
}

XvfbDisplay::XvfbDisplay(StartTag, pid_t server, std::string name)
    : server_(server), name_(std::move(name)) {}

std::unique_ptr<XvfbDisplay> XvfbDisplay::Start(int width, int height, std::string* error) {
    std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty()) {
        if (error) *error = "Xvfb is not installed";
        return nullptr;
    }
    Fd readEnd, writeEnd;
    if (!MakePipe(readEnd, writeEnd)) {
        if (error) *error = "pipe failed";
        return nullptr;
    }
    // The server picks a free display itself and writes its number to the pipe,
    // so parallel test runs never race for the same one.
    const int childFd = writeEnd.get() + 100;
    // Depth 24 gives the screen eight bits a channel. Without -noreset the server would start over
    // whenever its last client leaves, which can happen after each short run of xprop or xwd.
    std::vector<std::string> argv{xvfb,          "-displayfd", std::to_string(childFd),
                                  "-screen",     "0",
                                  std::to_string(width) + "x" + std::to_string(height) + "x24",
                                  "-nolisten",   "tcp",
                                  "-noreset",   "-br"};
    std::vector<std::string> env;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) env.emplace_back(*e);
    pid_t pid = SpawnWith(argv, env, -1, writeEnd.get());
    // The parent's write end must go before reading. If the server dies at once, the pipe then
    // reports end of file, and the read need not last the full 15 seconds.
    writeEnd.Reset();
    if (pid < 0) {
        if (error) *error = "could not start Xvfb";
        return nullptr;
    }
    std::vector<unsigned char> line;
    bool got = ReadAll(readEnd.get(), line, Clock::now() + std::chrono::seconds(15), 1);
    std::string number(line.begin(), line.end());
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    // End of file counts as a successful read, so a server that died silently shows only as an
    // empty number. A good answer such as "99\n" becomes display ":99".
    if (!got || number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        if (error) *error = "Xvfb did not report a display";
        return nullptr;
    }
    return std::make_unique<XvfbDisplay>(StartTag{}, pid, ":" + number);
}

XvfbDisplay::~XvfbDisplay() {
    // The window manager is a client of the server, so it is ended while its display still exists.
    if (windowManager_ > 0) {
        ::kill(windowManager_, SIGTERM);
        Wait(windowManager_, std::chrono::seconds(5));
    }
    if (server_ <= 0) return;
    ::kill(server_, SIGTERM);
    if (!Wait(server_, std::chrono::seconds(5))) ::waitpid(server_, nullptr, 0);
}

// Gives nothing unless the program ended with 0 and its whole output was read; a program that
// succeeds without printing gives an empty string instead.
std::optional<std::string> XvfbDisplay::Output(const std::vector<std::string>& argv) const {
    std::vector<std::string> args = argv;
    if (args.empty()) return std::nullopt;
    args.front() = FindProgram(args.front());
    if (args.front().empty()) return std::nullopt;
    Fd readEnd, writeEnd;
    if (!MakePipe(readEnd, writeEnd)) return std::nullopt;
    const pid_t pid = SpawnWith(args, EnvironmentWith(name_), writeEnd.get());
    writeEnd.Reset();
    if (pid < 0) return std::nullopt;
    std::vector<unsigned char> data;
    // Reading comes before waiting, because a child with more output than the pipe holds can't
    // exit until someone reads it. After a failed read Wait still runs, so the child is reaped or
    // killed.
    const bool complete = ReadAll(readEnd.get(), data, Clock::now() + std::chrono::seconds(10));
    const std::optional<int> status = Wait(pid, std::chrono::seconds(5));
    // An empty status also compares unequal to 0, so a timeout fails here as well.
    if (!complete || status != 0) return std::nullopt;
    return std::string(data.begin(), data.end());
}

std::unique_ptr<XvfbDisplay> XvfbDisplay::StartForTest(int width, int height, Needs needs, std::string* whyNot) {
    std::string error;
    // Checked first, so that no server is started for a test that can't run anyway.
    if (needs.xdotool && FindProgram("xdotool").empty()) {
        if (whyNot) *whyNot = "xdotool is not installed";
        return nullptr;
    }
    std::unique_ptr<XvfbDisplay> server = Start(width, height, &error);
    // Dropping the server here runs its destructor, which also ends a window manager that was
    // started but never announced itself.
    if (server && needs.windowManager && !server->StartWindowManager(&error)) server.reset();
    if (!server && whyNot) *whyNot = error;
    return server;
}

bool XvfbDisplay::StartWindowManager(std::string* error) {
    const std::string openbox = FindProgram("openbox");
    if (openbox.empty() || FindProgram("xprop").empty()) {
        if (error) *error = "openbox or xprop is not installed";
        return false;
    }
    windowManager_ = Spawn({openbox});
    // It announces itself on the root window once it has taken the screen over.
    for (int i = 0; i < 200; ++i) {
        // An answer alone is not enough, it must name a window id. The pauses add up to 200 * 25
        // ms = 5 seconds, and the xprop runs come on top.
        const std::optional<std::string> check = Output({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"});
        if (check && check->find("window id") != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    if (error) *error = "openbox did not start";
    return false;
}

// The child belongs to the caller, who has to pass the id to Wait to reap it. An empty command or
// a failed fork gives -1.
pid_t XvfbDisplay::Spawn(const std::vector<std::string>& argv) const {
    return SpawnWith(argv, EnvironmentWith(name_), -1);
}

// Gives the exit code, or 128 plus the signal number: a child ended by SIGTERM (15) gives 143.
// Without a value the child timed out, or there was none to wait for.
std::optional<int> XvfbDisplay::Wait(pid_t pid, std::chrono::milliseconds timeout) {
    if (pid <= 0) return std::nullopt;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (r < 0 && errno != EINTR) return std::nullopt;
        // Tested after waitpid, so even a zero timeout picks up a child that has already ended. A
        // late child is killed and reaped here, and its id must not be used again.
        if (Clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool XvfbDisplay::Run(const std::vector<std::string>& argv,
                      std::chrono::milliseconds timeout) const {
    // A failed Spawn hands -1 to Wait, which answers with no value, so the result is false.
    std::optional<int> status = Wait(Spawn(argv), timeout);
    return status && *status == 0;
}

std::optional<XvfbDisplay::Screenshot> XvfbDisplay::Capture(std::string* error) const {
    std::string xwd = FindProgram("xwd");
    if (xwd.empty()) {
        Fail(error, "xwd is not installed");
        return std::nullopt;
    }
    Fd readEnd, writeEnd;
    if (!MakePipe(readEnd, writeEnd)) {
        Fail(error, "pipe failed");
        return std::nullopt;
    }
    pid_t pid = SpawnWith({xwd, "-root", "-silent"}, EnvironmentWith(name_), writeEnd.get());
    writeEnd.Reset();
    if (pid < 0) {
        Fail(error, "could not start xwd");
        return std::nullopt;
    }
    std::vector<unsigned char> data;
    // As in Output, the dump is read to its end before the child is waited for; a screen's pixels
    // are far more than a pipe holds.
    bool complete = ReadAll(readEnd.get(), data, Clock::now() + std::chrono::seconds(10));
    std::optional<int> status = Wait(pid, std::chrono::seconds(5));
    if (!complete || !status || *status != 0) {
        Fail(error, "xwd failed");
        return std::nullopt;
    }
    return DecodeXwd(data, error);
}

std::optional<XvfbDisplay::Screenshot> XvfbDisplay::DecodeXwd(const std::vector<unsigned char>& data,
                                                              std::string* error) {
    // The header is 25 big-endian 32-bit fields, then the window name, then the
    // colour map (12 bytes an entry), then the pixel rows.
    constexpr std::size_t kFields = 25;
    if (data.size() < kFields * 4) {
        Fail(error, "xwd dump too short");
        return std::nullopt;
    }
    // Valid for indexes below 25 only, which the length check above covers.
    auto field = [&](std::size_t i) { return BigEndian32(data.data() + i * 4); };
    const std::uint32_t headerSize = field(0), version = field(1), format = field(2);
    const std::uint32_t width = field(4), height = field(5), byteOrder = field(7);
    const std::uint32_t bitsPerPixel = field(11), bytesPerLine = field(12);
    const std::uint32_t redMask = field(14), greenMask = field(15), blueMask = field(16);
    const std::uint32_t colours = field(19);
    constexpr std::uint32_t kZPixmap = 2, kVersion = 7, kMaxSide = 16384;
    // The side limit also keeps the arithmetic in range: 16384 * 4 bytes fits easily in 32 bits,
    // so the comparison with bytesPerLine can't wrap around.
    if (version != kVersion || format != kZPixmap || (bitsPerPixel != 32 && bitsPerPixel != 24) ||
        width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
        bytesPerLine < width * (bitsPerPixel / 8) || headerSize < kFields * 4) {
        Fail(error, "unsupported xwd dump");
        return std::nullopt;
    }
    // Summed in 64 bits, since the colour count comes from the data and times 12 could overflow 32
    // bits. A screen of 1280 x 800 at 32 bits with 5120 bytes a line needs 5120 * 800 = 4096000
    // bytes after the colour map.
    const std::uint64_t pixelsAt = std::uint64_t{headerSize} + std::uint64_t{colours} * 12;
    const std::uint64_t needed = pixelsAt + std::uint64_t{bytesPerLine} * height;
    if (needed > data.size()) {
        Fail(error, "xwd dump truncated");
        return std::nullopt;
    }
    Screenshot shot;
    shot.width = static_cast<int>(width);
    shot.height = static_cast<int>(height);
    shot.pixels.resize(std::size_t{width} * height);
    const std::size_t bytes = bitsPerPixel / 8;
    for (std::uint32_t y = 0; y < height; ++y) {
        // Rows are stepped by bytesPerLine and not by width, because a line may end in padding.
        const unsigned char* row = data.data() + pixelsAt + std::uint64_t{bytesPerLine} * y;
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = row + x * bytes;
            std::uint32_t pixel = 0;
            for (std::size_t b = 0; b < bytes; ++b) {
                // The most significant byte is taken first in either order. With byteOrder 0 the
                // bytes 33 22 11 00 are read from the last to the first and give 0x00112233.
                std::size_t index = byteOrder == 0 ? bytes - 1 - b : b;  // 0: least significant first
                pixel = (pixel << 8) | p[index];
            }
            // Whatever the server's masks, the result is 0x00RRGGBB.
            shot.pixels[std::size_t{y} * width + x] = (Channel(pixel, redMask) << 16) |
                                                     (Channel(pixel, greenMask) << 8) |
                                                     Channel(pixel, blueMask);
        }
    }
    return shot;
}
