/*
 * Sets up the standard window classes and the message box function, and offers small window
 * queries used by the controls. A namespace-scope constant calls RegisterAll during static
 * initialization, so explicit calls later find the work done. The queries keep no state and ask
 * the window system afresh.
 */
#include "platform/widgets/StandardControls.h"

#include "platform/core/Messages.h"
#include "platform/core/MessageBoxHook.h"
#include "platform/widgets/ButtonControl.h"
#include "platform/widgets/CDialog.h"
#include "platform/widgets/ListViewControl.h"
#include "platform/widgets/MessageBoxDialog.h"
#include "platform/widgets/StaticControl.h"
#include "platform/widgets/ToolTipControl.h"

#include <algorithm>

void StandardControls::RegisterAll() {
    // The initializer of a function-local static runs once, even when threads arrive together.
    static const bool registered = [] {
        ButtonControl::RegisterClass();
        StaticControl::RegisterClass();
        ListViewControl::RegisterClass();
        ToolTipControl::RegisterClass();
        CDialog::RegisterClass();
        SetMessageBoxFunction(&MessageBoxDialog::Show);
        return true;
    }();
    (void)registered;
}

namespace {

// Message boxes work from the start, before any control has been made.
const bool g_registered = (StandardControls::RegisterAll(), true);

}  // namespace

RECT StandardControls::ScreenRect() {
    return RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

std::string StandardControls::WindowText(HWND hwnd) {
    int length = ::GetWindowTextLength(hwnd);
    if (length <= 0) return {};
    // One extra byte because GetWindowText counts the terminator in the buffer size; the resize
    // below drops it and whatever was not filled.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    int n = ::GetWindowText(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::clamp(n, 0, length)));
    return text;
}

bool StandardControls::IsRightToLeft(HWND hwnd) {
    return hwnd && (static_cast<DWORD>(::GetWindowLong(hwnd, GWL_EXSTYLE)) & WS_EX_LAYOUTRTL) != 0;
}

RECT StandardControls::ClientToScreen(HWND hwnd, const RECT& client) {
    RECT r = client;
    ::MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
    // Mapping corners out of a mirrored window can put the left edge at the larger x; swapping
    // keeps the width positive.
    if (r.left > r.right) std::swap(r.left, r.right);
    return r;
}
