#pragma once
// The application on the desktop's accessibility bus (AT-SPI), so that screen readers,
// magnifiers and UI test tools see and operate every window, control and pane item.
//
// Built on ATK and its AT-SPI bridge (at-spi2-atk), as GTK is: the bridge speaks the whole
// AT-SPI protocol over D-Bus (registration, the object cache, every interface, the event
// semantics screen readers expect), and this folder only maps the toolkit's accessible tree
// (platform/core/Accessibility.h) onto ATK objects. Talking AT-SPI directly over GDBus would
// mean writing and keeping that protocol ourselves; ATK's price is GLib's main context, which
// runs beside the window system's loop without polling (GlibMainContextPump).
//
// Only a program on a desktop starts it (BackendFactory with the SDL backend), and only when
// the accessibility bus answers; otherwise nothing changes and nothing is printed. NO_AT_BRIDGE=1
// keeps it off, as for other toolkits. The headless backend never touches GLib.

#include "platform/base/Export.h"
#include "platform/core/Backend.h"

#include <memory>

class PELMORA_API AtkBridge {
public:
    // The bridge on `backend` (which must outlive it), or null when there is no bus to
    // reach, the backend cannot be woken, or the bridge does not start.
    static std::unique_ptr<AtkBridge> Start(Backend& backend);
    ~AtkBridge();
    AtkBridge(const AtkBridge&) = delete;
    AtkBridge& operator=(const AtkBridge&) = delete;

    class Impl;
    explicit AtkBridge(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};
