#include "demo/ScriptRunner.h"

#include "platform/app/CWinApp.h"
#include "platform/base/QuotedText.h"
#include "platform/core/CWnd.h"
#include "platform/core/WindowApi.h"
#include "platform/core/WindowSystem.h"

#include <algorithm>
#include <utility>

namespace {

// The runner whose timer is armed; thread timers carry no object of their own.
ScriptRunner* g_active = nullptr;

InputSink& Input() { return WindowSystem::Instance(); }

// The pointer itself goes there too, so whatever polls its position (hover, tooltips) sees it.
void PointerTo(POINT pt) {
    ::SetCursorPos(pt.x, pt.y);
    Input().MouseMoved(pt);
}

// Null also when the application still points to a window object without a handle, so a result
// that is not null has a window behind it.
CWnd* MainWindow() {
    CWinApp* app = AfxGetApp();
    CWnd* main = app ? app->m_pMainWnd : nullptr;
    return main && main->GetSafeHwnd() ? main : nullptr;
}

} // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps, ScreenshotFunction screenshot,
                           std::string finalScreenshot, AtEnd atEnd)
    : steps_(std::move(steps)), screenshot_(std::move(screenshot)),
      finalScreenshot_(std::move(finalScreenshot)), atEnd_(atEnd) {}

ScriptRunner::~ScriptRunner() {
    if (timer_)
        ::KillTimer(nullptr, timer_);
    // A runner whose Start was refused must not clear the entry of the one that is playing.
    if (g_active == this)
        g_active = nullptr;
}

bool ScriptRunner::Start() {
    if (g_active && g_active != this)
        return false; // one script at a time
    g_active = this;
    next_ = 0;
    done_ = false;
    ending_ = nullptr;
    error_.clear();
    Arm(kStepGapMs);
    return timer_ != 0;
}

void ScriptRunner::Arm(UINT delayMs) {
    if (timer_)
        ::KillTimer(nullptr, timer_);
    // Without a window SetTimer ignores the id passed in and returns a new one, which OnTick
    // compares.
    timer_ = ::SetTimer(nullptr, 0, delayMs, &ScriptRunner::OnTick);
}

void ScriptRunner::OnTick(HWND, UINT, UINT_PTR id, DWORD) {
    // Ignores a tick left over from a timer that Arm or Finish has since replaced or killed.
    if (g_active && g_active->timer_ == id)
        g_active->Tick();
}

void ScriptRunner::Tick() {
    if (ending_) {
        // Every message of the close request has been handled and the main window is still
        // there: a modal window or a menu holds it. A quit ends each of their loops and then
        // the main dialog's, which keeps its arrangement as at any other end.
        const HWND ending = std::exchange(ending_, nullptr);
        ::KillTimer(nullptr, timer_);
        timer_ = 0;
        if (CWnd* main = MainWindow(); main && main->GetSafeHwnd() == ending)
            ::PostQuitMessage(0);
        return;
    }
    if (!MainWindow()) {
        // The main window is not up yet (or already gone): try again shortly, or stop
        // once the program is past its dialog.
        if (next_ == 0) {
            Arm(kStepGapMs);
            return;
        }
        if (error_.empty())
            error_ = Unplayed();
        Finish();
        return;
    }
    if (next_ >= steps_.size()) {
        Finish();
        return;
    }
    const ScriptStep& step = steps_[next_++];
    Run(step);
    // After a closing last step the script is over at once: the loops end with the dialog.
    if (!error_.empty() || (next_ >= steps_.size() && step.kind == ScriptStep::Kind::Close)) {
        Finish();
        return;
    }
    Arm(step.kind == ScriptStep::Kind::Wait ? static_cast<UINT>(std::max(step.x, 1)) : kStepGapMs);
}

// Without a main window *screen is left alone, and Run skips the mouse step without an error.
bool ScriptRunner::ToScreen(int x, int y, POINT* screen) {
    CWnd* main = MainWindow();
    if (!main)
        return false;
    *screen = POINT{x, y};
    main->ClientToScreen(screen);
    return true;
}

void ScriptRunner::Run(const ScriptStep& step) {
    using Kind = ScriptStep::Kind;
    POINT pt{};
    switch (step.kind) {
    case Kind::Move:
        if (ToScreen(step.x, step.y, &pt))
            PointerTo(pt);
        break;
    case Kind::Click:
    case Kind::DoubleClick:
    case Kind::RightClick:
    case Kind::Press:
    case Kind::Release: {
        if (!ToScreen(step.x, step.y, &pt))
            break;
        const MouseButton button = step.kind == Kind::RightClick ? MouseButton::Right : MouseButton::Left;
        PointerTo(pt);
        const int clicks = step.kind == Kind::DoubleClick ? 2 : 1;
        for (int i = 0; i < clicks; ++i) {
            if (step.kind != Kind::Release)
                Input().MouseButtonChanged(button, true, pt);
            if (step.kind != Kind::Press)
                Input().MouseButtonChanged(button, false, pt);
        }
        break;
    }
    case Kind::Key:
        for (unsigned modifier : step.modifiers)
            Input().KeyChanged(modifier, true, false);
        Input().KeyChanged(step.key, true, false);
        if (step.character)
            Input().CharTyped(step.character);
        Input().KeyChanged(step.key, false, false);
        for (auto m = step.modifiers.rbegin(); m != step.modifiers.rend(); ++m)
            Input().KeyChanged(*m, false, false);
        break;
    case Kind::Type:
        for (char32_t c : step.text)
            Input().CharTyped(c);
        break;
    case Kind::Wait:
        break; // the next tick comes that much later
    case Kind::Resize: {
        CWnd* main = MainWindow();
        RECT window{};
        RECT client{};
        main->GetWindowRect(&window);
        main->GetClientRect(&client);
        // Keep the frame as it is: the new window size is the client size plus the frame.
        const int frameW = (window.right - window.left) - (client.right - client.left);
        const int frameH = (window.bottom - window.top) - (client.bottom - client.top);
        Input().TopLevelMoved(main->GetSafeHwnd(), RECT{window.left, window.top,
                                                        window.left + step.x + frameW,
                                                        window.top + step.y + frameH});
        break;
    }
    case Kind::Screenshot:
        if (!screenshot_ || !screenshot_(step.path))
            error_ = "line " + std::to_string(step.line) + ": cannot write the screenshot " + QuotedText::Of(step.path);
        break;
    case Kind::Close: {
        HWND target = ::GetActiveWindow();
        if (!target)
            target = MainWindow()->GetSafeHwnd();
        Input().CloseRequested(target);
        break;
    }
    }
}

std::string ScriptRunner::Unplayed() const {
    if (done_ || next_ >= steps_.size())
        return {};
    const std::size_t left = steps_.size() - next_;
    return "the dialog closed before line " + std::to_string(steps_[next_].line) + "; " + std::to_string(left) +
           (left == 1 ? " step was" : " steps were") + " not run";
}

void ScriptRunner::Finish() {
    if (timer_)
        ::KillTimer(nullptr, timer_);
    timer_ = 0;
    next_ = steps_.size();
    if (done_)
        return;
    done_ = true;
    if (error_.empty() && !finalScreenshot_.empty() && MainWindow()) {
        if (!screenshot_ || !screenshot_(finalScreenshot_))
            error_ = "cannot write the screenshot " + QuotedText::Of(finalScreenshot_);
    }
    if (atEnd_ == AtEnd::CloseMainWindow || !error_.empty())
        EndProgram();
}

void ScriptRunner::EndProgram() {
    CWnd* main = MainWindow();
    if (!main)
        return;
    // As a user closes it; a main window that a modal one disables does not take it.
    ending_ = main->GetSafeHwnd();
    Input().CloseRequested(ending_);
    Arm(kStepGapMs);
}
