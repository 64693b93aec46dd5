// The program itself, started as a user starts it: its command line, its script
// runner, its screenshots and profile, and one run on a real X display through SDL.

#include "tests/demo/DemoHarness.h"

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

Outcome RunProgram(const std::string& args) {
    return Shell("env -u DISPLAY -u WAYLAND_DISPLAY " + Quote(ProgramPath()) + " " + args);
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

TEST_F(ProgramTest, WithoutADisplayItShowsWhatItLooksLike) {
    const Outcome o = Shell("env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR=" + Quote(profile.Path()) + " " +
                            Quote(ProgramPath()) + " --profile " + Quote(profile.Path()));
    ASSERT_EQ(o.status, 0) << o.output;
    const std::string shot = profile / "pelmora-demo.png";
    EXPECT_NE(o.output.find("Wrote a screenshot of the demo to " + shot), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("desktop session"), std::string::npos) << o.output;
    EXPECT_GT(PngSize(shot).cx, 0);
}

TEST_F(ProgramTest, AnUnreachableDisplayIsNamedAsUnreachable) {
    // No server listens on this display number; nothing of SDL's own words comes out.
    const Outcome o = Shell("env -u WAYLAND_DISPLAY DISPLAY=:9731 TMPDIR=" + Quote(profile.Path()) + " " +
                            Quote(ProgramPath()) + " --profile " + Quote(profile.Path()));
    ASSERT_EQ(o.status, 0) << o.output;
    EXPECT_NE(o.output.find("the display named (DISPLAY=:9731) cannot be reached"), std::string::npos) << o.output;
    EXPECT_EQ(o.output.find("desktop session"), std::string::npos) << o.output;
    EXPECT_EQ(o.output.find("x11"), std::string::npos) << o.output;
}

// Where things are in the dialog's client area, from a run of the same dialog here.
struct Geometry {
    SIZE client{};
    SIZE window{};       // with the frame the window system draws when nobody else does
    POINT clientAt{};    // the client area's top-left corner in the window
    POINT stripe{};  // the centre of "Business Affairs"
    RECT caption{};  // the control's caption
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
    if (XvfbDisplay::FindProgram("xdotool").empty())
        GTEST_SKIP() << "xdotool is not installed";
    std::string error;
    std::unique_ptr<XvfbDisplay> x = XvfbDisplay::Start(1280, 800, &error);
    if (!x)
        GTEST_SKIP() << error;
    const Geometry g = Measure();

    const pid_t pid = x->Spawn({ProgramPath(), "--profile", profile.Path()});
    ASSERT_GT(pid, 0);
    const std::string xdotool = "DISPLAY=" + x->Name() + " xdotool ";
    // Wait for the dialog's window and read where it is.
    Outcome where;
    for (int i = 0; i < 100; ++i) {
        where = Shell(xdotool + "search --name '^PelmoraTabCtrl$' getwindowgeometry --shell");
        if (where.status == 0 && where.output.find("X=") != std::string::npos)
            break;
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_NE(where.output.find("X="), std::string::npos) << where.output;
    auto value = [&](const std::string& key) {
        const std::size_t at = where.output.find("\n" + key + "=");
        return at == std::string::npos ? -1 : std::stoi(where.output.substr(at + key.size() + 2));
    };
    where.output = "\n" + where.output;
    // No window manager runs here: the window is the whole dialog, frame and all.
    const int left = value("X") + g.clientAt.x;
    const int top = value("Y") + g.clientAt.y;
    EXPECT_EQ(value("WIDTH"), g.window.cx);
    EXPECT_EQ(value("HEIGHT"), g.window.cy);

    auto captionPixels = [&] {
        std::vector<std::uint32_t> px;
        std::optional<XvfbDisplay::Screenshot> s = x->Capture(&error);
        EXPECT_TRUE(s) << error;
        if (!s)
            return px;
        for (int yy = g.caption.top; yy < g.caption.bottom; ++yy)
            for (int xx = g.caption.left; xx < g.caption.right; ++xx)
                px.push_back(s->At(left + xx, top + yy));
        return px;
    };
    // The first frame may take a moment to arrive.
    std::vector<std::uint32_t> before;
    for (int i = 0; i < 50; ++i) {
        before = captionPixels();
        if (!before.empty() && std::count(before.begin(), before.end(), before.front()) !=
                                   static_cast<std::ptrdiff_t>(before.size()))
            break; // the caption's text is drawn
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_FALSE(before.empty());

    const std::string at = std::to_string(left + g.stripe.x) + " " + std::to_string(top + g.stripe.y);
    ASSERT_EQ(Shell(xdotool + "mousemove " + at + " click 1").status, 0);
    std::vector<std::uint32_t> after;
    for (int i = 0; i < 50; ++i) {
        after = captionPixels();
        if (after != before)
            break;
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_NE(after, before) << "the caption did not change";

    ASSERT_EQ(Shell(xdotool + "key Escape").status, 0);
    const std::optional<int> status = XvfbDisplay::Wait(pid, 10s);
    EXPECT_EQ(status, std::optional<int>(0));
    // On a desktop a screenshot shows the program's own windows: here the dialog alone.
    const std::string shot = profile / "desktop.png";
    ASSERT_TRUE(x->Run({ProgramPath(), "--profile", profile.Path(), "--screenshot", shot}, 10s));
    EXPECT_EQ(PngSize(shot).cx, g.window.cx);
    EXPECT_EQ(PngSize(shot).cy, g.window.cy);

    // It saved on the way out: the next run starts with the stripe selected.
    profileFile = ProfileFile();
    Run({[&] { EXPECT_EQ(SelectedText(), "Business Affairs"); }});
}

} // namespace
