#pragma once
// The demonstration's application object: it runs the main dialog once, modally,
// and ends when the dialog closes.

#include "platform/app/CWinApp.h"

class App : public CWinApp {
public:
    // The folder of the per-user profile; the application's own name goes below it.
    static constexpr const char* kRegistryKey = "Local AppWizard-Generated Applications";

    // The demo's own text domain: its dialogs' and menu's templates and the texts of its code.
    static constexpr const char* kTextDomain = "pelmora-demo";
    // `english` in the user's language (the demo's domain).
    static const char* Tr(const char* english);
    // Shows the templates of the demo's resources through its domain.
    static void UseTextDomain();
    // Whether the program's windows are laid out right to left: PELMORA_RTL=1 or =0 decides
    // when set, else the way the language of the library's texts reads.
    static bool RightToLeft();

    BOOL InitInstance() override;
};
