#include "demo/DemoBackend.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/WindowSystem.h"
#include "platform/gfx/CairoPtr.h"

#if PELMORA_HAVE_SDL2
#include "platform/backend/sdl/BackendFactory.h"
#endif

#include <algorithm>

DemoBackend::~DemoBackend() {
    if (backend_) {
        WindowSystem::Instance().DestroyAll();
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
    reason = chosen.message;
    kind_ = chosen.headless ? Kind::Headless : Kind::Desktop;
#else
    reason = wanted == Kind::Desktop ? "built without SDL" : "";
#endif
    if (!backend_) {
        backend_ = std::make_unique<HeadlessBackend>();
        kind_ = Kind::Headless;
    }
    if (why)
        *why = reason;
    SetBackend(backend_.get());
    return kind_;
}

bool DemoBackend::Screenshot(const std::string& path) const {
    if (kind_ == Kind::Headless && backend_)
        return static_cast<const HeadlessBackend&>(*backend_).SaveScreenshot(path);

    // On a desktop only our own windows are ours to show: the picture spans them.
    WindowSystem& ws = WindowSystem::Instance();
    const bool decorated = GetBackend().DecoratesTopLevels();
    struct Shot {
        cairo_surface_t* surface;
        POINT at;
    };
    std::vector<Shot> shots;
    RECT bounds{};
    bool any = false;
    for (HWND top : ws.TopLevels()) {
        const WindowRecord* r = ws.Find(top);
        if (!r || !r->surface || !ws.IsVisible(top))
            continue;
        const RECT screen = ws.WindowRectOnScreen(*r);
        const POINT at = decorated ? ws.ClientOriginOnScreen(*r) : POINT{screen.left, screen.top};
        const RECT placed{at.x, at.y, at.x + cairo_image_surface_get_width(r->surface.get()),
                          at.y + cairo_image_surface_get_height(r->surface.get())};
        shots.push_back(Shot{r->surface.get(), at});
        if (!any)
            bounds = placed;
        else
            UnionRect(&bounds, &bounds, &placed);
        any = true;
    }
    if (!any)
        return false;
    gfx::SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, RectWidth(bounds),
                                                     RectHeight(bounds)));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS)
        return false;
    {
        gfx::ContextPtr cr(cairo_create(image.get()));
        // TopLevels() runs front to back: paint from the back.
        for (auto it = shots.rbegin(); it != shots.rend(); ++it) {
            cairo_surface_flush(it->surface);
            cairo_set_source_surface(cr.get(), it->surface, it->at.x - bounds.left, it->at.y - bounds.top);
            cairo_paint(cr.get());
        }
    }
    return cairo_surface_write_to_png(image.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}
