/*
 * Translates style names into their bits by searching a constant table. The result carries no hint
 * of the family a name belongs to, so combining values that make sense together, and keeping
 * extended styles apart from ordinary ones, is up to the caller.
 */
#include "platform/widgets/StyleNames.h"

#include "platform/core/Messages.h"
#include "platform/widgets/ControlConstants.h"

#include <array>
#include <utility>

namespace {

// A name missing here is unknown to Lookup. Names are unique, as the first match wins. Some
// entries are numbered kinds, not independent bits, such as the BS_ button types, so joining two
// of them can yield a third.
constexpr std::pair<std::string_view, DWORD> kNames[] = {
    {"WS_OVERLAPPED", 0},
    {"WS_POPUP", WS_POPUP},
    {"WS_CHILD", WS_CHILD},
    {"WS_VISIBLE", WS_VISIBLE},
    {"WS_DISABLED", WS_DISABLED},
    {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS},
    {"WS_CLIPCHILDREN", WS_CLIPCHILDREN},
    {"WS_CAPTION", WS_CAPTION},
    {"WS_BORDER", WS_BORDER},
    {"WS_VSCROLL", WS_VSCROLL},
    {"WS_SYSMENU", WS_SYSMENU},
    {"WS_THICKFRAME", WS_THICKFRAME},
    {"WS_GROUP", WS_GROUP},
    {"WS_TABSTOP", WS_TABSTOP},
    {"WS_EX_TOOLWINDOW", WS_EX_TOOLWINDOW},
    {"WS_EX_APPWINDOW", WS_EX_APPWINDOW},
    {"WS_EX_CLIENTEDGE", WS_EX_CLIENTEDGE},
    {"WS_EX_LAYOUTRTL", WS_EX_LAYOUTRTL},
    {"WS_EX_NOINHERITLAYOUT", WS_EX_NOINHERITLAYOUT},
    {"DS_FIXEDSYS", DS_FIXEDSYS},
    {"DS_SETFONT", DS_SETFONT},
    {"DS_MODALFRAME", DS_MODALFRAME},
    {"DS_CENTER", DS_CENTER},
    {"BS_PUSHBUTTON", BS_PUSHBUTTON},
    {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
    {"BS_CHECKBOX", BS_CHECKBOX},
    {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX},
    {"BS_RADIOBUTTON", BS_RADIOBUTTON},
    {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
    {"BS_GROUPBOX", BS_GROUPBOX},
    {"SS_LEFT", SS_LEFT},
    {"SS_CENTER", SS_CENTER},
    {"SS_RIGHT", SS_RIGHT},
    {"SS_BLACKRECT", SS_BLACKRECT},
    {"LVS_REPORT", LVS_REPORT},
    {"LVS_SINGLESEL", LVS_SINGLESEL},
    {"LVS_SHOWSELALWAYS", LVS_SHOWSELALWAYS},
    {"LVS_NOCOLUMNHEADER", LVS_NOCOLUMNHEADER},
    {"LVS_ALIGNLEFT", LVS_ALIGNLEFT},
};

}  // namespace

// Matches the whole name, case included.
std::optional<DWORD> StyleNames::Lookup(std::string_view name) {
    for (const auto& [n, v] : kNames)
        if (n == name) return v;
    // Not 0, which is a valid answer: WS_OVERLAPPED is found with the value 0.
    return std::nullopt;
}
