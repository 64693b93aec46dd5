#include "demo/App.h"

#include "demo/Dialog.h"

BOOL App::InitInstance() {
    CWinApp::InitInstance();
    SetRegistryKey(kRegistryKey);
    {
        Dialog dialog;
        m_pMainWnd = &dialog;
        dialog.DoModal();
        m_pMainWnd = nullptr; // the dialog object ends here; no stale main window afterwards
    }
    // No message loop of our own: the program ends with the dialog.
    return FALSE;
}
