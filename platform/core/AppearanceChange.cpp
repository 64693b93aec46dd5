#include "platform/core/AppearanceChange.h"

#include "platform/core/WindowApi.h"
#include "platform/core/WindowSystem.h"
#include "platform/gfx/ThemePalette.h"

#include <vector>

namespace {

// Every window of the tree below `hwnd`, parents before their children. Collected first: a
// handler may create or destroy windows.
void Collect(HWND hwnd, std::vector<HWND>& out) {
    out.push_back(hwnd);
    for (HWND child = ::GetWindow(hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        Collect(child, out);
}

}  // namespace

void AppearanceChange::Apply(const Appearance& appearance) {
    if (appearance == ThemePalette::CurrentAppearance()) return;
    ThemePalette::Use(appearance);
    WindowSystem& ws = WindowSystem::Instance();
    const std::vector<HWND> tops = ws.TopLevels();
    std::vector<HWND> all;
    for (HWND top : tops) Collect(top, all);
    for (HWND hwnd : all)
        if (::IsWindow(hwnd)) ::SendMessage(hwnd, WM_SYSCOLORCHANGE, 0, 0);
    for (HWND top : tops)
        if (::IsWindow(top)) ::RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}
