#pragma once
// The demonstration's application object: it runs the main dialog once, modally,
// and ends when the dialog closes.

#include "platform/app/CWinApp.h"

class App : public CWinApp {
public:
    // The folder of the per-user profile; the application's own name goes below it.
    static constexpr const char* kRegistryKey = "Local AppWizard-Generated Applications";

    BOOL InitInstance() override;
};
