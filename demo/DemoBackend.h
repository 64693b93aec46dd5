#pragma once
// Chooses and owns what shows the program's windows: the desktop through SDL when a
// display can be opened (and was not declined), else the in-memory screen.

#include "platform/core/Backend.h"
#include "platform/gfx/CairoPtr.h"

#include <memory>
#include <string>

class HeadlessBackend;

class DemoBackend {
public:
    enum class Kind { Headless, Desktop };

    DemoBackend() = default;
    // Puts the window system back on its null backend; call once every window is gone.
    ~DemoBackend();
    DemoBackend(const DemoBackend&) = delete;
    DemoBackend& operator=(const DemoBackend&) = delete;

    // Installs the wanted backend, or the in-memory screen when the desktop cannot be
    // opened (the reason then goes to *why). Returns the kind installed.
    Kind Install(Kind wanted, std::string* why = nullptr);
    Kind Installed() const { return kind_; }

    // A PNG of what the screen shows of the program: its visible top-level windows over
    // the desktop, in z-order.
    bool Screenshot(const std::string& path) const;
    // The same picture as a surface, for writing somewhere other than a named file.
    gfx::SurfacePtr Picture() const;

private:
    std::unique_ptr<Backend> backend_;
    // The accessibility bridge on the desktop, if one started; it goes before the backend.
    std::shared_ptr<void> accessibility_;
    std::shared_ptr<void> appearance_;
    Kind kind_ = Kind::Headless;
};
