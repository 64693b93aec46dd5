#pragma once
// Plays input steps into the window system while the program's dialogs run, one step
// per tick of a thread timer: a tick comes only when every message the previous step
// caused has been handled (timers come last in the loop), and it keeps coming inside
// the modal loops of message boxes, menus and dialogs. Input arrives the way a backend
// delivers it, so it works the same on the in-memory screen and on a desktop.
//
// Points are in the main window's client coordinates.

#include "demo/Script.h"

#include "platform/base/BaseTypes.h"
#include "platform/base/Geometry.h"

#include <functional>
#include <string>
#include <vector>

class ScriptRunner {
public:
    using ScreenshotFunction = std::function<bool(const std::string& path)>;
    enum class AtEnd { KeepRunning, CloseMainWindow };

    ScriptRunner(std::vector<ScriptStep> steps, ScreenshotFunction screenshot,
                 std::string finalScreenshot, AtEnd atEnd);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Arms the first tick; steps begin once a message loop runs.
    bool Start();
    bool Finished() const { return next_ >= steps_.size() && done_; }
    // Empty unless a step could not be carried out ("line N: ...").
    const std::string& Error() const { return error_; }
    // Empty unless the dialog closed with steps still to play ("the dialog closed before
    // line N; K steps were not run"): a script that stops short must not pass for a whole one.
    std::string Unplayed() const;

    // Milliseconds between two steps: long enough for hover timers to run in between.
    static constexpr UINT kStepGapMs = 20;

private:
    static void OnTick(HWND, UINT, UINT_PTR id, DWORD);
    void Tick();
    void Run(const ScriptStep& step);
    void Arm(UINT delayMs);
    void Finish();
    // Asks the main window to close and arms one more tick that ends every loop if that
    // was not enough (a modal window or a menu holds the program).
    void EndProgram();
    bool ToScreen(int x, int y, POINT* screen);

    std::vector<ScriptStep> steps_;
    ScreenshotFunction screenshot_;
    std::string finalScreenshot_;
    AtEnd atEnd_;
    std::size_t next_ = 0;
    UINT_PTR timer_ = 0;
    bool done_ = false;
    HWND ending_ = nullptr; // the main window EndProgram asked to close; its last tick is armed
    std::string error_;
};
