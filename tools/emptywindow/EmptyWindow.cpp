// Opens one empty top-level window. On a desktop it stays until closed; without a display
// (or with --headless) it is drawn on the headless screen, saved as a PNG and the path printed.
//
//   pelmora_empty_window [--headless] [--screenshot PATH]

#include "platform/backend/sdl/BackendFactory.h"
#include "platform/core/CWnd.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/WindowApi.h"
#include "platform/gfx/SysColors.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

class EmptyWindow : public CWnd {
protected:
    void OnDestroy() override {
        // Closing the window ends the program: the quit message posted here is what makes the
        // message loop return.
        CWnd::OnDestroy();
        ::PostQuitMessage(0);
    }
};

}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    std::string shot;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0) {
            // A trailing --screenshot with no path after it fails the i + 1 < argc test and ends
            // in the usage message.
            headless = true;
        } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            shot = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--headless] [--screenshot PATH]\n", argv[0]);
            return 2;
        }
    }

    BackendSelection selection = BackendFactory::Create(headless ? BackendChoice::Headless : BackendChoice::Auto);
    if (!selection.message.empty()) std::fprintf(stderr, "%s\n", selection.message.c_str());
    // Stays null unless the headless screen was chosen; that decides below between taking a
    // picture and running the message loop.
    HeadlessBackend* screen = selection.headless;
    std::unique_ptr<Backend> backend = std::move(selection.backend);
    // Only a raw pointer is registered, so it is cleared on each way out before the owning backend
    // goes away.
    SetBackend(backend.get());

    int exitCode = 0;
    {
        EmptyWindow wnd;
        const LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                               GetSysColorBrush(COLOR_BTNFACE));
        // The rectangle holds edges, not a size: 720 - 80 by 540 - 60 gives a 640 x 480 window.
        if (!wnd.CreateEx(0, cls, "PelmoraTabCtrl", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{80, 60, 720, 540},
                          nullptr, 0)) {
            std::fprintf(stderr, "the window could not be created\n");
            SetBackend(nullptr);
            return 1;
        }
        if (screen) {
            screen->Pump();
            // The default lands beside the program as named by argv[0]; a bare name without a
            // directory resolves to the current directory.
            if (shot.empty())
                shot = (std::filesystem::absolute(argv[0]).parent_path() / "empty-window.png").string();
            if (!screen->SaveScreenshot(shot)) {
                std::fprintf(stderr, "could not write %s\n", shot.c_str());
                exitCode = 1;
            } else {
                std::printf("%s\n", shot.c_str());
            }
        } else {
            exitCode = MessageLoop::Instance().Run();
        }
        // On the headless path the window is still open here; the quit message its OnDestroy posts
        // is then read by no loop.
        wnd.DestroyWindow();
    }
    SetBackend(nullptr);
    return exitCode;
}
