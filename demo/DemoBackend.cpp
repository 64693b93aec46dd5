/*
 * Picks a backend at run time, hands it to the window system and composes the program's windows
 * into one picture. Install comes first: it stores the kind that Picture branches on, and the
 * desktop branch asks the installed backend for the screen's size and scale. This object owns the
 * backend while the window system gets only a raw pointer, so the destructor clears that pointer
 * before the backend goes.
 */
#include "demo/DemoBackend.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/WindowSystem.h"
#include "platform/core/DisplayScale.h"
#include "platform/gfx/CairoPtr.h"
#include "platform/gfx/SurfaceScale.h"

#if PELMORA_HAVE_SDL2
#include "platform/backend/sdl/BackendFactory.h"
#endif

#include <algorithm>

DemoBackend::~DemoBackend() {
    if (backend_) {
        // The windows go while their backend is still installed, then its companions; backend_
        // itself is released with the members, after the body.
        WindowSystem::Instance().DestroyAll();
        appearance_.reset();
        accessibility_.reset();
        SetBackend(nullptr);
    }
}

DemoBackend::Kind DemoBackend::Install(Kind wanted, std::string* why) {
    std::string reason;
#if PELMORA_HAVE_SDL2
    BackendSelection chosen =
        BackendFactory::Create(wanted == Kind::Desktop ? BackendChoice::Auto : BackendChoice::Headless);
    backend_ = std::move(chosen.backend);
    accessibility_ = std::move(chosen.accessibility);
    appearance_ = std::move(chosen.appearance);
    reason = chosen.message;
    // Keeps the kind obtained, not the one asked for, because Picture's cast relies on it.
    kind_ = chosen.headless ? Kind::Headless : Kind::Desktop;
#else
    reason = wanted == Kind::Desktop ? "built without SDL" : "";
#endif
    // Reached in a build without SDL, or when the factory gave no backend.
    if (!backend_) {
        backend_ = std::make_unique<HeadlessBackend>(SIZE{1280, 800}, DisplayScale::FromEnvironment(std::nullopt));
        kind_ = Kind::Headless;
    }
    if (why)
        *why = reason;
    SetBackend(backend_.get());
    return kind_;
}

bool DemoBackend::Screenshot(const std::string& path) const {
    return cairo_surface_write_to_png(Picture().get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

gfx::SurfacePtr DemoBackend::Picture() const {
    // kind_ starts as Headless, so backend_ is tested too, for a call before Install.
    if (kind_ == Kind::Headless && backend_)
        return static_cast<const HeadlessBackend&>(*backend_).ScreenPicture();

    // On a desktop the picture is the same as on the in-memory screen: the whole screen
    // as this program shows it, its windows where they are over the desktop's colour.
    // Other programs' windows (and a window manager's frames) are not ours to show.
    WindowSystem& ws = WindowSystem::Instance();
    const bool decorated = GetBackend().DecoratesTopLevels();
    std::vector<HeadlessBackend::ScreenLayer> layers;
    for (HWND top : ws.TopLevels()) {
        const WindowRecord* r = ws.Find(top);
        if (!r || !r->surface || !ws.IsVisible(top))
            continue;
        const RECT screen = ws.WindowRectOnScreen(*r);
        const POINT at = decorated ? ws.ClientOriginOnScreen(*r) : POINT{screen.left, screen.top};
        // The layer borrows the surface and takes its logical size: 300x200 at (100,50) covers
        // 100,50 to 400,250.
        layers.push_back(HeadlessBackend::ScreenLayer{
            r->surface.get(), RECT{at.x, at.y, at.x + gfx::LogicalWidth(r->surface.get()),
                                   at.y + gfx::LogicalHeight(r->surface.get())}});
    }
    return HeadlessBackend::ComposeScreen(GetBackend().ScreenSize(), layers, GetBackend().Scale());
}
