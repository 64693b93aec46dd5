#pragma once
// What the standard controls share: registering their window classes, the screen
// area popups stay on, and reading a window's text.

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
};
