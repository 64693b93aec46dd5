// The program itself, started as a user starts it: its command line, its script
// runner, its screenshots and profile, and one run on a real X display through SDL.

#include "tests/demo/DemoHarness.h"

#include "demo/ScriptFile.h"

#include "support/ScopedEnvVar.h"
#include "support/XvfbDisplay.h"

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The program next to this test executable in the build tree.
std::string ProgramPath() {
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "demo" / "pelmora_demo").string();
}

struct Outcome {
    int status = -1;
    std::string output; // stdout and stderr together
};

// Runs a shell command line; the program runs without any display unless the line sets one.
Outcome Shell(const std::string& line) {
    Outcome o;
    FILE* pipe = ::popen((line + " 2>&1").c_str(), "r");
    if (!pipe)
        return o;
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
        o.output.append(buf, n);
    const int raw = ::pclose(pipe);
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return o;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// A run that has not ended after a minute is stopped and fails (status 124).
Outcome RunProgram(const std::string& args) {
    return Shell("env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 " + Quote(ProgramPath()) + " " + args);
}

// Width and height from a PNG file's header; {0, 0} when it is not a PNG.
SIZE PngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    if (!in || h[1] != 'P' || h[2] != 'N' || h[3] != 'G')
        return SIZE{0, 0};
    auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    return SIZE{be(16), be(20)};
}

class ProgramTest : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        ASSERT_TRUE(fs::exists(ProgramPath())) << ProgramPath();
    }
    std::string ProfileFile() const {
        return profile.Path() + "/" + App::kRegistryKey + "/pelmora_demo.ini";
    }
};

TEST_F(ProgramTest, CommandLineFaultsGetAMessageAndAFailingExit) {
    TempFolder::Write(profile / "bad.txt", "move 1 2\njump 3 4\n");
    TempFolder::Write(profile / "huge.txt", std::string(ScriptFile::kMaxBytes, '#') + "\nclose\n");
    const struct {
        std::string args;
        int status;
        std::string says;
    } cases[] = {
        {"--help", 0, "Usage: pelmora_demo [options]"},
        {"--version", 0, "pelmora_demo 0."},
        {"--frobnicate", 2, "pelmora_demo: unknown option '--frobnicate'"},
        {"--headless --screenshot", 2, "--screenshot needs a file name"},
        {"--script " + Quote(profile / "none.txt"), 2, "cannot read the script"},
        {"--script /dev/zero", 2, "cannot read the script '/dev/zero': it is not a regular file"},
        {"--script " + Quote(profile.Path()), 2, "': it is a folder"},
        {"--script " + Quote(profile / "huge.txt"), 2, "huge.txt': it is larger than 1024 KB"},
        {"--script " + Quote(profile / "bad.txt"), 2, "bad.txt: line 2: unknown step 'jump'"},
    };
    for (const auto& c : cases) {
        const Outcome o = RunProgram(c.args);
        EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.output;
        EXPECT_NE(o.output.find(c.says), std::string::npos) << c.args << "\n" << o.output;
    }
    // None of them got as far as the dialog, so nothing was saved.
    EXPECT_FALSE(fs::exists(ProfileFile()));
}

TEST_F(ProgramTest, HeadlessScreenshotIsWrittenAndTheArrangementSaved) {
    const std::string shot = profile / "shot.png";
    const Outcome o = RunProgram("--headless --profile " + Quote(profile.Path()) + " --screenshot " + Quote(shot));
    ASSERT_EQ(o.status, 0) << o.output;
    EXPECT_NE(o.output.find(shot), std::string::npos) << o.output;
    const SIZE size = PngSize(shot);
    EXPECT_EQ(size.cx, 1280);
    EXPECT_EQ(size.cy, 800);
    EXPECT_TRUE(fs::exists(ProfileFile())) << ProfileFile();
}

// A headless script that ends, or closes, with a modal window or a menu open: the program
// ends (a hang would spin for ever; the limit makes it a failure) and saves its arrangement.
TEST_F(ProgramTest, AHeadlessScriptEndsTheProgramWhateverIsOpen) {
    const struct {
        const char* name;
        const char* script;
    } cases[] = {
        {"Item's state", "rclick 415 448\nkey Down\nkey Down\nkey Down\nkey Enter\n"},
        {"Item's state, close", "rclick 415 448\nkey Down\nkey Down\nkey Down\nkey Enter\nclose\n"},
        {"context menu", "rclick 312 448\n"},
        {"context menu, close", "rclick 312 448\nclose\n"},
        {"message box, close", "click 315 355\nclose\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(profile / App::kRegistryKey);
        const std::string script = profile / "end.txt";
        TempFolder::Write(script, c.script);
        const Outcome o = RunProgram("--headless --profile " + Quote(profile.Path()) + " --script " + Quote(script) +
                                     " --screenshot " + Quote(profile / "end.png"));
        EXPECT_EQ(o.status, 0) << o.output;
        EXPECT_TRUE(fs::exists(ProfileFile()));
    }
}

// The path the program prints after "Wrote a screenshot of the demo to ".
std::string WrittenShot(const std::string& output) {
    const std::string lead = "Wrote a screenshot of the demo to ";
    const std::size_t at = output.find(lead);
    if (at == std::string::npos)
        return "";
    const std::size_t from = at + lead.size();
    return output.substr(from, output.find('\n', from) - from);
}

TEST_F(ProgramTest, WithoutADisplayItShowsWhatItLooksLike) {
    const Outcome o = Shell("env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR TMPDIR=" + Quote(profile.Path()) +
                            " " + Quote(ProgramPath()) + " --profile " + Quote(profile.Path()));
    ASSERT_EQ(o.status, 0) << o.output;
    const std::string shot = WrittenShot(o.output);
    EXPECT_EQ(fs::path(shot).parent_path(), fs::path(profile.Path())) << o.output;
    EXPECT_NE(o.output.find("desktop session"), std::string::npos) << o.output;
    EXPECT_GT(PngSize(shot).cx, 0);
}

TEST_F(ProgramTest, AnUnreachableDisplayIsNamedAsUnreachable) {
    // No server listens on these; nothing of SDL's or libwayland's own words comes out.
    const struct {
        std::string env;
        std::string named;
    } cases[] = {
        {"env -u WAYLAND_DISPLAY DISPLAY=:9731", "DISPLAY=:9731"},
        {"env -u DISPLAY -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=pelmora-none-9731", "WAYLAND_DISPLAY=pelmora-none-9731"},
    };
    for (const auto& c : cases) {
        const Outcome o = Shell(c.env + " TMPDIR=" + Quote(profile.Path()) + " " + Quote(ProgramPath()) +
                                " --profile " + Quote(profile.Path()));
        ASSERT_EQ(o.status, 0) << o.output;
        EXPECT_NE(o.output.find("the display named (" + c.named + ") cannot be reached"), std::string::npos) << o.output;
        EXPECT_EQ(o.output.find("desktop session"), std::string::npos) << o.output;
        EXPECT_EQ(o.output.find("XDG_RUNTIME_DIR"), std::string::npos) << o.output;
        EXPECT_EQ(o.output.find("x11"), std::string::npos) << o.output;
    }
}

// Names planted in the shared folder, links among them, neither stop the picture nor
// are written through; each run gets a file of its own, in the private runtime folder
// when there is one.
TEST_F(ProgramTest, TheUnnamedScreenshotIsANewFileOfItsOwnEachRun) {
    TempFolder runtime;
    const std::string victim = profile / "victim.txt";
    TempFolder::Write(victim, "keep");
    for (const char* planted : {"pelmora-demo.png", "pelmora-demo-XXXXXX.png"})
        ASSERT_EQ(::symlink(victim.c_str(), (runtime / planted).c_str()), 0);
    const std::string run = "env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR=" + Quote(runtime.Path()) +
                            " TMPDIR=" + Quote(profile / "none") + " " + Quote(ProgramPath()) + " --profile " +
                            Quote(profile.Path());
    const Outcome first = Shell(run);
    const Outcome second = Shell(run);
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_EQ(second.status, 0) << second.output;
    const std::string a = WrittenShot(first.output), b = WrittenShot(second.output);
    EXPECT_NE(a, b);
    for (const std::string& shot : {a, b}) {
        EXPECT_EQ(fs::path(shot).parent_path(), fs::path(runtime.Path())) << shot;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(shot))) << shot;
        EXPECT_EQ(PngSize(shot).cx, 1280) << shot;
    }
    EXPECT_EQ(TempFolder::Read(victim), "keep");
    EXPECT_EQ(TempFolder::List(runtime.Path()).size(), 4u);
}

// A runtime folder others may write to (and not sticky) is passed over with one line
// saying so; the picture goes to the next folder.
TEST_F(ProgramTest, AnOpenRuntimeFolderIsPassedOverWithOneLine) {
    TempFolder runtime;
    ASSERT_EQ(::chmod(runtime.Path().c_str(), 0777), 0);
    const Outcome o = Shell("env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR=" + Quote(runtime.Path()) +
                            " TMPDIR=" + Quote(profile.Path()) + " " + Quote(ProgramPath()) + " --profile " +
                            Quote(profile.Path()));
    ASSERT_EQ(o.status, 0) << o.output;
    const std::string line = "pelmora_demo: not making the screenshot in '" + runtime.Path() +
                             "': other users may write to it and it is not sticky (mode 0777)\n";
    EXPECT_EQ(o.output.find(line), o.output.rfind(line)) << o.output;
    EXPECT_NE(o.output.find(line), std::string::npos) << o.output;
    const std::string shot = WrittenShot(o.output);
    EXPECT_EQ(fs::path(shot).parent_path(), fs::path(profile.Path())) << o.output;
    EXPECT_EQ(PngSize(shot).cx, 1280);
    EXPECT_TRUE(TempFolder::List(runtime.Path()).empty());
}

// Where things are in the dialog's client area, from a run of the same dialog here.
struct Geometry {
    SIZE client{};
    SIZE window{};       // with the frame the window system draws when nobody else does
    POINT clientAt{};    // the client area's top-left corner in the window
    POINT stripe{};  // the centre of "Business Affairs"
    RECT caption{};  // the control's caption
};

// The real program started on a private X server through SDL, found by its window.
struct OnX {
    std::unique_ptr<XvfbDisplay> x;
    pid_t pid = -1;
    std::string xdotool; // "DISPLAY=... xdotool "
    int left = 0;        // the dialog's client area on the screen
    int top = 0;
    SIZE size{};         // the dialog's X window
};

class ProgramScriptTest : public ProgramTest {
protected:
    Geometry Measure() {
        Geometry g;
        Run({[&] {
            RECT client{};
            MainDialog()->GetClientRect(&client);
            g.client = SIZE{client.right, client.bottom};
            RECT window{};
            MainDialog()->GetWindowRect(&window);
            g.window = SIZE{window.right - window.left, window.bottom - window.top};
            POINT origin{0, 0};
            MainDialog()->ClientToScreen(&origin);
            g.clientAt = POINT{origin.x - window.left, origin.y - window.top};
            POINT p = ItemPoint("Business Affairs");
            MainDialog()->ScreenToClient(&p);
            g.stripe = p;
            g.caption = Ctrl().GetCaptionRect();
            ::MapWindowPoints(Ctrl().GetSafeHwnd(), MainDialog()->GetSafeHwnd(),
                              reinterpret_cast<POINT*>(&g.caption), 2);
        }});
        std::filesystem::remove_all(profile.Path() + "/" + App::kRegistryKey);
        return g;
    }
    // Starts the program and waits for its dialog's window, laid out as `g` says; skips
    // without Xvfb or xdotool.
    void Start(OnX& on, const Geometry& g, SIZE screen = {1280, 800}) {
        std::string error;
        on.x = XvfbDisplay::StartForTest(screen.cx, screen.cy, {}, &error);
        if (!on.x)
            GTEST_SKIP() << error;
        on.pid = on.x->Spawn({ProgramPath(), "--profile", profile.Path()});
        ASSERT_GT(on.pid, 0);
        on.xdotool = "DISPLAY=" + on.x->Name() + " xdotool ";
        Outcome where;
        for (int i = 0; i < 100; ++i) {
            where = Shell(on.xdotool + "search --name '^PelmoraTabCtrl$' getwindowgeometry --shell");
            if (where.status == 0 && where.output.find("X=") != std::string::npos)
                break;
            std::this_thread::sleep_for(50ms);
        }
        ASSERT_NE(where.output.find("X="), std::string::npos) << where.output;
        where.output = "\n" + where.output;
        auto value = [&](const std::string& key) {
            const std::size_t at = where.output.find("\n" + key + "=");
            return at == std::string::npos ? -1 : std::stoi(where.output.substr(at + key.size() + 2));
        };
        // No window manager runs here: the window is the whole dialog, frame and all.
        on.left = value("X") + g.clientAt.x;
        on.top = value("Y") + g.clientAt.y;
        on.size = SIZE{value("WIDTH"), value("HEIGHT")};
    }
    // The pixels of the control's caption on the X screen.
    static std::vector<std::uint32_t> CaptionPixels(OnX& on, const Geometry& g) {
        std::vector<std::uint32_t> px;
        std::string error;
        std::optional<XvfbDisplay::Screenshot> s = on.x->Capture(&error);
        EXPECT_TRUE(s) << error;
        if (!s)
            return px;
        for (int yy = g.caption.top; yy < g.caption.bottom; ++yy)
            for (int xx = g.caption.left; xx < g.caption.right; ++xx)
                px.push_back(s->At(on.left + xx, on.top + yy));
        return px;
    }
    // Once the first frame has come: the caption's text is drawn.
    static std::vector<std::uint32_t> FirstCaption(OnX& on, const Geometry& g) {
        std::vector<std::uint32_t> before;
        for (int i = 0; i < 50; ++i) {
            before = CaptionPixels(on, g);
            if (!before.empty() && std::count(before.begin(), before.end(), before.front()) !=
                                       static_cast<std::ptrdiff_t>(before.size()))
                break;
            std::this_thread::sleep_for(50ms);
        }
        return before;
    }
    static std::vector<std::uint32_t> CaptionChangedFrom(OnX& on, const Geometry& g,
                                                         const std::vector<std::uint32_t>& before) {
        std::vector<std::uint32_t> after;
        for (int i = 0; i < 50; ++i) {
            after = CaptionPixels(on, g);
            if (after != before)
                break;
            std::this_thread::sleep_for(50ms);
        }
        return after;
    }
};

TEST_F(ProgramScriptTest, AScriptClicksAStripeAndTheNextRunStartsThere) {
    const Geometry g = Measure();
    const std::string script = profile / "select.txt";
    const std::string during = profile / "during.png";
    TempFolder::Write(script, "# select a stripe, look, close\n"
                              "move " + std::to_string(g.stripe.x) + " " + std::to_string(g.stripe.y) + "\n"
                              "click " + std::to_string(g.stripe.x) + " " + std::to_string(g.stripe.y) + "\n"
                              "wait 50\n"
                              "screenshot " + during + "\n"
                              "key Escape\n");
    const Outcome o = RunProgram("--headless --profile " + Quote(profile.Path()) + " --script " + Quote(script));
    ASSERT_EQ(o.status, 0) << o.output;
    EXPECT_EQ(PngSize(during).cx, 1280);
    ASSERT_TRUE(fs::exists(ProfileFile()));

    // The program saved its arrangement where this run reads it.
    profileFile = ProfileFile();
    Run({[&] { EXPECT_EQ(SelectedText(), "Business Affairs"); }});
}

// The real program on an X server through SDL: a click with xdotool on a stripe
// changes the caption's pixels, and Escape ends the program normally.
TEST_F(ProgramScriptTest, OnAnXDisplayAClickOnAStripeChangesTheCaption) {
    const Geometry g = Measure();
    OnX on;
    Start(on, g);
    if (IsSkipped() || HasFatalFailure())
        return;
    EXPECT_EQ(on.size.cx, g.window.cx);
    EXPECT_EQ(on.size.cy, g.window.cy);
    const std::vector<std::uint32_t> before = FirstCaption(on, g);
    ASSERT_FALSE(before.empty());

    const std::string at = std::to_string(on.left + g.stripe.x) + " " + std::to_string(on.top + g.stripe.y);
    ASSERT_EQ(Shell(on.xdotool + "mousemove " + at + " click 1").status, 0);
    EXPECT_NE(CaptionChangedFrom(on, g, before), before) << "the caption did not change";

    ASSERT_EQ(Shell(on.xdotool + "key Escape").status, 0);
    const std::optional<int> status = XvfbDisplay::Wait(on.pid, 10s);
    EXPECT_EQ(status, std::optional<int>(0));
    // On a desktop a screenshot holds what one on the in-memory screen holds: the whole
    // screen as the program shows it, here byte for byte.
    // (With the pointer away from the dialog, as it is on the in-memory screen.)
    ASSERT_EQ(Shell(on.xdotool + "mousemove 2 2").status, 0);
    const std::string shot = profile / "desktop.png";
    ASSERT_TRUE(on.x->Run({ProgramPath(), "--profile", profile.Path(), "--screenshot", shot}, 10s));
    EXPECT_EQ(PngSize(shot).cx, 1280);
    EXPECT_EQ(PngSize(shot).cy, 800);
    const std::string headless = profile / "headless.png";
    ASSERT_EQ(RunProgram("--headless --profile " + Quote(profile.Path()) + " --screenshot " + Quote(headless)).status, 0);
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytes(shot), bytes(headless)) << "the desktop's and the headless screenshot differ";

    // It saved on the way out: the next run starts with the stripe selected.
    profileFile = ProfileFile();
    Run({[&] { EXPECT_EQ(SelectedText(), "Business Affairs"); }});
}

// At 1.5 device pixels per point the dialog's window is 1.5 times as large on the X
// screen (one of a size that scale is used on, so that the dialog fits), and a click at a
// device point selects the stripe lying under it.
TEST_F(ProgramScriptTest, OnAnXDisplayAtScaleOneAndAHalfAClickAtADevicePointSelectsTheStripeUnderIt) {
    const Geometry g = Measure();
    OnX on;
    {
        ScopedEnvVar scale("PELMORA_SCALE", "1.5");
        Start(on, g, SIZE{1920, 1200});
    }
    if (IsSkipped() || HasFatalFailure())
        return;
    EXPECT_EQ(on.size.cx, (g.window.cx * 3 + 1) / 2);
    EXPECT_EQ(on.size.cy, (g.window.cy * 3 + 1) / 2);
    // Start took the window's device corner plus the client offset in points.
    const int windowX = on.left - g.clientAt.x, windowY = on.top - g.clientAt.y;
    const int x = windowX + (g.clientAt.x + g.stripe.x) * 3 / 2;
    const int y = windowY + (g.clientAt.y + g.stripe.y) * 3 / 2;
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(Shell(on.xdotool + "mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1").status, 0);
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(Shell(on.xdotool + "key Escape").status, 0);
    EXPECT_EQ(XvfbDisplay::Wait(on.pid, 10s), std::optional<int>(0));
    profileFile = ProfileFile();
    Run({[&] { EXPECT_EQ(SelectedText(), "Business Affairs"); }});
}

// The keyboard alone through real X key events: Ctrl+5 selects the fifth item, Shift+Tab
// goes back to the pane, Ctrl+Up moves the splitter, Down and Enter select a stripe, and
// Escape closes; the saved arrangement shows every step took effect.
TEST_F(ProgramScriptTest, OnAnXDisplayTheKeyboardAloneSelectsAndMovesTheSplitter) {
    const Geometry g = Measure();
    OnX on;
    Start(on, g);
    if (IsSkipped() || HasFatalFailure())
        return;
    const std::vector<std::uint32_t> before = FirstCaption(on, g);
    ASSERT_FALSE(before.empty());

    ASSERT_EQ(Shell(on.xdotool + "key --delay 60 ctrl+5").status, 0);
    const std::vector<std::uint32_t> selected = CaptionChangedFrom(on, g, before);
    EXPECT_NE(selected, before) << "Ctrl+5 changed nothing";
    ASSERT_EQ(Shell(on.xdotool + "key --delay 60 shift+Tab ctrl+Up Down Down Return").status, 0);
    EXPECT_NE(CaptionChangedFrom(on, g, selected), selected) << "Enter in the pane selected nothing";
    ASSERT_EQ(Shell(on.xdotool + "key Escape").status, 0);
    EXPECT_EQ(XvfbDisplay::Wait(on.pid, 10s), std::optional<int>(0));

    profileFile = ProfileFile();
    Run({[&] {
        EXPECT_EQ(SelectedText(), "Folder List");
        EXPECT_EQ(Ctrl().GetStripeCount(), 7);
    }});
}

} // namespace
