// A minimal program using the navigation-pane control: one window, three items, style 2.
//
//   pelmora-example                       on the desktop (falls back to --headless without one)
//   pelmora-example --headless            on the in-memory screen: clicks the "Calendar"
//                                         stripe as a user would, prints the selection, ends
//   pelmora-example --headless --screenshot out.png   ... and writes a picture of the window

#include "ExampleWindow.h"

#include "PelmoraVersion.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/MessageLoop.h"
#include "platform/widgets/StandardControls.h"

#if PELMORA_WITH_SDL_BACKEND
#include "platform/backend/sdl/BackendFactory.h"
#endif

#include <cstring>
#include <iostream>
#include <memory>
#include <string>

namespace {

// Puts the window system back on its null backend when the program's backend goes away.
struct BackendInstalled {
    explicit BackendInstalled(Backend& backend) { SetBackend(&backend); }
    ~BackendInstalled() { SetBackend(nullptr); }
    BackendInstalled(const BackendInstalled&) = delete;
    BackendInstalled& operator=(const BackendInstalled&) = delete;
};

// What a user does on the in-memory screen: a click in the middle of the "Calendar" stripe.
bool ClickCalendar(HeadlessBackend& screen, PelmoraTabCtrl& pane) {
    PelmoraTabCtrl::Item* calendar = pane.GetItem(1);
    if (!calendar)
        return false;
    const RECT& r = calendar->rect;
    POINT pt{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    pane.ClientToScreen(&pt);
    screen.Click(pt);
    screen.Pump();
    return pane.GetSelected() == calendar;
}

} // namespace

int main(int argc, char** argv) {
    bool headless = false;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0) {
            headless = true;
        } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "pelmora-example, PelmoraTabCtrl " << PELMORA_VERSION << "\n";
            return 0;
        } else {
            const bool help = std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0;
            (help ? std::cout : std::cerr)
                << "usage: pelmora-example [--headless [--screenshot FILE]] [--version] [--help]\n";
            return help ? 0 : 2;
        }
    }

    // Real windows when a display opens, else the in-memory screen (`screen` is then set).
    std::unique_ptr<Backend> backend;
    HeadlessBackend* screen = nullptr;
#if PELMORA_WITH_SDL_BACKEND
    BackendSelection chosen =
        BackendFactory::Create(headless ? BackendChoice::Headless : BackendChoice::Auto);
    if (!chosen.message.empty())
        std::cerr << "pelmora-example: " << chosen.message << "\n";
    backend = std::move(chosen.backend);
    screen = chosen.headless;
#else
    auto inMemory = std::make_unique<HeadlessBackend>();
    screen = inMemory.get();
    backend = std::move(inMemory);
#endif
    const BackendInstalled installed(*backend);
    StandardControls::RegisterAll();

    ExampleWindow window;
    if (!window.Open(RECT{40, 40, 400, 440})) {
        std::cerr << "pelmora-example: cannot create the window\n";
        return 1;
    }
    if (!screen)
        return MessageLoop::Instance().Run();

    screen->Pump();
    if (!ClickCalendar(*screen, window.Pane())) {
        std::cerr << "pelmora-example: the click did not select \"Calendar\"\n";
        return 1;
    }
    if (!screenshot.empty() && !screen->SaveWindowScreenshot(window, screenshot)) {
        std::cerr << "pelmora-example: cannot write " << screenshot << "\n";
        return 1;
    }
    return 0;
}
