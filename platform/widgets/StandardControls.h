#pragma once
// What the standard controls share: registering their window classes, the screen
// area popups stay on, reading a window's text and its layout direction.

#include "platform/base/Export.h"
#include "platform/core/WindowApi.h"

#include <string>

class PELMORA_API StandardControls {
public:
    // Registers "Button", "Static", "SysListView32", "tooltips_class32" and the
    // dialog class, and installs the message box, once; later calls do nothing.
    static void RegisterAll();
    static RECT ScreenRect();
    static std::string WindowText(HWND hwnd);
    // Whether the window is laid out right to left (WS_EX_LAYOUTRTL).
    static bool IsRightToLeft(HWND hwnd);
    // A rectangle of the window's client area on the screen (mirrored in a
    // right-to-left window), left below right.
    static RECT ClientToScreen(HWND hwnd, const RECT& client);
};
