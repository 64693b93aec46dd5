#pragma once
// The popup in which a collapsed pane shows its selected item's window beside the bar.

#include "platform/base/BaseTypes.h"
#include "platform/core/CWnd.h"

#include <cstdint>
#include <string>

class PelmoraTabCtrl;

// Borrows the item's window while open (it becomes the popup's child) and gives it back to
// the pane, hidden, when it closes. It closes itself on a press outside it and outside the
// pane, on Escape inside it (the pane's bar takes the focus then), and when the pane moved
// or went out of sight (its window moved or minimised, say).
class PelmoraTabCtrlFlyout : public CWnd {
public:
    explicit PelmoraTabCtrlFlyout(PelmoraTabCtrl& ctrl);
    ~PelmoraTabCtrlFlyout() override;
    PelmoraTabCtrlFlyout(const PelmoraTabCtrlFlyout&) = delete;
    PelmoraTabCtrlFlyout& operator=(const PelmoraTabCtrlFlyout&) = delete;

    // Where a popup of `size` goes beside `bar` (screen rectangles): on the side toward the
    // content (right of the bar when `towardRight`) when it fits on `screen` there, else on
    // the other side when it fits there, and moved onto the screen as far as it can be.
    static RECT Place(const RECT& bar, SIZE size, bool towardRight, const RECT& screen);

    // Shows `content` (a child of the pane) filling a popup of `size` beside the pane and gives
    // it the focus. False, and nothing changes, when a popup cannot be made or `content` is
    // not a window; an open flyout closes first.
    bool Open(HWND content, const std::string& title, SIZE size, bool towardRight);
    // Gives the window back to the pane, hidden, and destroys the popup; nothing when closed.
    void Close();
    bool IsOpen() const { return GetSafeHwnd() != nullptr; }
    // The window it shows; null while closed.
    HWND Content() const { return content_; }

private:
    // Every message of the loops passes here while open: presses outside and Escape inside.
    bool Watch(const MSG& msg);
    bool Within(HWND hwnd) const;

    PelmoraTabCtrl& ctrl_;
    HWND content_ = nullptr;
    std::uint64_t watcher_ = 0;
    RECT pane_{}; // the pane on the screen when it opened: a move of its window closes it

};
