#pragma once
// The window system: every window, its class, tree, geometry, state, painting and input
// routing. Platform-internal; programs use WindowApi.h and CWnd.
//
// Handles carry a slot index and a generation, so the handle of a destroyed window never
// reaches a later window that reuses the slot. A record stays allocated while a message is
// being dispatched to its window, so a handler may destroy its own window safely.

#include "platform/base/Export.h"
#include "platform/core/Backend.h"
#include "platform/core/WindowRecord.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDC;

class PELMORA_API WindowSystem final : public InputSink {
public:
    static WindowSystem& Instance();

    // --- Classes ---
    ATOM RegisterClass(const WNDCLASS& wc, WindowFactory factory = nullptr);
    bool UnregisterClass(const char* name);
    std::shared_ptr<WindowClassRecord> FindClass(const char* name) const;

    // --- Records ---
    WindowRecord* Find(HWND hwnd) const; // null for null, dead or foreign handles
    // The visible children of `r`, front (top) first. Kept until a window is shown, hidden,
    // made, destroyed or restacked, so that paints and the paint search of a window with
    // thousands of hidden children do not look at each of them every time.
    const std::vector<HWND>& ShownChildren(const WindowRecord& r) const;
    HWND Create(DWORD exStyle, const char* className, const char* text, DWORD style, int x, int y,
                int width, int height, HWND parent, HMENU idOrMenu, void* param, CWnd* attach);
    bool Destroy(HWND hwnd);
    LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT DefaultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    const std::vector<HWND>& TopLevels() const { return topLevels_; }
    // Every live window, parents before children, top-level windows from the top.
    std::vector<HWND> AllWindows() const;
    bool IsTopLevel(const WindowRecord& r) const { return (r.style & WS_CHILD) == 0; }
    HWND RootOf(HWND hwnd) const;

    // --- Geometry ---
    // A top-level window's buffer is at most this many device pixels a side (256 MB at most,
    // more than an 8K display): a larger size, asked for or set by the desktop, is cut down
    // to it, so no request can make the program allocate without bound. Child windows have
    // no buffer of their own.
    static constexpr int kMaxTopLevelDevicePixels = 8192;
    // That limit in logical pixels at the backend's scale.
    static int MaxTopLevelSide();
    RECT NonClientInsets(const WindowRecord& r) const;
    RECT ComputeInsets(const WindowRecord& r) const; // from the current styles
    RECT ClientRect(const WindowRecord& r) const; // origin 0, 0
    // The screen point of the client area's top-left pixel (its device left, mirrored or not).
    POINT ClientOriginOnScreen(const WindowRecord& r) const;
    RECT WindowRectOnScreen(const WindowRecord& r) const;
    // A window with WS_EX_LAYOUTRTL counts its client x from the right edge of its client
    // area. Points name pixels (client x is device column width - 1 - x); rectangles map by
    // their edges ([l, r) lies at [width - r, width - l)) and come out with left < right.
    static bool IsMirrored(const WindowRecord& r) { return (r.exStyle & WS_EX_LAYOUTRTL) != 0; }
    POINT ClientToScreen(const WindowRecord& r, POINT client) const;
    POINT ScreenToClient(const WindowRecord& r, POINT screen) const;
    RECT ClientToScreen(const WindowRecord& r, const RECT& client) const;
    RECT ScreenToClient(const WindowRecord& r, const RECT& screen) const;
    bool SetPosition(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
    bool Show(HWND hwnd, int command);
    // Moves child window `hwnd` under `newParent` (in front of its new siblings, at the same
    // coordinates, now in the new parent's client area); the old parent, or null and nothing
    // changes for a top-level window, a dead one, or a new parent that is the window itself
    // or lies below it.
    HWND Reparent(HWND hwnd, HWND newParent);
    bool IsVisible(HWND hwnd) const; // the window and all its ancestors
    bool Enable(HWND hwnd, bool enable);
    bool IsEnabled(HWND hwnd) const;
    void SetStyle(HWND hwnd, DWORD style);
    // A change of WS_EX_LAYOUTRTL shows at once: the window and everything inside it repaint,
    // its children at their new places.
    void SetExStyle(HWND hwnd, DWORD exStyle);
    // The layout (LAYOUT_LTR or LAYOUT_RTL) of windows made later with neither parent nor owner.
    DWORD DefaultLayout() const { return defaultLayout_; }
    void SetDefaultLayout(DWORD layout) { defaultLayout_ = layout; }
    void SetText(HWND hwnd, const std::string& text);

    // --- Painting ---
    void Invalidate(HWND hwnd, const RECT* clientRect, bool erase);
    void InvalidateFrame(HWND hwnd);
    void Validate(HWND hwnd, const RECT* clientRect);
    // The next window with a pending update, parents first; null when none.
    HWND NextWindowToPaint() const;
    // A window whose WM_PAINT left it invalid waits for the next wake-up instead of
    // being offered again at once (which would spin).
    void DeferPaint(HWND hwnd);
    void ClearDeferredPaints();
    bool AnyPaintPending() const { return NextWindowToPaint() != nullptr; }
    // `into` receives the drawing surface; null makes a new DC that EndPaint deletes.
    HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps, CDC* into = nullptr);
    bool EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
    // A DC on the window's client area (or whole window), clipped to what is visible.
    HDC GetDC(HWND hwnd, bool wholeWindow, CDC* into = nullptr);
    int ReleaseDC(HWND hwnd, HDC hdc);
    // Sends WM_NCPAINT where frames are stale and WM_PAINT to `hwnd` if it needs it.
    void PaintNow(HWND hwnd);
    // Hands every buffer drawn into since the last call to the backend.
    void PresentPending();

    // --- Input ---
    HWND SetCapture(HWND hwnd);
    bool ReleaseCapture();
    HWND Capture() const { return capture_; }
    HWND SetFocus(HWND hwnd);
    HWND Focus() const { return focus_; }
    HWND SetActive(HWND hwnd);
    HWND Active() const { return active_; }
    short KeyState(int vk) const;
    POINT CursorPos() const;
    // The deepest visible, enabled window under a screen point and its hit code.
    HWND HitTestScreen(POINT screen, int* hitCode);
    // Turns the oldest raw input into the message to dispatch; false when none is queued.
    bool NextInputMessage(MSG* msg);
    bool HasQueuedInput() const { return !rawInput_.empty(); }

    // --- InputSink ---
    void MouseMoved(POINT screen) override;
    void MouseButtonChanged(MouseButton button, bool down, POINT screen) override;
    void MouseWheel(int delta, POINT screen) override;
    void KeyChanged(UINT virtualKey, bool down, bool repeat) override;
    void CharTyped(char32_t codePoint) override;
    void CloseRequested(HWND topLevel) override;
    void TopLevelMoved(HWND topLevel, const RECT& screenRect) override;
    void Exposed(HWND topLevel) override;
    void TopLevelActivated(HWND topLevel) override;
    void DesktopFocusLeft() override;

    // Destroys every window (tests, and the end of a program).
    void DestroyAll();
    // The backend changes: top-level windows are re-created on the new one.
    void BackendChanged(Backend* old);

private:
    // Counts changes of visibility and of the child lists; see ShownChildren.
    std::uint64_t shownEpoch_ = 1;
    void TreeChanged() {
        ++shownEpoch_;
        PaintMayBePending();
    }
    // Counts the moments a window may have come to need a paint (an update area or a stale
    // frame set, a deferral lifted, the tree changed); see FirstToPaintWithin.
    std::uint64_t paintEpoch_ = 1;
    void PaintMayBePending() { ++paintEpoch_; }
    WindowSystem();
    ~WindowSystem();

    struct Slot {
        std::unique_ptr<WindowRecord> record;
        std::uint32_t generation = 1;
    };
    struct RawInput {
        enum class Kind { Move, Button, Wheel, Key, Char } kind;
        POINT pt{};
        MouseButton button = MouseButton::Left;
        bool down = false;
        bool repeat = false;
        int delta = 0;
        UINT vk = 0;
        char32_t ch = 0;
    };

    HWND AllocateHandle(std::unique_ptr<WindowRecord> record);
    void FreeIfUnused(HWND hwnd);
    void DestroyRecursive(HWND hwnd);
    void NcDestroyRecursive(HWND hwnd);
    void Unlink(WindowRecord& r);
    void EnsureSurface(WindowRecord& r);
    // Cuts a top-level window's size down to MaxTopLevelSide, keeping its top-left corner.
    static void ClampTopLevelSize(RECT& rect);
    void RecomputeInsets(WindowRecord& r);
    void AfterGeometryChange(HWND hwnd, const RECT& oldRect, bool repaint);
    void InvalidateTree(HWND hwnd, bool erase);
    // The children of `hwnd` under `area` (its client coordinates), and theirs, whatever
    // they clip: a window that does not clip its children paints over all of them there.
    void InvalidateCoveredChildren(HWND hwnd, const RECT& area, bool erase);
    void ParentExpose(const WindowRecord& r, const RECT& rectInParent);
    // The visible part of a window's client area (or whole window) in its top-level
    // surface's coordinates; `area` limits it (client coordinates), null for all.
    // Written into `out`; it runs at every paint, so it works in kept lists.
    void VisibleSurfaceRects(const WindowRecord& r, bool wholeWindow, const RECT* area, std::vector<RECT>& out) const;
    // A DC for BeginPaint or GetDC to hand out: `into`, else one of the kept ended DCs or a new one.
    CDC* HandOutDC(CDC* into);
    // Hands out a DC on the root's buffer at `offset` over `visibleRects_`, records it and marks
    // what it may touch as changed.
    // A mirrored window's DC draws right to left about `mirrorWidth` (0 for a left-to-right one).
    HDC AttachHandedOut(WindowRecord& root, POINT offset, LONG mirrorWidth, CDC* into);
    POINT SurfaceOffset(const WindowRecord& r, bool wholeWindow) const; // (0,0) of the DC on the surface
    // What a mirrored window's DC mirrors about (its client or window width); 0 when it is not.
    LONG MirrorWidth(const WindowRecord& r, bool wholeWindow) const;
    HWND FirstToPaintWithin(HWND hwnd) const;
    HWND DeepestAt(HWND container, POINT screen, const std::vector<HWND>& excluded) const;
    void LoseCaptureIfWithin(HWND hwnd);
    void LoseFocusIfWithin(HWND hwnd);
    bool IsSameOrDescendant(HWND ancestor, HWND hwnd) const;
    std::optional<MSG> TranslateMouse(const RawInput& in);
    // Sends WM_CHANGEUISTATE to `hwnd` when its top-level window's cues would change.
    void ChangeUiState(HWND hwnd, WORD action, WORD flags);
    TopLevelInfo InfoFor(const WindowRecord& r) const;
    void DrawDefaultFrame(HWND hwnd);

    std::vector<Slot> slots_;
    std::vector<std::size_t> freeSlots_;
    std::map<std::string, std::shared_ptr<WindowClassRecord>> classes_;
    std::vector<HWND> topLevels_; // z-order, front on top
    // Taken from the front one at a time, so a long typed text costs each character once.
    std::deque<RawInput> rawInput_;
    struct HandedOutDC {
        HDC hdc = nullptr;
        CDC* dc = nullptr;
        bool owned = false;
        HWND root = nullptr;
        RECT reach{}; // the part of the root's surface the DC may touch
    };
    // The root window's buffer changed in `area` (surface pixels), or all of it for null:
    // shown at the next present.
    static void MarkChanged(WindowRecord& root, const RECT* area);
    // DCs handed out by BeginPaint/GetDC, a few at a time; a list keeps its room between paints.
    std::vector<HandedOutDC> dcs_;
    std::vector<HandedOutDC>::iterator FindHandedOut(HDC hdc);
    // Records a DC handed out; one with the same handle is replaced.
    void RecordHandedOut(const HandedOutDC& handed);
    // DCs this system made that were released, kept for the next paints (a few at most).
    std::vector<std::unique_ptr<CDC>> spareDCs_;
    // Working lists of VisibleSurfaceRects.
    mutable std::vector<RECT> visibleRects_;
    mutable std::vector<RECT> rectScratch_;
    void TrimWorkingLists();
    std::vector<HWND> deferredPaints_;

    DWORD defaultLayout_ = 0; // LAYOUT_LTR
    // The layout a new window takes from its parent, its owner or the process default.
    DWORD InheritedLayout(DWORD exStyle, bool child, const WindowRecord* parent) const;
    bool inBackendMove_ = false;
    HWND settingFocus_ = nullptr;
    HWND capture_ = nullptr;
    HWND focus_ = nullptr;
    HWND active_ = nullptr;
    HWND lastMouseTarget_ = nullptr;
    bool keys_[256] = {};
    bool buttons_[3] = {};
    // Double-click tracking: the last press.
    struct LastPress {
        HWND hwnd = nullptr;
        MouseButton button = MouseButton::Left;
        std::uint64_t time = 0;
        POINT pt{};
        bool nonClient = false;
        bool valid = false;
    } lastPress_;
};
