// The demonstration dialog on a real X server through SDL, with no window manager and
// under openbox: after every way a modal window can end, the X input focus is back on
// the dialog and the keyboard drives it; each kind of window tells the window manager
// whom it belongs to and what it is. Input comes from xdotool, as from a user.

#include "demo/App.h"
#include "demo/Dialog.h"
#include "demo/ResourceIds.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlX11.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/WindowApi.h"
#include "platform/core/WindowSystem.h"
#include "platform/widgets/PopupMenuWindow.h"
#include "support/ScopedDisplayEnv.h"
#include "support/ScopedEnvVar.h"
#include "support/TempFolder.h"
#include "support/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The parameter of every test here. On Bare the program draws its own frames and close boxes;
// under Openbox the window manager frames the windows, so places and close actions differ.
enum class Desktop { Bare, Openbox };

// GoogleTest appends this to the test's name, where only letters, digits and underscores may
// stand.
std::string DesktopName(const ::testing::TestParamInfo<Desktop>& info) {
    return info.param == Desktop::Bare ? "NoWindowManager" : "Openbox";
}

// One thing the user does or waits for; true once it is done.
struct Step {
    // Names the step in the message when it never finishes.
    std::string what;
    // Called again at every tick until it returns true. A step that sends input must therefore
    // return true at once or remember what it has sent, or it would send the input again.
    std::function<bool()> run;
};

// Runs the whole program inside one call of Run, with the test's steps played from a timer. The
// steps are built before the program exists, so whatever they need from its windows has to be
// looked up when they run.
class DesktopTest : public ::testing::TestWithParam<Desktop> {
protected:
    void SetUp() override {
        std::string error;
        // The screen size matters to the tests: the main dialog is later expected around 640, 400,
        // the middle of these 1280 by 800 pixels.
        server_ = XvfbDisplay::StartForTest(1280, 800, {.windowManager = GetParam() == Desktop::Openbox}, &error);
        if (!server_) GTEST_SKIP() << error;
        // Comes before the backend is created, because SDL chooses its X server from the
        // environment when it connects.
        env_ = std::make_unique<ScopedDisplayEnv>(server_->Name());
        backend_ = SdlBackend::Create(&error);
        ASSERT_TRUE(backend_) << error;
        // Only a plain pointer is handed over; backend_ keeps the ownership, so TearDown has to
        // withdraw the pointer before the fixture's members are destroyed.
        SetBackend(backend_.get());
    }
    void TearDown() override {
        // GoogleTest calls TearDown after a skipped or failed SetUp as well, and then there may be
        // no backend.
        if (backend_) {
            // The windows go first, while the backend that holds their X windows is still
            // installed. The loop is then reset, so that a quit left pending by this test cannot
            // end the next test's program at once.
            WindowSystem::Instance().DestroyAll();
            MessageLoop::Instance().Reset();
            SetBackend(nullptr);
        }
    }

    // Runs the program; the steps run one after another from a timer, inside whichever
    // loop is waiting (the dialog's, a message box's, a menu's).
    void Run(std::vector<Step> steps) {
        // InitInstance returns only when the program has ended, so the steps run from inside it.
        // The timer has to be set before that call, and locals of a test may be captured by
        // reference in its steps, since they outlive the call.
        App app;
        app.SetProfileFolder(profile_.Path());
        steps_ = std::move(steps);
        next_ = 0;
        stepStarted_ = ::GetTickCount64();
        // A timer callback is a plain function pointer and its lambda can capture nothing, so the
        // fixture is reached through this static. It is set before the timer starts and cleared
        // after the timer is killed.
        current_ = this;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) { current_->Tick(); });
        app.InitInstance();
        ::KillTimer(nullptr, timer);
        current_ = nullptr;
        // Fails when the program ended early. A step that gave up sets next_ to the end, so that
        // failure is not reported a second time here.
        EXPECT_EQ(next_, steps_.size()) << "the program ended before every step ran";
    }

    // Runs at most one step per tick, about every 20 milliseconds. Returning to the loop between
    // two polls lets the program handle the input a step has sent; a step that waited by itself
    // would block the very messages it waits for.
    void Tick() {
        // Once a step gave up, every loop still running (a message box's, a menu's, the
        // dialog's) is asked to end, so the program cannot outlive the failure.
        if (gaveUp_) {
            ::PostQuitMessage(0);
            return;
        }
        // busy_ turns away a tick that arrives while a step is still running, which can happen
        // when the step itself makes messages being handled. After the last step the ticks do
        // nothing and the program is left to end.
        if (busy_ || next_ >= steps_.size()) return;
        busy_ = true;
        if (steps_[next_].run()) {
            ++next_;
            // The five seconds count for each step anew, not for the whole run.
            stepStarted_ = ::GetTickCount64();
        } else if (::GetTickCount64() - stepStarted_ > 5000) {
            // The active window, the focus and the capture are printed because a step that hangs
            // is usually waiting for one of them to change.
            ADD_FAILURE() << "step " << next_ << " never finished: " << steps_[next_].what << " (active "
                          << ::GetActiveWindow() << ", main " << MainHwnd() << ", focus " << ::GetFocus()
                          << ", capture " << ::GetCapture() << ")";
            // Marks the steps as done so that Run adds no second failure; from the next tick on,
            // gaveUp_ keeps posting quits.
            next_ = steps_.size();
            gaveUp_ = true;
            ::PostQuitMessage(0);
        }
        busy_ = false;
    }

    // A step that runs an X tool once.
    Step Tool(std::string what, std::vector<std::string> args) {
        // The arguments are captured by value because the step runs long after this function has
        // returned. A failing tool is reported, but the step still counts as done, so the input is
        // not sent twice.
        return {what, [this, args] {
                    std::vector<std::string> argv{"xdotool"};
                    argv.insert(argv.end(), args.begin(), args.end());
                    EXPECT_TRUE(server_->Run(argv)) << args.front();
                    return true;
                }};
    }
    // The point is asked for when the step runs, as the window it lies in may not exist while the
    // list is built. Buttons have X numbers: 1 is the left one, 3 the right one.
    Step Click(std::string what, std::function<POINT()> at, int button = 1) {
        return {what, [this, at, button] {
                    const POINT p = at();
                    // One xdotool process plays the move, a pause of 50 milliseconds and the
                    // click, so the program can see the pointer arrive before the button goes
                    // down.
                    EXPECT_TRUE(server_->Run({"xdotool", "mousemove", std::to_string(p.x), std::to_string(p.y),
                                              "sleep", "0.05", "click", std::to_string(button)}));
                    return true;
                }};
    }
    // The keys are sent in one call, 30 milliseconds apart. The list must not be empty, as its
    // first key names the step.
    Step Keys(std::vector<std::string> keys) {
        std::vector<std::string> args{"key", "--delay", "30"};
        args.insert(args.end(), keys.begin(), keys.end());
        return Tool("keys " + keys.front(), args);
    }
    // The condition itself is the step: it is polled at each tick and has to hold within five
    // seconds. It should send nothing, as it may run many times.
    static Step WaitFor(std::string what, std::function<bool()> done) { return {what, done}; }
    // Lets a double-click time pass, so that two clicks of two cases stay two clicks.
    static Step Pause() {
        // Zero means not started. The 600 milliseconds begin at the first poll and not when the
        // list is built, and the value is shared because copying a step copies its lambda.
        auto until = std::make_shared<std::uint64_t>(0);
        return {"pause", [until] {
                    if (*until == 0) *until = ::GetTickCount64() + 600;
                    return ::GetTickCount64() >= *until;
                }};
    }

    // Null before the dialog exists and when the main window is something else, so the first step
    // of a test checks it before touching the window.
    static Dialog* Main() {
        CWinApp* app = AfxGetApp();
        return app ? dynamic_cast<Dialog*>(app->m_pMainWnd) : nullptr;
    }
    static HWND MainHwnd() { return Main() ? Main()->GetSafeHwnd() : nullptr; }
    static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    // Item rectangles are in the control's client coordinates, while xdotool clicks in screen
    // coordinates. An item that is not found adds a failure and gives 0, 0.
    static POINT ItemPoint(const std::string& text) {
        PelmoraTabCtrl& c = Main()->GetTabCtrl();
        for (int i = 0; i < c.GetItemCount(); ++i)
            if (PelmoraTabCtrl::Item* item = c.GetItem(static_cast<unsigned>(i)); c.GetItemText(item) == text) {
                POINT p = Centre(item->rect);
                ::ClientToScreen(c.GetSafeHwnd(), &p);
                return p;
            }
        ADD_FAILURE() << "no item " << text;
        return POINT{};
    }
    static POINT CaptionPoint() {
        PelmoraTabCtrl& c = Main()->GetTabCtrl();
        POINT p = Centre(c.GetCaptionRect());
        ::ClientToScreen(c.GetSafeHwnd(), &p);
        return p;
    }
    // A modal window of the dialog is up and has the keyboard.
    static bool ModalUp() {
        // The disabled main dialog is what tells a modal window from another active one. While the
        // activation is still on its way there may be no active window at all, and that does not
        // count as up.
        const HWND active = ::GetActiveWindow();
        return active != nullptr && active != MainHwnd() && !::IsWindowEnabled(MainHwnd());
    }
    // Looks in whichever window is active at the moment of the call, so it has to be called from a
    // step that runs while the box is up.
    static POINT ActiveControl(int id) {
        RECT r{};
        ::GetWindowRect(::GetDlgItem(::GetActiveWindow(), id), &r);
        return Centre(r);
    }
    // Where the close box is: ours without a window manager, the window manager's otherwise.
    std::vector<Step> CloseBox() {
        // Under the window manager the close box belongs to its frame, whose layout the program
        // does not know; the key for closing a window takes the same request there.
        if (GetParam() == Desktop::Openbox) return {Keys({"alt+F4"})};
        return {Click("the close box", [] {
            RECT r{};
            ::GetWindowRect(::GetActiveWindow(), &r);
            RECT client{};
            ::GetClientRect(::GetActiveWindow(), &client);
            POINT origin{0, 0};
            ::ClientToScreen(::GetActiveWindow(), &origin);
            // The distance from the window's top to its client area is the height of the caption
            // with its border. With 24 pixels the click lands 14 left of the right edge and 12
            // below the top.
            const int caption = origin.y - r.top;
            return POINT{r.right - caption / 2 - 2, r.top + caption / 2};
        })};
    }

    // Zero stands for a window that has no X window of its own.
    unsigned long XWindowOf(HWND hwnd) const {
        SdlWindow* w = backend_->WindowOf(hwnd);
        return w ? SdlX11::XWindowOf(w->Handle()) : 0;
    }
    // The focus as the X server sees it, which can differ from what GetFocus says. Keys from
    // xdotool go where this one is.
    unsigned long XFocus() const {
        SdlWindow* w = backend_->WindowOf(MainHwnd());
        const std::optional<SdlX11::Focus> f = w ? SdlX11::CurrentFocus(w->Handle()) : std::nullopt;
        return f ? f->window : 0;
    }

    // After a modal window ended: the dialog is active on both sides, Tab moves the
    // focus and Space toggles the "Show border" check box.
    std::vector<Step> KeyboardReachesTheDialog(const std::string& how) {
        // These values are written by one step and read by a later one. Each call makes new ones,
        // so the cases joined in one run do not see each other's.
        auto focusBefore = std::make_shared<HWND>();
        auto checkedBefore = std::make_shared<bool>();
        auto pending = std::make_shared<HWND>();
        const auto border = [] { return ::GetDlgItem(MainHwnd(), demo_ids::kShowBorder); };
        return {
            WaitFor(how + ": the dialog is active again",
                    [this] {
                        // The program's own view alone is not enough: if the X focus had stayed
                        // elsewhere, the dialog would look active and the Tab below would never
                        // reach it.
                        return ::GetActiveWindow() == MainHwnd() && ::IsWindowEnabled(MainHwnd()) &&
                               PopupMenuWindow::Current() == nullptr && XFocus() == XWindowOf(MainHwnd());
                    }),
            {how + ": Tab", [this, focusBefore] {
                 *focusBefore = ::GetFocus();
                 // The key travels through the X server and the program's loop, so its effect is
                 // waited for in the next step and not checked here.
                 EXPECT_TRUE(server_->Run({"xdotool", "key", "Tab"}));
                 return true;
             }},
            WaitFor(how + ": the focus moved", [focusBefore] { return ::GetFocus() != *focusBefore; }),
            {how + ": Tab to Show border", [this, border, pending] {
                 // Sends one Tab for each stop of the focus. pending remembers where the focus was
                 // when the last Tab went out: with the focus on A a Tab is sent, the ticks that
                 // still find A only wait, and when the focus is on B the next Tab goes out.
                 // Without it every tick would send another Tab and the focus could run past the
                 // check box.
                 if (::GetFocus() == border()) return true;
                 if (*pending == ::GetFocus()) return false; // the last Tab is still on its way
                 *pending = ::GetFocus();
                 EXPECT_TRUE(server_->Run({"xdotool", "key", "Tab"}));
                 return false;
             }},
            {how + ": Space", [this, border, checkedBefore] {
                 *checkedBefore = ::SendMessage(border(), BM_GETCHECK, 0, 0) == BST_CHECKED;
                 EXPECT_TRUE(server_->Run({"xdotool", "key", "space"}));
                 return true;
             }},
            WaitFor(how + ": the check box toggled", [border, checkedBefore] {
                return (::SendMessage(border(), BM_GETCHECK, 0, 0) == BST_CHECKED) != *checkedBefore;
            }),
        };
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // backend goes while its X server still runs, and the server goes last.
    std::unique_ptr<XvfbDisplay> server_;
    std::unique_ptr<ScopedDisplayEnv> env_;
    std::unique_ptr<SdlBackend> backend_;
    TempFolder profile_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    std::uint64_t stepStarted_ = 0;
    bool busy_ = false;
    bool gaveUp_ = false;
    // Not null only while Run is inside the program.
    static inline DesktopTest* current_ = nullptr;
};

// Puts the lists behind one another, so that a test can mix single steps with the groups the
// helpers return.
std::vector<Step> Join(std::vector<std::vector<Step>> parts) {
    std::vector<Step> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST_P(DesktopTest, AfterEveryModalEndTheKeyboardDrivesTheDialog) {
    // The first wait matters for the first case only and holds at once in later ones. The pause
    // keeps a click on the same item in two neighbouring cases from becoming a double click.
    auto calendar = [this](std::string why) {
        return std::vector<Step>{WaitFor("the dialog is up", [] { return Main() && ::IsWindowVisible(MainHwnd()); }),
                                 Pause(),
                                 Click(why + ": click Calendar", [] { return ItemPoint("Calendar"); }),
                                 WaitFor(why + ": the message box is up", ModalUp)};
    };
    auto menu = [this](std::string why) {
        return std::vector<Step>{Pause(), Click(why + ": right click", CaptionPoint, 3),
                                 WaitFor(why + ": the menu is up", [] { return PopupMenuWindow::Current() != nullptr; })};
    };
    // The first Down goes to the first command, so three of them and Return choose the third. The
    // menu steps come first and wait until the menu is up, or the keys would go to the dialog.
    auto itemsState = [this, menu](std::string why) {
        return Join({menu(why), {Keys({"Down", "Down", "Down", "Return"}),
                                 WaitFor(why + ": Item's state is up", ModalUp)}});
    };
    auto okButton = [] { return ActiveControl(IDOK); };
    // Each case ends with the keyboard check, which also leaves the main dialog active for the
    // next case. The last Escape goes to the main dialog itself and ends the program, so Run can
    // return.
    Run(Join({
        calendar("Enter"), {Keys({"Return"})}, KeyboardReachesTheDialog("Enter"),
        calendar("Escape"), {Keys({"Escape"})}, KeyboardReachesTheDialog("Escape"),
        calendar("OK clicked"), {Click("OK", okButton)}, KeyboardReachesTheDialog("OK clicked"),
        calendar("close box"), CloseBox(), KeyboardReachesTheDialog("close box"),
        menu("menu command"), {Keys({"Down", "Return"})}, KeyboardReachesTheDialog("menu command"),
        menu("click outside"), {Click("outside the menu", [] {
            // Eight pixels to the left of the first option is bare dialog, so the click ends the
            // menu without choosing an option.
            RECT r{};
            ::GetWindowRect(::GetDlgItem(MainHwnd(), demo_ids::kStyle1), &r);
            return POINT{r.left - 8, r.top};
        })}, KeyboardReachesTheDialog("click outside"),
        itemsState("Item's state OK"), {Click("OK", okButton)}, KeyboardReachesTheDialog("Item's state OK"),
        itemsState("Item's state Cancel"), {Keys({"Escape"})}, KeyboardReachesTheDialog("Item's state Cancel"),
        {Keys({"Escape"})},
    }));
}

// The mirrored program on a real display: a click on a stripe reaches it where it shows, its
// message box is mirrored too, and that box's close box (ours at the left end of the caption
// without a window manager) closes it.
TEST_P(DesktopTest, TheMirroredProgramTakesClicksWhereItShowsThem) {
    // Set before Run, because the program starts only there; the variable goes back to what it was
    // when the test ends.
    ScopedEnvVar mirrored("PELMORA_RTL", "1");
    const auto isMirrored = [](HWND hwnd) { return (::GetWindowLongPtr(hwnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0; };
    // This is the way to close under the window manager; without one it is replaced by a click on
    // our own close box.
    std::vector<Step> close{Keys({"alt+F4"})};
    if (GetParam() == Desktop::Bare)
        close = {Click("the close box at the left", [] {
            RECT r{};
            ::GetWindowRect(::GetActiveWindow(), &r);
            POINT origin{0, 0};
            ::ClientToScreen(::GetActiveWindow(), &origin);
            // The same measure as in CloseBox, counted from the left edge: a caption of 24 pixels
            // puts the click 14 to the right of that edge. Only the y of the origin is used, as
            // mirroring moves the x.
            const int caption = origin.y - r.top;
            return POINT{r.left + caption / 2 + 2, r.top + caption / 2};
        })};
    Run(Join({
        {WaitFor("the dialog is up", [] { return Main() && ::IsWindowVisible(MainHwnd()); }),
         {"it is mirrored", [&] {
              EXPECT_TRUE(isMirrored(MainHwnd()));
              return true;
          }},
         Pause(),
         Click("click Calendar", [] { return ItemPoint("Calendar"); }),
         WaitFor("the message box is up", ModalUp),
         {"the box is mirrored", [&] {
              EXPECT_TRUE(isMirrored(::GetActiveWindow()));
              return true;
          }}},
        close,
        {WaitFor("the box went", [] { return ::GetActiveWindow() == MainHwnd() && ::IsWindowEnabled(MainHwnd()); }),
         Keys({"Escape"})},
    }));
}

// What xprop says about the X window of `hwnd`: its owner, type and state.
struct Role {
    std::string transientFor; // "" for none, else the owner's window id in hex
    // What follows _NET_WM_WINDOW_TYPE_ in the first type listed, such as "DIALOG"; empty if there
    // is none.
    std::string type;
    bool modal = false;
};

TEST_P(DesktopTest, EveryWindowTellsTheWindowManagerWhoseItIsAndWhatItIs) {
    // Written as the X tools print window ids, so that the text can be passed to them and compared
    // with their answers.
    auto hex = [](unsigned long id) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "0x%lx", id);
        return std::string(buf);
    };
    auto roleOf = [&](HWND hwnd) {
        Role role;
        const std::optional<std::string> out = server_->Output(
            {"xprop", "-id", hex(XWindowOf(hwnd)), "WM_TRANSIENT_FOR", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE"});
        EXPECT_TRUE(out) << "xprop failed";
        if (!out) return role;
        const std::string marker = "window id # ";
        // The id runs from behind the marker to the end of its line. In "WM_TRANSIENT_FOR(WINDOW):
        // window id # 0x600007" the marker starts at 26 and is 12 long, so with the line's end at
        // 46 the length is 46 - 26 - 12 = 8.
        if (std::size_t at = out->find(marker); at != std::string::npos)
            role.transientFor = out->substr(at + marker.size(), out->find('\n', at) - at - marker.size());
        // The underscore at the end makes the search pass over the property's own name, which
        // xprop prints first, and stop at the value.
        const std::string type = "_NET_WM_WINDOW_TYPE_";
        if (std::size_t at = out->find(type); at != std::string::npos)
            role.type = out->substr(at + type.size(), out->find_first_of(",\n", at) - at - type.size());
        role.modal = out->find("_NET_WM_STATE_MODAL") != std::string::npos;
        return role;
    };
    // The centre of the window's frame, the window manager's or ours, on the X screen.
    auto frameCentre = [&](HWND hwnd) {
        // xwininfo measures the X window without the window manager's frame, so the widths of that
        // frame are asked for separately.
        const std::optional<std::string> geometry = server_->Output({"xwininfo", "-id", hex(XWindowOf(hwnd))});
        const std::optional<std::string> extents =
            server_->Output({"xprop", "-id", hex(XWindowOf(hwnd)), "_NET_FRAME_EXTENTS"});
        // Takes the number behind a label of xwininfo's answer, or 0 if the label is missing; stoi
        // skips the blanks between them.
        auto number = [&](const std::string& label) {
            const std::size_t at = geometry ? geometry->find(label) : std::string::npos;
            return at == std::string::npos ? 0 : std::stoi(geometry->substr(at + label.size()));
        };
        int left = 0, right = 0, top = 0, bottom = 0;
        // Without a window manager the property is not there and the four widths stay 0; our own
        // frame is then part of the X window already. The order in the property is left, right,
        // top, bottom.
        if (extents && extents->find(" = ") != std::string::npos)
            std::sscanf(extents->c_str() + extents->find(" = ") + 3, "%d, %d, %d, %d", &left, &right, &top, &bottom);
        // With the X window at 400, a width of 480 and borders of 1, the frame starts at 399 and
        // is 482 wide, so its centre is 399 + 241 = 640.
        return POINT{number("Absolute upper-left X:") - left + (left + right + number("Width:")) / 2,
                     number("Absolute upper-left Y:") - top + (top + bottom + number("Height:")) / 2};
    };
    auto expectCentredOverMain = [&](HWND owned, const std::string& what) {
        const POINT a = frameCentre(owned);
        const POINT b = frameCentre(MainHwnd());
        // Two pixels of play allow for the halves lost when odd sizes are divided.
        EXPECT_NEAR(a.x, b.x, 2) << what;
        EXPECT_NEAR(a.y, b.y, 2) << what;
    };
    // Found by its window class among the top-level windows; null if there is no tooltip.
    auto tooltip = [] {
        for (HWND t : WindowSystem::Instance().TopLevels()) {
            char name[64] = {};
            ::GetClassName(t, name, sizeof name);
            if (std::string(name) == "tooltips_class32") return t;
        }
        return HWND{};
    };
    // Still empty while the list of steps is built and filled by the step "its id". That step has
    // to run before the checks, and the checks must hold this string by reference.
    std::string mainId;
    auto check = [&](std::string what, std::function<HWND()> window, Role expected) {
        return Step{what, [=, this, &mainId] {
                        const HWND hwnd = window();
                        EXPECT_NE(XWindowOf(hwnd), 0u) << what;
                        const Role role = roleOf(hwnd);
                        // "main" in the expected role stands for the id of the main window, which
                        // is known only at run time.
                        EXPECT_EQ(role.transientFor, expected.transientFor == "main" ? mainId : "") << what;
                        EXPECT_EQ(role.type, expected.type) << what;
                        EXPECT_EQ(role.modal, expected.modal) << what;
                        // An owned frame shows the icon its owner shows, if the owner has one.
                        if (expected.transientFor == "main" && (expected.type == "DIALOG")) {
                            // Gives the whole answer of xprop, or an empty text when the window
                            // has no icon.
                            auto icon = [&](const std::string& id) {
                                const std::optional<std::string> out =
                                    server_->Output({"xprop", "-id", id, "_NET_WM_ICON"});
                                return out && out->find("Icon (") != std::string::npos ? *out : std::string();
                            };
                            const std::string own = icon(hex(XWindowOf(hwnd))), owner = icon(mainId);
                            // Only what follows the equals sign is compared. If neither window has
                            // an icon, both texts are empty; find then gives npos, adding 1 wraps
                            // to 0, and two empty texts are compared.
                            EXPECT_EQ(own.substr(own.find('=') + 1), owner.substr(owner.find('=') + 1)) << what;
                        }
                        // Every window is in the main window's group, which names a real window.
                        const std::optional<std::string> hints =
                            server_->Output({"xprop", "-id", hex(XWindowOf(hwnd)), "WM_HINTS"});
                        const std::size_t at = hints ? hints->find("group leader: ") : std::string::npos;
                        EXPECT_NE(at, std::string::npos) << what << (hints ? *hints : "");
                        if (at != std::string::npos) {
                            // 14 is the length of "group leader: ". The ids are compared as
                            // numbers, so a different spelling of the same id does no harm.
                            EXPECT_EQ(std::stoul(hints->substr(at + 14), nullptr, 16), std::stoul(mainId, nullptr, 16))
                                << what;
                        }
                        return true;
                    }};
    };
    // Whether the user may minimise and maximise the window, as the Motif hints and the
    // window manager's allowed actions say; a window without the boxes that cannot be
    // resized is also fixed in size. Openbox lets a resizable window be maximised whatever
    // the hints say, so its allowed actions are read only for fixed windows.
    auto boxes = [&](std::string what, std::function<HWND()> window, bool expected, bool resizable = false) {
        // The step never asks to be repeated: if xprop gives no answer, the failure is noted and
        // the run goes on.
        return Step{what + ": minimise and maximise", [=, this] {
                        const std::string id = hex(XWindowOf(window()));
                        const std::optional<std::string> out = server_->Output(
                            {"xprop", "-id", id, "_MOTIF_WM_HINTS", "_NET_WM_ALLOWED_ACTIONS", "WM_NORMAL_HINTS"});
                        EXPECT_TRUE(out) << "xprop failed";
                        if (!out) return true;
                        long flags = 0, functions = 0;
                        // 35 is the length of the searched text, so the scan starts at the first
                        // value. The first two values are the flags and the functions; both stay 0
                        // if the property is missing.
                        if (std::size_t at = out->find("_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = "); at != std::string::npos)
                            std::sscanf(out->c_str() + at + 35, "%li, %li", &flags, &functions);
                        constexpr long kFunctionsGiven = 1, kMinimize = 8, kMaximize = 16;
                        // Without the flag for functions the hints restrict nothing, so both boxes
                        // are allowed. With flags 1 and functions 36 (move and close) the test of
                        // 8 and 16 gives 0, and they are not.
                        const bool motifAllows = !(flags & kFunctionsGiven) || (functions & (kMinimize | kMaximize));
                        EXPECT_EQ(motifAllows, expected) << what << "\n" << *out;
                        const bool managed = out->find("_NET_WM_ALLOWED_ACTIONS(ATOM)") != std::string::npos;
                        // Only a window manager writes the allowed actions, so the property has to
                        // be there under openbox and missing without it.
                        EXPECT_EQ(managed, GetParam() == Desktop::Openbox) << what;
                        // Openbox keeps its own minimise for every framed window, whatever the hints say.
                        if (managed && expected) {
                            EXPECT_NE(out->find("_NET_WM_ACTION_MINIMIZE"), std::string::npos) << what;
                        }
                        if (managed && !resizable) {
                            EXPECT_EQ(out->find("_NET_WM_ACTION_MAXIMIZE") != std::string::npos, expected) << what;
                        }
                        if (expected || resizable) return true;
                        const std::optional<std::string> geometry = server_->Output({"xwininfo", "-id", id});
                        int width = 0, height = 0, minW = 0, minH = 0, maxW = 0, maxH = 0;
                        // A blank or line break in the format matches any run of white space, so
                        // the indentation of xwininfo's lines does not matter.
                        if (geometry && geometry->find("Width: ") != std::string::npos)
                            std::sscanf(geometry->c_str() + geometry->find("Width: "), "Width: %d\n Height: %d", &width, &height);
                        if (std::size_t at = out->find("minimum size: "); at != std::string::npos)
                            std::sscanf(out->c_str() + at, "minimum size: %d by %d", &minW, &minH);
                        if (std::size_t at = out->find("maximum size: "); at != std::string::npos)
                            std::sscanf(out->c_str() + at, "maximum size: %d by %d", &maxW, &maxH);
                        // Guards the comparisons below: if nothing could be read, all the numbers
                        // would be 0 and would agree with one another.
                        EXPECT_GT(width, 0) << what;
                        // A window is fixed in size when its smallest and its largest allowed size
                        // are both the size it has.
                        EXPECT_EQ(minW, width) << what;
                        EXPECT_EQ(maxW, width) << what;
                        EXPECT_EQ(minH, height) << what;
                        EXPECT_EQ(maxH, height) << what;
                        return true;
                    }};
    };
    Run({
        WaitFor("the dialog is up", [] { return Main() && ::IsWindowVisible(MainHwnd()); }),
        {"its id", [&] {
             // Has to be the first step after the dialog is up, since the checks that follow
             // compare with this id.
             mainId = hex(XWindowOf(MainHwnd()));
             return true;
         }},
        check("the main dialog", MainHwnd, {"", "NORMAL", false}),
        boxes("the main dialog", MainHwnd, false, true),
        {"the dialog is where it was put, a window manager or not", [&] {
             const std::optional<std::string> geometry = server_->Output({"xwininfo", "-id", hex(XWindowOf(MainHwnd()))});
             auto number = [&](const std::string& label) {
                 const std::size_t at = geometry ? geometry->find(label) : std::string::npos;
                 // A missing label gives -1 here and not 0, so it cannot pass for a window at the
                 // edge of the screen.
                 return at == std::string::npos ? -1 : std::stoi(geometry->substr(at + label.size()));
             };
             // Where the window system meant the X window to be: its client area under a
             // window manager, the whole window (its own frame) without one.
             RECT meant{};
             ::GetWindowRect(MainHwnd(), &meant);
             EXPECT_EQ(number("Absolute upper-left X:"), meant.left);
             EXPECT_EQ(number("Absolute upper-left Y:"), meant.top);
             // It opened centred on the screen.
             EXPECT_NEAR((meant.left + meant.right) / 2, 640, 1);
             // 640 and 400 are the middle of the screen that SetUp starts; one pixel of play
             // covers the division of an odd size.
             EXPECT_NEAR((meant.top + meant.bottom) / 2, 400, 1);
             return true;
         }},
        check("the tooltip", tooltip, {"main", "TOOLTIP", false}),
        Pause(),
        Click("Calendar", [] { return ItemPoint("Calendar"); }),
        WaitFor("the message box is up", ModalUp),
        check("the message box", ::GetActiveWindow, {"main", "DIALOG", true}),
        boxes("the message box", ::GetActiveWindow, false),
        {"the box is centred", [&] {
             expectCentredOverMain(::GetActiveWindow(), "the message box");
             return true;
         }},
        Keys({"Return"}),
        WaitFor("the box went", [] { return ::GetActiveWindow() == MainHwnd(); }),
        Pause(),
        Click("right click", CaptionPoint, 3),
        WaitFor("the menu is up", [] { return PopupMenuWindow::Current() != nullptr; }),
        check("the menu", [] { return PopupMenuWindow::Current()->GetSafeHwnd(); }, {"main", "POPUP_MENU", false}),
        Keys({"Down", "Down", "Down", "Return"}),
        WaitFor("Item's state is up", ModalUp),
        check("Item's state", ::GetActiveWindow, {"main", "DIALOG", true}),
        boxes("Item's state", ::GetActiveWindow, false),
        {"Item's state is centred", [&] {
             expectCentredOverMain(::GetActiveWindow(), "Item's state");
             return true;
         }},
        Keys({"Escape"}),
        WaitFor("Item's state went", [] { return ::GetActiveWindow() == MainHwnd(); }),
        Keys({"Escape"}),
    });
}

// Another program takes the keyboard: no window of ours is active any more; a click on
// the dialog makes it active again, with the keyboard.
TEST_P(DesktopTest, AnotherProgramTakesTheKeyboardAndAClickBringsItBack) {
    if (XvfbDisplay::FindProgram("xlogo").empty()) GTEST_SKIP() << "xlogo is not installed";
    // Set by a step and used after Run; it stays -1 if the program ended before that step.
    pid_t other = -1;
    Run(Join({
        {WaitFor("the dialog is up", [] { return Main() && ::IsWindowVisible(MainHwnd()); }),
         {"another program", [&] {
              // Spawn leaves the program running beside ours. The tool step below first waits for
              // its window to appear and then for the focus to have moved there, so it cannot be
              // too early.
              other = server_->Spawn({"xlogo", "-geometry", "100x100+5+5"});
              EXPECT_GT(other, 0);
              return true;
          }},
         Tool("it has the keyboard", {"search", "--sync", "--class", "xlogo", "windowfocus", "--sync", "%1"}),
         WaitFor("none of ours is active", [] { return ::GetActiveWindow() == nullptr; }),
         Pause(),
         Click("a click on the dialog", [] {
             RECT r{};
             ::GetWindowRect(::GetDlgItem(MainHwnd(), demo_ids::kStyle1), &r);
             // Beside the option and not on it, so the click activates the dialog without changing
             // the style.
             return POINT{r.left - 8, r.top};
         })},
        KeyboardReachesTheDialog("clicked back"),
        {Keys({"Escape"})},
    }));
    // Only a child that was really started is waited for.
    if (other > 0) XvfbDisplay::Wait(other, 0ms);
}

// A drag of the splitter released below the window, after a message box closed with the
// mouse: the capture ends there, and hovering and pressing a button show again.
TEST_P(DesktopTest, AfterAReleaseOutsideTheWindowHoverAndPressShowAgain) {
    // Turns a rectangle of the control into screen coordinates; it is passed as two points, its
    // corners.
    auto onScreen = [](const RECT& r) {
        RECT out = r;
        ::MapWindowPoints(Main()->GetTabCtrl().GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&out), 2);
        return out;
    };
    // The first item that shows as a button and is enabled, since a disabled one need not change
    // its look under the mouse.
    auto button = [&] {
        PelmoraTabCtrl& c = Main()->GetTabCtrl();
        for (int i = 0; i < c.GetItemCount(); ++i)
            if (PelmoraTabCtrl::Item* item = c.GetItem(static_cast<unsigned>(i)); item->visible && item->inButtonBar && !item->disabled)
                return onScreen(item->rect);
        ADD_FAILURE() << "no button";
        return RECT{};
    };
    // Copies the rectangle row by row from a picture of the X screen, so it sees what is really
    // displayed. Right and bottom are not included. Two copies of the same rectangle can be
    // compared as they are; a failed capture gives an empty one.
    auto pixels = [&](const RECT& r) {
        std::vector<std::uint32_t> out;
        const std::optional<XvfbDisplay::Screenshot> shot = server_->Capture();
        EXPECT_TRUE(shot);
        if (!shot) return out;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) out.push_back(shot->At(x, y));
        return out;
    };
    RECT target{};
    pid_t drag = -1;
    std::vector<std::uint32_t> normal, hovered;
    Run({
        WaitFor("the dialog is up", [] { return Main() && ::IsWindowVisible(MainHwnd()); }),
        Pause(),
        Click("Tasks", [] { return ItemPoint("Tasks"); }),
        WaitFor("the message box is up", ModalUp),
        Click("OK", [] { return ActiveControl(IDOK); }),
        WaitFor("the box went", [] { return ::GetActiveWindow() == MainHwnd() && ::IsWindowEnabled(MainHwnd()); }),
        Pause(),
        {"drag the splitter below the window", [&] {
             // The button goes down on the splitter, the pointer moves 40 pixels down and then to
             // 40 below the dialog's bottom edge, where the button is released. For a dialog that
             // ends at 600 the release is at 640.
             const POINT grip = Centre(onScreen(Main()->GetTabCtrl().GetSplitterRect()));
             RECT window{};
             ::GetWindowRect(MainHwnd(), &window);
             // Played while the dialog goes on handling what comes, as with a user's hand.
             drag = server_->Spawn({"xdotool", "mousemove", std::to_string(grip.x), std::to_string(grip.y),
                                    "sleep", "0.1", "mousedown", "1", "sleep", "0.1", "mousemove",
                                    std::to_string(grip.x), std::to_string(grip.y + 40), "sleep", "0.1",
                                    "mousemove", std::to_string(grip.x), std::to_string(window.bottom + 40),
                                    "sleep", "0.2", "mouseup", "1"});
             EXPECT_GT(drag, 0);
             return true;
         }},
        WaitFor("the drag was played", [&] {
            int status = 0;
            // waitpid gives 0 while the child runs and its id once it has ended, which also clears
            // the child away. If the start failed there is nothing to wait for, and that failure
            // is already noted.
            return drag <= 0 || ::waitpid(drag, &status, WNOHANG) == drag;
        }),
        WaitFor("the capture ended", [] { return ::GetCapture() == nullptr && !(::GetKeyState(VK_LBUTTON) & 0x8000); }),
        {"a button as it is", [&] {
             // The pointer is still below the window here, so this picture shows the button
             // without hover. It has to be taken before the mouse moves onto it.
             target = button();
             normal = pixels(target);
             const POINT c = Centre(target);
             EXPECT_TRUE(server_->Run({"xdotool", "mousemove", std::to_string(c.x), std::to_string(c.y)}));
             return true;
         }},
        WaitFor("it shows the hover look", [&] {
            // Every poll takes a new picture, and the last one stays in hovered for the comparison
            // in the pressed step.
            hovered = pixels(target);
            return hovered != normal;
        }),
        Tool("press", {"mousedown", "1"}),
        WaitFor("it shows the pressed look", [&] {
            const std::vector<std::uint32_t> pressed = pixels(target);
            // It has to differ from both earlier pictures, as falling back from hover to the
            // normal look is a change too but no press.
            return pressed != hovered && pressed != normal;
        }),
        Tool("release", {"mouseup", "1"}),
        Pause(),
        Keys({"Escape"}),
    });
}

// The drags of ReorderScriptTest played by a hand through X: press, moves, release. They
// leave the order the script's press, moves and release leave on the headless screen.
TEST_P(DesktopTest, ARealDragMovesItemsAsTheScriptsDragDoes) {
    // Lists the items in the control's order and marks those in the button bar, so a move between
    // stripes and buttons shows in the comparison as well.
    auto order = [] {
        PelmoraTabCtrl& c = Main()->GetTabCtrl();
        std::vector<std::string> out;
        for (int i = 0; i < c.GetItemCount(); ++i) {
            PelmoraTabCtrl::Item* item = c.GetItem(static_cast<unsigned>(i));
            out.push_back((item->inButtonBar ? "button " : "") + c.GetItemText(item));
        }
        return out;
    };
    // Each drag has its own process id, shared between the step that starts the tool and the one
    // that waits for it.
    auto drag = [this](const std::string& from, const std::string& to) {
        auto played = std::make_shared<pid_t>(-1);
        return std::vector<Step>{
            Pause(),
            {"drag " + from + " to " + to, [this, from, to, played] {
                 // Both places are taken before the button goes down, while the items stand still.
                 // The pointer first moves 8 pixels and then to the target, so the control sees a
                 // movement under way and not just one jump.
                 const POINT a = ItemPoint(from);
                 const POINT b = ItemPoint(to);
                 *played = server_->Spawn({"xdotool", "mousemove", std::to_string(a.x), std::to_string(a.y), "sleep",
                                           "0.1", "mousedown", "1", "sleep", "0.1", "mousemove", std::to_string(a.x),
                                           std::to_string(a.y + 8), "sleep", "0.1", "mousemove", std::to_string(b.x),
                                           std::to_string(b.y), "sleep", "0.1", "mouseup", "1"});
                 EXPECT_GT(*played, 0);
                 return true;
             }},
            WaitFor("the drag was played",
                    [played] {
                        int status = 0;
                        return *played <= 0 || ::waitpid(*played, &status, WNOHANG) == *played;
                    }),
            WaitFor("the drop", [] { return ::GetCapture() == nullptr && !Main()->GetTabCtrl().IsDraggingItem(); }),
        };
    };
    std::vector<std::string> afterFirst;
    Run(Join({
        {WaitFor("the dialog is up", [] { return Main() && ::IsWindowVisible(MainHwnd()); })},
        drag("Calendar", "Notes"),
        {{"the first order", [&] {
             // Kept until the second drag is over; both orders are compared together in the last
             // step.
             afterFirst = order();
             return true;
         }}},
        drag("Shortcuts", "Mail"),
        {{"the second order", [&] {
             // Calendar dropped on Notes, below it, lands behind it. Shortcuts dropped on Mail,
             // above it, lands before it and becomes a stripe; there are still six stripes, so the
             // last one, Calendar, becomes a button.
             EXPECT_EQ(afterFirst, (std::vector<std::string>{"Mail", "Contacts", "Tasks", "Business Affairs", "Notes",
                                                             "Calendar", "button Folder List", "button Shortcuts"}));
             EXPECT_EQ(order(), (std::vector<std::string>{"Shortcuts", "Mail", "Contacts", "Tasks", "Business Affairs",
                                                          "Notes", "button Calendar", "button Folder List"}));
             // A click on Calendar opens a message box, as other tests here rely on, so an active
             // main dialog shows that the drag was not taken for a click.
             EXPECT_EQ(::GetActiveWindow(), MainHwnd()) << "no click opened a message box";
             return true;
         }}},
        {Keys({"Escape"})},
    }));
}

// The pane collapsed with a real click on its chevron keeps its right edge; a bar button opens
// the flyout as a window of its own beside the bar, a click elsewhere closes it, the band opens
// it again and Escape closes it with the keyboard back on the pane; the chevron expands.
TEST_P(DesktopTest, TheCollapsedPaneOpensAndClosesItsFlyout) {
    // A function and not a pointer, because the control does not exist yet while the steps are
    // built.
    const auto pane = [] { return &Main()->GetTabCtrl(); };
    const auto onScreen = [pane](const RECT& r) {
        POINT p = Centre(r);
        ::ClientToScreen(pane()->GetSafeHwnd(), &p);
        return p;
    };
    // The window of the Tasks list. Its parent tells where the list is at the moment: in the
    // flyout or back in the pane.
    const auto tasksWnd = [pane] {
        for (int i = 0; i < pane()->GetItemCount(); ++i)
            if (PelmoraTabCtrl::Item* item = pane()->GetItem(static_cast<unsigned>(i)); item->text == "Tasks") return item->wnd;
        return HWND{};
    };
    // The pane's place before collapsing, against which the bar, the flyout and the expanded pane
    // are measured.
    auto expanded = std::make_shared<RECT>();
    Run(Join({
        {WaitFor("the dialog is up", [] { return Main() && ::IsWindowVisible(MainHwnd()); })},
        {{"the pane's place", [pane, expanded] {
             ::GetWindowRect(pane()->GetSafeHwnd(), expanded.get());
             return true;
         }}},
        {Pause(), Click("the chevron", [pane, onScreen] { return onScreen(pane()->GetCollapseButtonRect()); })},
        {WaitFor("collapsed at the right edge", [pane, expanded] {
            RECT r{};
            ::GetWindowRect(pane()->GetSafeHwnd(), &r);
            // The right edge stays and the left one moves. All of it is one condition, so a state
            // halfway through the change is simply polled again.
            return pane()->IsCollapsed() && r.right == expanded->right && r.right - r.left == pane()->GetCollapsedWidth();
        })},
        {Pause(), Click("Tasks on the bar", [] { return ItemPoint("Tasks"); })},
        {WaitFor("the selection's message box", [] { return ModalUp(); }), Keys({"Return"})},
        {WaitFor("the flyout shows Tasks", [this, pane, tasksWnd] {
            const HWND flyout = pane()->GetFlyoutWindow();
            // The list has to be a child of the flyout, and the flyout needs an X window of its
            // own, or it could not show outside the pane.
            return flyout && ::IsWindowVisible(flyout) && ::GetParent(tasksWnd()) == flyout && XWindowOf(flyout) != 0;
        })},
        {{"its place", [pane, expanded] {
             RECT r{};
             ::GetWindowRect(pane()->GetFlyoutWindow(), &r);
             RECT bar{};
             ::GetWindowRect(pane()->GetSafeHwnd(), &bar);
             // The flyout ends where the bar begins and is as wide as the expanded pane was: with
             // the bar at 900 and a pane of 200 it covers 700 to 900.
             EXPECT_EQ(r.right, bar.left);
             EXPECT_EQ(r.right - r.left, expanded->right - expanded->left);
             return true;
         }}},
        {Pause(), Click("the dialog beside it", [] {
             RECT r{};
             ::GetWindowRect(MainHwnd(), &r);
             // Eight pixels inside the dialog's lower left corner, away from the pane at the
             // right.
             return POINT{r.left + 8, r.bottom - 8};
         })},
        {WaitFor("closed, the list back in the pane", [pane, tasksWnd] {
            // The list is back under the pane but hidden, since the pane is still collapsed and
            // has no room to show it.
            return !pane()->IsFlyoutOpen() && ::GetParent(tasksWnd()) == pane()->GetSafeHwnd() && !::IsWindowVisible(tasksWnd());
        })},
        {Pause(), Click("the band", [pane, onScreen] { return onScreen(pane()->GetBandRect()); })},
        {WaitFor("open again", [pane] { return pane()->IsFlyoutOpen(); }), Keys({"Escape"})},
        {WaitFor("Escape closed it, the pane has the keyboard", [pane] {
            // This Escape ends only the flyout; the dialog stays open, and the Escape at the end
            // of the list is the one that closes it.
            return !pane()->IsFlyoutOpen() && ::GetFocus() == pane()->GetSafeHwnd();
        })},
        {Pause(), Click("the chevron on the bar", [pane, onScreen] { return onScreen(pane()->GetCollapseButtonRect()); })},
        {WaitFor("expanded where it was", [pane, expanded] {
            RECT r{};
            ::GetWindowRect(pane()->GetSafeHwnd(), &r);
            // All four edges have to be as before, and the selected list has to show again.
            return !pane()->IsCollapsed() && ::EqualRect(&r, expanded.get()) && ::IsWindowVisible(pane()->GetSelected()->wnd);
        })},
        {Keys({"Escape"})},
    }));
}

// Every TEST_P above runs once on each desktop, with its own server, backend and profile each
// time.
INSTANTIATE_TEST_SUITE_P(Desktops, DesktopTest, ::testing::Values(Desktop::Bare, Desktop::Openbox), DesktopName);

}  // namespace
