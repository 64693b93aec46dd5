/*
 * Keeps a log of window messages and turns it into readable lines for comparison. RecordingWnd
 * writes each message to a shared MessageRecorder before it is handled, so several windows can
 * feed one log and their order relative to each other is preserved. Entries keep the raw numbers,
 * and MessageName translates them only when Log or Take builds the lines.
 */
#include "support/MessageRecorder.h"

#include <algorithm>
#include <cstdio>

// Searches the table from the top and falls back to hexadecimal, so 0x0401 comes out as "0x0401".
std::string MessageName(UINT message) {
    struct Name {
        UINT message;
        const char* name;
    };
    static constexpr Name kNames[] = {
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_ENABLE, "WM_ENABLE"},
        {WM_SETTEXT, "WM_SETTEXT"},
        {WM_GETTEXT, "WM_GETTEXT"},
        {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
        {WM_PAINT, "WM_PAINT"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
        {WM_SETCURSOR, "WM_SETCURSOR"},
        {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
        {WM_SETFONT, "WM_SETFONT"},
        {WM_GETFONT, "WM_GETFONT"},
        {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
        {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_NOTIFY, "WM_NOTIFY"},
        {WM_CONTEXTMENU, "WM_CONTEXTMENU"},
        {WM_STYLECHANGING, "WM_STYLECHANGING"},
        {WM_STYLECHANGED, "WM_STYLECHANGED"},
        {WM_NCCREATE, "WM_NCCREATE"},
        {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
        {WM_NCHITTEST, "WM_NCHITTEST"},
        {WM_NCPAINT, "WM_NCPAINT"},
        {WM_NCACTIVATE, "WM_NCACTIVATE"},
        {WM_GETDLGCODE, "WM_GETDLGCODE"},
        {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"},
        {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
        {WM_NCLBUTTONUP, "WM_NCLBUTTONUP"},
        {WM_NCLBUTTONDBLCLK, "WM_NCLBUTTONDBLCLK"},
        {WM_NCRBUTTONDOWN, "WM_NCRBUTTONDOWN"},
        {WM_NCRBUTTONUP, "WM_NCRBUTTONUP"},
        {WM_NCMBUTTONDOWN, "WM_NCMBUTTONDOWN"},
        {WM_NCMBUTTONUP, "WM_NCMBUTTONUP"},
        {WM_KEYDOWN, "WM_KEYDOWN"},
        {WM_KEYUP, "WM_KEYUP"},
        {WM_CHAR, "WM_CHAR"},
        {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
        {WM_SYSKEYUP, "WM_SYSKEYUP"},
        {WM_SYSCHAR, "WM_SYSCHAR"},
        {WM_INITDIALOG, "WM_INITDIALOG"},
        {WM_COMMAND, "WM_COMMAND"},
        {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
        {WM_TIMER, "WM_TIMER"},
        {WM_HSCROLL, "WM_HSCROLL"},
        {WM_VSCROLL, "WM_VSCROLL"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
        {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
        {WM_RBUTTONUP, "WM_RBUTTONUP"},
        {WM_RBUTTONDBLCLK, "WM_RBUTTONDBLCLK"},
        {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"},
        {WM_MBUTTONUP, "WM_MBUTTONUP"},
        {WM_MBUTTONDBLCLK, "WM_MBUTTONDBLCLK"},
        {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},
        {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
        {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
        {WM_MOUSELEAVE, "WM_MOUSELEAVE"},
    };
    for (const Name& n : kNames)
        if (n.message == message) return n.name;
    // Four digits are the minimum, not the limit. The longest result is "0x" with eight digits and
    // the terminator, 11 characters, which fits.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%04X", message);
    return buffer;
}

void MessageRecorder::Record(const std::string& window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The parameters are stored as plain numbers. Where one is a pointer, its target may be gone
    // by the time a test reads the entry.
    entries_.push_back(Entry{window, message, wParam, lParam});
}

// Lines come in the order the messages arrived, not in the order of `only`.
Lines MessageRecorder::Log(std::initializer_list<UINT> only) const {
    Lines out;
    for (const Entry& e : entries_)
        if (only.size() == 0 || std::find(only.begin(), only.end(), e.message) != only.end())
            out.push_back(e.window + " " + MessageName(e.message));
    return out;
}

Lines MessageRecorder::Take(std::initializer_list<UINT> only) {
    Lines out = Log(only);
    // Clears everything, including the messages that `only` left out, so a later call cannot
    // return them.
    entries_.clear();
    return out;
}

// Returns copies, which stay valid after Clear or Take.
std::vector<MessageRecorder::Entry> MessageRecorder::Of(UINT message) const {
    std::vector<Entry> out;
    for (const Entry& e : entries_)
        if (e.message == message) out.push_back(e);
    return out;
}

LRESULT RecordingWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Recorded before anything handles it, so a message sent from within the hook or the default
    // processing comes after the one that caused it. The recorder is held by pointer and must
    // outlive the window's last message.
    recorder_->Record(name_, message, wParam, lParam);
    // Calling an empty std::function would throw, hence the check. The test below is on the
    // optional, not on its value, so a hook that returns 0 still ends the processing.
    if (hook_)
        if (auto result = hook_(message, wParam, lParam)) return *result;
    return CWnd::WindowProc(message, wParam, lParam);
}

// Always gives the preset answer and never calls the base class, whether or not recording is on.
// An entry reads "child pre WM_KEYDOWN", and a null message is recorded as number 0.
BOOL RecordingWnd::PreTranslateMessage(MSG* msg) {
    if (recordPre_) recorder_->Record(name_ + " pre", msg ? msg->message : 0, msg ? msg->wParam : 0, msg ? msg->lParam : 0);
    return preTranslate_;
}
