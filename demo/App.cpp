#include "demo/App.h"

#include "demo/Dialog.h"

#include "platform/app/TextDomain.h"
#include "platform/core/WindowApi.h"
#include "platform/gfx/GdiDefs.h"

#include <cstdlib>
#include <string>

namespace {
// An address inside the binary that ships the demo's catalogs.
const char kAnchor = 0;
}  // namespace

const char* App::Tr(const char* english) { return TextDomain::Translate(kTextDomain, english, &kAnchor); }

void App::UseTextDomain() { TextDomain::SetResourceDomain(kTextDomain, &kAnchor); }

bool App::RightToLeft() {
    const char* forced = std::getenv("PELMORA_RTL");
    if (forced && std::string(forced) == "1")
        return true;
    if (forced && std::string(forced) == "0")
        return false;
    return TextDomain::IsRightToLeft();
}

BOOL App::InitInstance() {
    CWinApp::InitInstance();
    SetRegistryKey(kRegistryKey);
    UseTextDomain();
    // Every window made from here on (the dialogs, their controls, menus and boxes) follows.
    SetProcessDefaultLayout(RightToLeft() ? LAYOUT_RTL : LAYOUT_LTR);
    {
        Dialog dialog;
        m_pMainWnd = &dialog;
        dialog.DoModal();
        m_pMainWnd = nullptr; // the dialog object ends here; no stale main window afterwards
    }
    // No message loop of our own: the program ends with the dialog.
    return FALSE;
}
