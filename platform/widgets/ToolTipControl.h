#pragma once
// The behaviour of windows of class "tooltips_class32": a list of tools (a window,
// an id, a rectangle in that window's client coordinates and a text) and a popup
// that shows a tool's text. Mouse messages relayed to it (TTM_RELAYEVENT) drive
// the tip: resting on a tool for the initial delay shows the text near the cursor;
// leaving the tool, a button press or the auto-pop delay hide it. Timing runs on
// the window system's clock and timers, so tests use the virtual clock.

#include "platform/base/Export.h"
#include "platform/core/WindowApi.h"
#include "platform/widgets/ToolTipAccessible.h"
#include "platform/widgets/ToolTipTracker.h"

#include <memory>

#include <string>

class PELMORA_API ToolTipControl {
public:
    static constexpr const char* kClassName = "tooltips_class32";
    static void RegisterClass();
    // The control behind a tooltip window, or null.
    static ToolTipControl* Find(HWND hwnd);

    explicit ToolTipControl(HWND hwnd) : hwnd_(hwnd) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    // The text that shows, or null.
    const char* GetShownText() const;
    const ToolTipTracker& Tracker() const { return tracker_; }

private:
    LRESULT OnRelay(const MSG* msg);
    void Sync();  // brings the window and its timer in line with the tracker
    void Paint();
    bool HasDropShadow() const;

    HWND hwnd_;
    ToolTipTracker tracker_;
    bool visible_ = false;
    std::string shownText_;
    UINT_PTR timer_ = 0;
    std::unique_ptr<ToolTipAccessible> node_;  // made when the accessibility bus first asks
};
