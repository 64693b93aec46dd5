#pragma once
// Picks the backend a program runs on: real windows through SDL when a display
// can be opened, else the in-memory headless screen, so a program started
// without a desktop still runs (and can write screenshots).

#include "platform/base/Export.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Backend.h"

#include <memory>
#include <string>

enum class BackendChoice {
    Auto,      // SDL when a display opens, headless otherwise
    Headless,  // always the in-memory screen
    Sdl,       // a display or nothing
};

// What BackendFactory::Create chose.
struct BackendSelection {
    // Null only when SDL was demanded and could not start.
    std::unique_ptr<Backend> backend;
    // The same object when the headless backend was chosen, for screenshots and injected input.
    HeadlessBackend* headless = nullptr;
    // Why no display was used when one was asked for (Auto falling back, or Sdl failing).
    std::string message;
    // On a desktop with an accessibility bus, the bridge to it (platform/atk/AtkBridge.h),
    // which must go before the backend.
    std::shared_ptr<void> accessibility;
    // On a desktop with a session bus, what follows the desktop's colour scheme
    // (platform/desktop/DesktopAppearance.h), which must go before the backend.
    std::shared_ptr<void> appearance;
};

class PELMORA_API BackendFactory {
public:
    // The backend for `choice`; install it with SetBackend.
    static BackendSelection Create(BackendChoice choice);
};
