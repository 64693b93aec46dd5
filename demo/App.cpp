#include "demo/App.h"

#include "demo/Dialog.h"

#include "platform/app/TextDomain.h"

namespace {
// An address inside the binary that ships the demo's catalogs.
const char kAnchor = 0;
}  // namespace

const char* App::Tr(const char* english) { return TextDomain::Translate(kTextDomain, english, &kAnchor); }

void App::UseTextDomain() { TextDomain::SetResourceDomain(kTextDomain, &kAnchor); }

BOOL App::InitInstance() {
    CWinApp::InitInstance();
    SetRegistryKey(kRegistryKey);
    UseTextDomain();
    {
        Dialog dialog;
        m_pMainWnd = &dialog;
        dialog.DoModal();
        m_pMainWnd = nullptr; // the dialog object ends here; no stale main window afterwards
    }
    // No message loop of our own: the program ends with the dialog.
    return FALSE;
}
