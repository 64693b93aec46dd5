#pragma once
// What the window system keeps for each window class and window. Platform-internal.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"
#include "platform/base/Geometry.h"
#include "platform/core/AccessibleNode.h"
#include "platform/core/Messages.h"
#include "platform/core/ZOrderList.h"

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CWnd;

// Makes the object of a class whose windows are C++ objects (the standard controls).
using WindowFactory = CWnd* (*)();

struct WindowClassRecord {
    std::string name;
    WNDCLASS wc;
    WindowFactory factory = nullptr;
};

struct PELMORA_API CairoSurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;

struct WindowRecord {
    HWND handle = nullptr;
    std::uint64_t serial = 0; // order of creation
    std::shared_ptr<WindowClassRecord> cls;
    WNDPROC proc = nullptr; // the class procedure (subclassing by CWnd keeps it as the default)
    CWnd* attached = nullptr;
    std::unique_ptr<CWnd> factoryObject; // the object the class factory made, owned here
    std::unique_ptr<CWnd> standIn; // FromHandle's object for a window without an attached one
    // The plain accessible node, made when first asked for (windows that answer
    // WM_GETOBJECT keep their own).
    std::unique_ptr<AccessibleNode> accessible;

    HWND parent = nullptr; // child windows only
    HWND owner = nullptr;  // top-level windows only
    ZOrderList children; // z-order: front is on top
    // The visible ones among `children`, in the same order, as of `shownChildrenEpoch`
    // (see WindowSystem::ShownChildren).
    mutable std::vector<HWND> shownChildren;
    mutable std::uint64_t shownChildrenEpoch = 0;
    // Where the search for the next window to paint goes on among `shownChildren`: nothing
    // before it needs a paint, as of `paintScanEpoch` (see WindowSystem::FirstToPaintWithin).
    mutable std::size_t paintScanFrom = 0;
    mutable std::uint64_t paintScanEpoch = 0;

    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;
    std::string text;
    // Window rectangle: in the parent's client coordinates (a mirrored parent's count from its
    // right), or on the screen.
    RECT rect{};
    // The frame around the client area, as last computed (set at creation); by the window's own
    // sides, so a mirrored window's left inset lies at its right.
    RECT insets{};
    LONG_PTR userData = 0;
    // Keyboard cues hidden (UISF_ flags); a child starts with its parent's, a top-level
    // window with every cue hidden until the keyboard is used.
    WORD uiState = UISF_HIDEFOCUS | UISF_HIDEACCEL;
    std::vector<LONG_PTR> extra; // cbWndExtra bytes, as LONG_PTR slots

    // Painting: the pending update area in client coordinates (bounding rectangle).
    bool hasUpdate = false;
    bool erase = false;
    bool frameDirty = false;
    bool paintDeferred = false;
    RECT update{};

    // Top-level windows: the pixel buffer of the whole window.
    SurfacePtr surface;
    bool presentPending = false;
    // What changed since the last present (surface pixels), when only that part did.
    bool presentWhole = true;
    RECT presentArea{};

    bool destroying = false; // DestroyWindow has begun
    bool dead = false;       // WM_NCDESTROY done; only the handle slot remains
    int dispatchDepth = 0;
};
