/*
 * Keeps the tree of windows behind the handles and runs their life from creation to WM_NCDESTROY,
 * along with geometry, stacking, visibility, capture, focus and activation. Records live in
 * reusable slots and are reached through Find, which fails for dead or outdated handles. Top-level
 * windows stand in topLevels_ and are mirrored to the backend, while children stand in their
 * parent's list. Messages go out through Send, whose handlers may destroy windows or change the
 * same state, so lists are copied before such loops and records are looked up again afterwards.
 */
#include "platform/core/WindowSystem.h"

#include "platform/core/Accessibility.h"
#include "platform/core/CWnd.h"
#include "platform/core/MessageLoop.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/SurfaceScale.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kCaptionHeight = 22;
constexpr int kToolCaptionHeight = 18;

// The low 24 bits hold the slot index plus one, so no valid handle has zero there, and the
// generation sits above them. Index 4 with generation 2 gives 0x2000005.
std::uintptr_t Encode(std::size_t index, std::uint32_t generation) {
    return (static_cast<std::uintptr_t>(generation) << 24) | (index + 1);
}

std::string ClassKey(const char* name) {
    std::string key = name ? name : "";
    // The cast to unsigned char matters because tolower is undefined for negative values other
    // than EOF, which a plain char above 127 can be.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

} // namespace

WindowSystem::WindowSystem() = default;
WindowSystem::~WindowSystem() = default;

WindowSystem& WindowSystem::Instance() {
    static WindowSystem* system = new WindowSystem(); // lives until exit; windows may outlive statics
    return *system;
}

// --- Classes ---

ATOM WindowSystem::RegisterClass(const WNDCLASS& wc, WindowFactory factory) {
    // Returns 0 for a missing or empty name and for one already registered. Names are compared
    // through ClassKey, so "Panel" and "PANEL" collide, while the record keeps the spelling it was
    // given.
    if (!wc.lpszClassName || !*wc.lpszClassName)
        return 0;
    const std::string key = ClassKey(wc.lpszClassName);
    if (classes_.count(key))
        return 0;
    auto record = std::make_shared<WindowClassRecord>();
    record->name = wc.lpszClassName;
    record->wc = wc;
    // The caller's string may be gone after this call, so the copied pointer must not stay behind
    // in the stored structure.
    record->wc.lpszClassName = nullptr; // the record owns the name
    record->factory = factory;
    if (!record->wc.lpfnWndProc)
        record->wc.lpfnWndProc = &WindowSystem::DefaultProc;
    classes_[key] = record;
    return static_cast<ATOM>(0xC000 + (classes_.size() & 0x3FFF));
}

bool WindowSystem::UnregisterClass(const char* name) {
    // Windows that already exist hold their own shared_ptr to the class record, so erasing the map
    // entry only stops new windows from finding the class.
    return classes_.erase(ClassKey(name)) > 0;
}

std::shared_ptr<WindowClassRecord> WindowSystem::FindClass(const char* name) const {
    // An integer resource is a small number dressed up as a pointer, and reading it as a string
    // would crash. Such names therefore find no class here.
    if (!name || IS_INTRESOURCE(name))
        return nullptr;
    auto it = classes_.find(ClassKey(name));
    return it == classes_.end() ? nullptr : it->second;
}

// --- Records ---

WindowRecord* WindowSystem::Find(HWND hwnd) const {
    const auto value = reinterpret_cast<std::uintptr_t>(hwnd);
    // Undoes Encode: 0x2000005 gives 5, which is slot 4. A null handle gives 0 and stops at the
    // range check.
    const std::size_t index = (value & 0xFFFFFF);
    if (index == 0 || index > slots_.size())
        return nullptr;
    const Slot& slot = slots_[index - 1];
    // Encoding the slot again compares the generation too, so a handle whose slot has been reused
    // is refused. A dead record is hidden even while its slot is still occupied, which is why code
    // must look a window up again after sending it a message.
    if (!slot.record || Encode(index - 1, slot.generation) != value || slot.record->dead)
        return nullptr;
    return slot.record.get();
}

HWND WindowSystem::AllocateHandle(std::unique_ptr<WindowRecord> record) {
    std::size_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = slots_.size();
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    // The slot's generation was already advanced when its last window was freed, so a reused slot
    // yields a different handle value.
    const HWND hwnd = reinterpret_cast<HWND>(Encode(index, slot.generation));
    record->handle = hwnd;
    slot.record = std::move(record);
    return hwnd;
}

// Frees a dead window's record and offers its slot for reuse. It may be called more than once for
// the same handle: after the first success the slot is empty or its generation differs, and the
// later call returns early.
void WindowSystem::FreeIfUnused(HWND hwnd) {
    const auto value = reinterpret_cast<std::uintptr_t>(hwnd);
    const std::size_t index = (value & 0xFFFFFF);
    if (index == 0 || index > slots_.size())
        return;
    Slot& slot = slots_[index - 1];
    if (!slot.record || Encode(index - 1, slot.generation) != value)
        return;
    // A record must outlive every Send still running on it, because Send touches the record after
    // the handler returns. When a window is destroyed inside its own handler, the outermost Send
    // calls here again.
    if (!slot.record->dead || slot.record->dispatchDepth > 0)
        return;
    if (slot.record->standIn) {
        // Callers may still hold the stand-in object; it stays, without a window.
        slot.record->standIn->m_hWnd = nullptr;
        static std::vector<std::unique_ptr<CWnd>> graveyard;
        graveyard.push_back(std::move(slot.record->standIn));
    }
    slot.record.reset();
    // Advancing the generation is what makes old handles fail in Find. After 24 bits it wraps
    // round to 1 rather than 0.
    slot.generation = (slot.generation + 1) & 0xFFFFFF;
    if (slot.generation == 0)
        slot.generation = 1;
    freeSlots_.push_back(index - 1);
}

std::vector<HWND> WindowSystem::AllWindows() const {
    std::vector<HWND> out;
    // The stack is filled in reverse so that the front window is popped first. The result lists
    // each parent before its children and upper windows before lower ones: with A over B and A1
    // inside A, it is A, A1, B.
    std::vector<HWND> stack(topLevels_.rbegin(), topLevels_.rend());
    while (!stack.empty()) {
        const HWND h = stack.back();
        stack.pop_back();
        const WindowRecord* r = Find(h);
        if (!r)
            continue;
        out.push_back(h);
        for (auto it = r->children.rbegin(); it != r->children.rend(); ++it)
            stack.push_back(*it);
    }
    return out;
}

// Climbs parents only, never owners, so an owned popup is its own root. An invalid handle gives
// null.
HWND WindowSystem::RootOf(HWND hwnd) const {
    const WindowRecord* r = Find(hwnd);
    while (r && r->parent) {
        const WindowRecord* p = Find(r->parent);
        if (!p)
            break;
        r = p;
    }
    return r ? r->handle : nullptr;
}

bool WindowSystem::IsSameOrDescendant(HWND ancestor, HWND hwnd) const {
    // A window counts as its own descendant. The walk ends at a top-level window because its null
    // parent is not found; owners are not followed.
    for (const WindowRecord* r = Find(hwnd); r; r = Find(r->parent))
        if (r->handle == ancestor)
            return true;
    return false;
}

// Describes a top-level window to the backend as it is at this moment. The class name decides
// first, so a tooltip or menu keeps its kind whatever its style says. WS_CAPTION is made of two
// bits and has to be compared whole, since a plain border sets one of them.
TopLevelInfo WindowSystem::InfoFor(const WindowRecord& r) const {
    TopLevelInfo info;
    const std::string cls = r.cls ? ClassKey(r.cls->name.c_str()) : "";
    if (cls == "tooltips_class32")
        info.kind = TopLevelKind::Tooltip;
    else if (cls == "#32768")
        info.kind = TopLevelKind::Menu;
    else if ((r.style & WS_CAPTION) == WS_CAPTION)
        info.kind = TopLevelKind::Frame;
    else
        info.kind = TopLevelKind::Popup;
    info.screenRect = r.rect;
    info.resizable = (r.style & WS_THICKFRAME) != 0;
    // The boxes share their bits with WS_GROUP and WS_TABSTOP, which mean them only on a
    // captioned top-level.
    info.minimizable = info.kind == TopLevelKind::Frame && (r.style & WS_MINIMIZEBOX) != 0;
    info.maximizable = info.kind == TopLevelKind::Frame && (r.style & WS_MAXIMIZEBOX) != 0;
    info.topmost = (r.exStyle & WS_EX_TOPMOST) != 0;
    info.title = r.text;
    info.owner = r.owner;
    // A dialog counts as modal when its owner has been disabled, so the answer depends on the
    // owner's state at the time of the call.
    info.modal = r.owner && !IsEnabled(r.owner);
    return info;
}

// Builds the record, links it into the tree, attaches a C++ object if there is one, and only then
// sends WM_NCCREATE, WM_CREATE and WM_SIZE, so handlers can already use the handle. Returns null
// for an unknown class, an invalid parent, a child without a parent, a refusal by either creation
// message, or a window destroyed by its own handlers.
HWND WindowSystem::Create(DWORD exStyle, const char* className, const char* text, DWORD style,
                          int x, int y, int width, int height, HWND parent, HMENU idOrMenu,
                          void* param, CWnd* attach) {
    auto cls = FindClass(className);
    if (!cls)
        return nullptr;
    const bool child = (style & WS_CHILD) != 0;
    WindowRecord* parentRecord = Find(parent);
    if (child && !parentRecord)
        return nullptr;
    if (parent && !parentRecord)
        return nullptr;

    exStyle = InheritedLayout(exStyle, child, parentRecord);
    auto record = std::make_unique<WindowRecord>();
    static std::uint64_t created = 0;
    record->serial = ++created;
    record->cls = cls;
    record->proc = cls->wc.lpfnWndProc;
    // WS_VISIBLE is held back until the end. Show returns early when the state does not change, so
    // with the bit set here the window would get no WM_SHOWWINDOW and no first activation.
    record->style = style & ~WS_VISIBLE;
    record->exStyle = exStyle;
    if (!child && (style & WS_CAPTION) == WS_CAPTION)
        record->style |= WS_CLIPSIBLINGS;
    // For a child the menu argument carries its control id. For a top-level window the argument is
    // only passed on in the CREATESTRUCT.
    record->id = child ? static_cast<int>(reinterpret_cast<std::intptr_t>(idOrMenu)) : 0;
    record->text = text ? text : "";
    record->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    if (!child)
        ClampTopLevelSize(record->rect);
    if (cls->wc.cbWndExtra > 0)
        record->extra.assign((cls->wc.cbWndExtra + sizeof(LONG_PTR) - 1) / sizeof(LONG_PTR), 0);
    const HWND hwnd = AllocateHandle(std::move(record));
    WindowRecord* r = Find(hwnd);
    RecomputeInsets(*r);

    if (child) {
        r->parent = parent;
        r->uiState = parentRecord->uiState;
        parentRecord->children.push_front(hwnd);
        TreeChanged();
    } else {
        // An owner is always stored as a top-level window: naming a button as parent of a popup
        // makes the button's root the owner. Destroy relies on this when it compares owners with
        // the window being destroyed.
        r->owner = parent ? RootOf(parent) : nullptr;
        // Topmost windows form an unbroken run at the front of the list. A normal window goes just
        // behind that run, so into T1, T2, A it is inserted before A, while a topmost one goes to
        // the very front.
        auto pos = topLevels_.begin();
        if (!(exStyle & WS_EX_TOPMOST))
            while (pos != topLevels_.end() && Find(*pos) && (Find(*pos)->exStyle & WS_EX_TOPMOST))
                ++pos;
        topLevels_.insert(pos, hwnd);
        EnsureSurface(*r);
        GetBackend().CreateTopLevel(hwnd, InfoFor(*r));
    }
    // An object handed in by the caller takes precedence over the class factory. Only the
    // factory's object is owned by the record.
    if (!attach && cls->factory) {
        r->factoryObject.reset(cls->factory());
        attach = r->factoryObject.get();
    }
    if (attach) {
        attach->m_hWnd = hwnd;
        attach->superProc_ = r->proc;
        r->attached = attach;
    }

    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hwndParent = parent;
    cs.hMenu = idOrMenu;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = text;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    // The handler may refuse by returning 0 or may destroy the window itself. In the latter case
    // Destroy finds nothing and does no harm.
    if (!Send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) || !Find(hwnd)) {
        Destroy(hwnd);
        return nullptr;
    }
    if (Send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1 || !Find(hwnd)) {
        Destroy(hwnd);
        return nullptr;
    }
    // The first WM_SIZE comes after WM_CREATE, so children made there can be laid out, and before
    // the window is shown.
    if (WindowRecord* now = Find(hwnd)) {
        const RECT client = ClientRect(*now);
        Send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
    }
    if (child && Accessibility::Active() && Find(hwnd))
        Accessibility::RefreshWindow(parent);
    if (Find(hwnd) && (style & WS_VISIBLE))
        Show(hwnd, SW_SHOW);
    return Find(hwnd) ? hwnd : nullptr;
}

DWORD WindowSystem::InheritedLayout(DWORD exStyle, bool child, const WindowRecord* parent) const {
    // A child takes its parent's layout and an owned popup its owner's, unless that window
    // keeps its layout to itself; a window on its own takes the process default.
    if (parent) {
        // The flag is only ever added. A caller that asks for right to left keeps it under a
        // left-to-right parent.
        if (IsMirrored(*parent) && !(parent->exStyle & WS_EX_NOINHERITLAYOUT))
            exStyle |= WS_EX_LAYOUTRTL;
    } else if (!child && defaultLayout_ == LAYOUT_RTL) {
        exStyle |= WS_EX_LAYOUTRTL;
    }
    return exStyle;
}

bool WindowSystem::Destroy(HWND hwnd) {
    WindowRecord* r = Find(hwnd);
    if (!r)
        return false;
    // A handler that destroys the window again while it is going down gets success at once instead
    // of starting a second round.
    if (r->destroying)
        return true;
    r->destroying = true;

    // Owned popups go first, as separate windows.
    if (IsTopLevel(*r)) {
        // Destroying a popup edits topLevels_, so the loop walks a copy. Entries that vanish
        // meanwhile are skipped by Find.
        const std::vector<HWND> tops = topLevels_;
        for (HWND t : tops)
            if (const WindowRecord* tr = Find(t); tr && tr->owner == hwnd)
                Destroy(t);
    }
    if (Find(hwnd) && (r->style & WS_VISIBLE)) {
        r->style &= ~WS_VISIBLE;
        TreeChanged();
        if (IsTopLevel(*r))
            GetBackend().ShowTopLevel(hwnd, false);
        else
            ParentExpose(*r, r->rect);
    }
    LoseCaptureIfWithin(hwnd);
    if (focus_ && IsSameOrDescendant(hwnd, focus_)) {
        const HWND old = focus_;
        // Cleared before the message goes out, so the WM_KILLFOCUS handler already sees that no
        // window has the focus.
        focus_ = nullptr;
        Send(old, WM_KILLFOCUS, 0, 0);
    }
    if (lastMouseTarget_ && IsSameOrDescendant(hwnd, lastMouseTarget_))
        lastMouseTarget_ = nullptr;
    // The record is freed by the destruction below; keep what is needed afterwards.
    const HWND ownerHandle = r->owner;
    // Two passes: WM_DESTROY goes from the window down to its children, then WM_NCDESTROY comes
    // back up with the children first. During the first pass a parent can still read its controls.
    DestroyRecursive(hwnd);
    NcDestroyRecursive(hwnd);
    if (active_ == hwnd) {
        active_ = nullptr;
        // Hand activation to the owner, or to the topmost remaining frame.
        HWND next = nullptr;
        if (WindowRecord* owner = Find(ownerHandle); owner && (owner->style & WS_VISIBLE))
            next = owner->handle;
        // The list runs from front to back and the first hit is kept, so without a visible owner
        // the uppermost visible frame is chosen. If the choice is disabled, no window becomes
        // active.
        for (HWND t : topLevels_)
            if (!next)
                if (const WindowRecord* tr = Find(t); tr && (tr->style & WS_VISIBLE) && InfoFor(*tr).kind == TopLevelKind::Frame)
                    next = t;
        if (next && IsEnabled(next))
            SetActive(next);
    }
    // Normally the record is already freed by now and this does nothing.
    FreeIfUnused(hwnd);
    return true;
}

// The list is rebuilt only when its epoch differs from shownEpoch_. The reference points into the
// record and changes at the next rebuild, so a caller that runs handlers while walking it needs a
// copy.
const std::vector<HWND>& WindowSystem::ShownChildren(const WindowRecord& r) const {
    if (r.shownChildrenEpoch != shownEpoch_) {
        r.shownChildren.clear();
        for (HWND c : r.children)
            if (const WindowRecord* cr = Find(c); cr && (cr->style & WS_VISIBLE))
                r.shownChildren.push_back(c);
        r.shownChildrenEpoch = shownEpoch_;
    }
    return r.shownChildren;
}

void WindowSystem::DestroyRecursive(HWND hwnd) {
    // The window's own WM_DESTROY comes before its children's, while they all still exist.
    Send(hwnd, WM_DESTROY, 0, 0);
    WindowRecord* r = Find(hwnd);
    if (!r)
        return;
    // Handlers of WM_DESTROY may add, remove or destroy children, so the walk uses a copy and
    // skips those gone or already being destroyed.
    const ZOrderList children = r->children;
    for (HWND c : children)
        if (WindowRecord* cr = Find(c); cr && !cr->destroying) {
            // Marked here because children do not pass through Destroy; a handler calling Destroy
            // on this child then returns without doing anything.
            cr->destroying = true;
            DestroyRecursive(c);
        }
}

void WindowSystem::NcDestroyRecursive(HWND hwnd) {
    WindowRecord* r = Find(hwnd);
    if (!r)
        return;
    // The children all go: the list is emptied at once rather than one unlink at a time,
    // each of which would search and shift the whole list (quadratic for many children).
    const ZOrderList children = std::move(r->children);
    r->children.clear();
    TreeChanged();
    for (HWND c : children)
        NcDestroyRecursive(c);
    // The children's handlers ran in between and may have ended this window too, so the pointer
    // from above cannot be trusted any more.
    r = Find(hwnd);
    if (!r)
        return;
    Send(hwnd, WM_NCDESTROY, 0, 0);
    r = Find(hwnd);
    if (!r)
        return;
    // Done after WM_NCDESTROY, so a timer started by that last handler is stopped as well.
    MessageLoop::Instance().KillTimersOf(hwnd);
    // The node reports itself gone from every parent the bus has seen it in.
    std::unique_ptr<AccessibleNode> node = std::move(r->accessible);
    node.reset();
    Unlink(*r);
    if (IsTopLevel(*r))
        GetBackend().DestroyTopLevel(hwnd);
    r->surface.reset();
    // From here on Find no longer returns the window, though the record stays in its slot until
    // FreeIfUnused lets it go. Unlink and the backend call come earlier, while the handle still
    // resolves.
    r->dead = true;
    if (capture_ == hwnd)
        capture_ = nullptr;
    if (focus_ == hwnd)
        focus_ = nullptr;
    // Every object in the subclassing chain lets go of the window, the outermost first.
    std::unique_ptr<CWnd> made = std::move(r->factoryObject);
    for (CWnd* w = r->attached; w;) {
        // Read before PostNcDestroy, which may delete the object holding the link.
        CWnd* inner = w->superObject_;
        w->superObject_ = nullptr;
        w->m_hWnd = nullptr;
        if (w != made.get())
            w->PostNcDestroy(); // may delete the object
        w = inner;
    }
    r->attached = nullptr;
    made.reset();
    FreeIfUnused(hwnd);
}

// Removes the window from both its parent's list and the top-level list. Being absent from either
// is harmless, so the caller need not know which kind it has, but the parent field must still name
// the old parent.
void WindowSystem::Unlink(WindowRecord& r) {
    if (WindowRecord* p = Find(r.parent)) {
        auto& c = p->children;
        c.erase(std::remove(c.begin(), c.end(), r.handle), c.end());
    }
    TreeChanged();
    topLevels_.erase(std::remove(topLevels_.begin(), topLevels_.end(), r.handle), topLevels_.end());
}

// Delivers a message straight to the attached object, or else to the class procedure, and returns
// its result. A window that no longer exists gives 0.
LRESULT WindowSystem::Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* r = Find(hwnd);
    if (!r)
        return 0;
    // The raised depth keeps the record in memory while handlers run, so it can still be read
    // afterwards. If a handler destroys the window at depth 1, the record is only marked dead; the
    // count then falls to 0 and the record is freed below.
    ++r->dispatchDepth;
    LRESULT result;
    if (CWnd* w = r->attached)
        result = CWnd::DispatchToObject(w, hwnd, message, wParam, lParam);
    else
        result = r->proc ? r->proc(hwnd, message, wParam, lParam) : DefaultProc(hwnd, message, wParam, lParam);
    --r->dispatchDepth;
    if (r->dead)
        FreeIfUnused(hwnd);
    return result;
}

void WindowSystem::DestroyAll() {
    // Released first, while the capturing window still exists and can receive WM_CAPTURECHANGED.
    if (capture_)
        ReleaseCapture();
    const std::vector<HWND> tops = topLevels_;
    for (HWND t : tops)
        Destroy(t);
    capture_ = focus_ = active_ = lastMouseTarget_ = nullptr;
    rawInput_.clear();
    std::fill(std::begin(keys_), std::end(keys_), false);
    std::fill(std::begin(buttons_), std::end(buttons_), false);
    lastPress_ = LastPress{};
}

void WindowSystem::BackendChanged(Backend* old) {
    for (HWND t : topLevels_) {
        WindowRecord* r = Find(t);
        if (!r)
            continue;
        if (old)
            old->DestroyTopLevel(t);
        // Whether the backend draws the frames itself decides the insets, so they are worked out
        // anew before the window is handed over.
        RecomputeInsets(*r);
        GetBackend().CreateTopLevel(t, InfoFor(*r));
        if (r->style & WS_VISIBLE)
            GetBackend().ShowTopLevel(t, true);
        MarkChanged(*r, nullptr);
    }
    rawInput_.clear();
    // A larger scale lowers the size limit; the handlers see the cut as a resize.
    const std::vector<HWND> tops = topLevels_;
    for (HWND t : tops) {
        const WindowRecord* r = Find(t);
        if (!r)
            continue;
        RECT clamped = r->rect;
        ClampTopLevelSize(clamped);
        if (!EqualRect(&clamped, &r->rect))
            SetPosition(t, nullptr, 0, 0, RectWidth(clamped), RectHeight(clamped),
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// --- Geometry ---

RECT WindowSystem::ComputeInsets(const WindowRecord& r) const {
    const bool top = IsTopLevel(r);
    const bool frame = (r.style & WS_CAPTION) == WS_CAPTION || (r.style & WS_THICKFRAME);
    if (top && frame && GetBackend().DecoratesTopLevels())
        return RECT{};
    int border = 0;
    if (r.style & WS_THICKFRAME)
        border = 4;
    else if ((r.style & WS_DLGFRAME) || (r.exStyle & WS_EX_DLGMODALFRAME))
        border = 3;
    else if (r.style & WS_BORDER)
        border = 1;
    if (r.exStyle & WS_EX_CLIENTEDGE)
        border += 2;
    else if (r.exStyle & WS_EX_STATICEDGE)
        border += 1;
    RECT in{border, border, border, border};
    if ((r.style & WS_CAPTION) == WS_CAPTION)
        in.top += (r.exStyle & WS_EX_TOOLWINDOW) ? kToolCaptionHeight : kCaptionHeight;
    return in;
}

// The frame as it was last computed: a style change takes effect on the frame at the next
// SWP_FRAMECHANGED or size change, as callers of ModifyStyle expect.
RECT WindowSystem::NonClientInsets(const WindowRecord& r) const {
    return r.insets;
}

void WindowSystem::RecomputeInsets(WindowRecord& r) {
    r.insets = ComputeInsets(r);
}

RECT WindowSystem::ClientRect(const WindowRecord& r) const {
    const RECT in = NonClientInsets(r);
    // Never negative, even when the frame is larger than the window. A 200 by 100 window with
    // insets of 3 at the sides and bottom and 25 at the top has a client area of 194 by 72.
    return RECT{0, 0, std::max(0, RectWidth(r.rect) - in.left - in.right),
                std::max(0, RectHeight(r.rect) - in.top - in.bottom)};
}

RECT WindowSystem::WindowRectOnScreen(const WindowRecord& r) const {
    // A child's rectangle is in its parent's client coordinates: in a mirrored parent it
    // shows at the mirror.
    if (const WindowRecord* p = Find(r.parent))
        return ClientToScreen(*p, r.rect);
    return r.rect;
}

POINT WindowSystem::ClientOriginOnScreen(const WindowRecord& r) const {
    const RECT w = WindowRectOnScreen(r);
    // The insets are the window's own sides: a mirrored window's left one is at its right.
    const RECT in = NonClientInsets(r);
    return POINT{w.left + (IsMirrored(r) ? in.right : in.left), w.top + in.top};
}

POINT WindowSystem::ClientToScreen(const WindowRecord& r, POINT client) const {
    const POINT o = ClientOriginOnScreen(r);
    // The extra 1 is there because a point names a pixel. In a mirrored client area 100 wide with
    // its origin at 300, x = 0 maps to 399, the last column.
    const LONG x = IsMirrored(r) ? ClientRect(r).right - 1 - client.x : client.x;
    return POINT{o.x + x, o.y + client.y};
}

POINT WindowSystem::ScreenToClient(const WindowRecord& r, POINT screen) const {
    const POINT o = ClientOriginOnScreen(r);
    const LONG x = screen.x - o.x;
    return POINT{IsMirrored(r) ? ClientRect(r).right - 1 - x : x, screen.y - o.y};
}

RECT WindowSystem::ClientToScreen(const WindowRecord& r, const RECT& client) const {
    const POINT o = ClientOriginOnScreen(r);
    if (!IsMirrored(r))
        return RECT{client.left + o.x, client.top + o.y, client.right + o.x, client.bottom + o.y};
    // Rectangles have edges, not pixels, so nothing is subtracted, and the right edge becomes the
    // new left. With width 100 and origin 300, the span 10 to 30 becomes 370 to 390 and stays 20
    // wide.
    const LONG w = ClientRect(r).right;
    return RECT{o.x + w - client.right, client.top + o.y, o.x + w - client.left, client.bottom + o.y};
}

RECT WindowSystem::ScreenToClient(const WindowRecord& r, const RECT& screen) const {
    const POINT o = ClientOriginOnScreen(r);
    if (!IsMirrored(r))
        return RECT{screen.left - o.x, screen.top - o.y, screen.right - o.x, screen.bottom - o.y};
    const LONG w = ClientRect(r).right;
    return RECT{o.x + w - screen.right, screen.top - o.y, o.x + w - screen.left, screen.bottom - o.y};
}

int WindowSystem::MaxTopLevelSide() {
    const double scale = GetBackend().Scale();
    // The limit is set in device pixels, so the logical one shrinks as the scale grows: at scale 2
    // it is half. It never falls below 1.
    return scale > 0 ? std::max(1, static_cast<int>(kMaxTopLevelDevicePixels / scale)) : kMaxTopLevelDevicePixels;
}

void WindowSystem::ClampTopLevelSize(RECT& rect) {
    const LONG side = MaxTopLevelSide();
    // In a wider type: the left edge plus the limit may pass what a LONG holds.
    rect.right = static_cast<LONG>(std::min<std::int64_t>(rect.right, std::int64_t{rect.left} + side));
    rect.bottom = static_cast<LONG>(std::min<std::int64_t>(rect.bottom, std::int64_t{rect.top} + side));
}

void WindowSystem::EnsureSurface(WindowRecord& r) {
    // An empty window still gets a surface of 1 by 1, so drawing code always has something to draw
    // on.
    const int w = std::max<LONG>(1, RectWidth(r.rect));
    const int h = std::max<LONG>(1, RectHeight(r.rect));
    // Drawn at the desktop's scale: logical pixels for everything drawing on it, device
    // pixels underneath, so text and lines come out sharp rather than stretched.
    const double scale = GetBackend().Scale();
    // A surface that already fits in size and scale is kept, which makes this cheap to call after
    // every geometry change.
    if (r.surface && gfx::LogicalWidth(r.surface.get()) == w && gfx::LogicalHeight(r.surface.get()) == h &&
        gfx::SurfaceScale(r.surface.get()) == scale)
        return;
    SurfacePtr fresh(gfx::CreateScaledSurface(CAIRO_FORMAT_ARGB32, w, h, scale).release());
    if (r.surface) {
        // Keep what was there until the repaint replaces it.
        cairo_t* cr = cairo_create(fresh.get());
        cairo_set_source_surface(cr, r.surface.get(), 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    r.surface = std::move(fresh);
    MarkChanged(r, nullptr);
}

// Applies the frame, z-order, geometry and visibility parts of a request in that order, each
// subject to its flag. WM_MOVE and WM_SIZE go out after the new rectangle is stored, so handlers
// see the final values, and the window is looked up again after every message.
bool WindowSystem::SetPosition(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    WindowRecord* r = Find(hwnd);
    if (!r)
        return false;
    const RECT old = r->rect;
    // Taken before the insets can change, so that the comparison further down can tell whether a
    // new frame altered the client size.
    const RECT oldClient = ClientRect(*r);
    if (flags & SWP_FRAMECHANGED)
        RecomputeInsets(*r);
    RECT next = old;
    // Moving shifts the whole rectangle and so keeps the size. Resizing then counts from the new
    // left and top, with negative sizes treated as 0.
    if (!(flags & SWP_NOMOVE))
        OffsetRect(&next, x - old.left, y - old.top);
    if (!(flags & SWP_NOSIZE)) {
        next.right = next.left + std::max(0, cx);
        next.bottom = next.top + std::max(0, cy);
    }
    if (IsTopLevel(*r))
        ClampTopLevelSize(next);
    // Behind itself is where it is.
    if (insertAfter == hwnd)
        flags |= SWP_NOZORDER;
    if (!(flags & SWP_NOZORDER)) {
        // The topmost flag has to be settled first, because the place in the list is chosen from
        // it.
        if (insertAfter == HWND_TOPMOST)
            r->exStyle |= WS_EX_TOPMOST;
        else if (insertAfter == HWND_NOTOPMOST)
            r->exStyle &= ~WS_EX_TOPMOST;
        // Children and top-level windows are kept in lists of their own kinds; the same steps.
        const bool topMost = (r->exStyle & WS_EX_TOPMOST) != 0;
        auto restack = [&](auto& list) {
            list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
            auto pos = list.begin();
            if (insertAfter == HWND_BOTTOM) {
                pos = list.end();
            } else if (insertAfter && insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) {
                auto it = std::find(list.begin(), list.end(), insertAfter);
                // Directly behind the named window, or at the front if that window is not in this
                // list, for example because it has another parent.
                pos = it == list.end() ? list.begin() : it + 1;
            } else if (!r->parent && !topMost) {
                while (pos != list.end() && Find(*pos) && (Find(*pos)->exStyle & WS_EX_TOPMOST))
                    ++pos;
            }
            // Worked out before the insertion, which may invalidate the iterator.
            const bool front = pos == list.begin();
            list.insert(pos, hwnd);
            return front;
        };
        const bool front = r->parent ? restack(Find(r->parent)->children) : restack(topLevels_);
        TreeChanged();
        if (!r->parent && front)
            GetBackend().RaiseTopLevel(hwnd);
        if (r->parent && (r->style & WS_VISIBLE))
            InvalidateTree(hwnd, true);
    }
    if (flags & SWP_FRAMECHANGED) {
        r->frameDirty = true;
        PaintMayBePending();
        Invalidate(hwnd, nullptr, true);
    }
    const bool moved = old.left != next.left || old.top != next.top;
    const bool sized = RectWidth(old) != RectWidth(next) || RectHeight(old) != RectHeight(next);
    if (moved || sized) {
        r->rect = next;
        if (sized)
            RecomputeInsets(*r);
        AfterGeometryChange(hwnd, old, !(flags & SWP_NOREDRAW));
        if ((r = Find(hwnd)) && moved) {
            const RECT in = NonClientInsets(*r);
            // Each coordinate is cut to 16 bits: a client left of -8 is sent as 0xFFF8, which a
            // receiver must read back as a signed short.
            Send(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(r->rect.left + in.left), static_cast<WORD>(r->rect.top + in.top)));
        }
        if ((r = Find(hwnd)) && sized) {
            const RECT client = ClientRect(*r);
            Send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
        }
    } else if ((flags & SWP_FRAMECHANGED) && (r = Find(hwnd))) {
        // A new frame (a border style added or removed) can change the client size alone.
        const RECT client = ClientRect(*r);
        if (!EqualRect(&client, &oldClient))
            Send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
    }
    if (Find(hwnd) && (flags & SWP_SHOWWINDOW))
        Show(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (Find(hwnd) && (flags & SWP_HIDEWINDOW))
        Show(hwnd, SW_HIDE);
    return true;
}

void WindowSystem::AfterGeometryChange(HWND hwnd, const RECT& oldRect, bool repaint) {
    WindowRecord* r = Find(hwnd);
    if (!r)
        return;
    if (IsTopLevel(*r)) {
        EnsureSurface(*r);
        if (!inBackendMove_)
            GetBackend().MoveTopLevel(hwnd, r->rect);
        InvalidateTree(hwnd, true);
        return;
    }
    if (!(r->style & WS_VISIBLE))
        return;
    // The pixels do not move with the window, so it is drawn anew wherever it went.
    if (repaint)
        ParentExpose(*r, oldRect);
    InvalidateTree(hwnd, true);
}

// Works for child windows only, since a window without a parent is refused. The rectangle keeps
// its numbers and is from now on read in the new parent's client coordinates, and the child lands
// on top of its new siblings.
HWND WindowSystem::Reparent(HWND hwnd, HWND newParent) {
    WindowRecord* r = Find(hwnd);
    WindowRecord* np = Find(newParent);
    if (!r || !np || r->dead || np->dead || r->destroying || np->destroying || !r->parent)
        return nullptr;
    // Climbs from the new parent to the root. Meeting the window itself there would close the tree
    // into a loop, and every walk up the parents would then never end.
    for (HWND above = newParent; above;) {
        if (above == hwnd)
            return nullptr;
        const WindowRecord* ar = Find(above);
        above = ar ? ar->parent : nullptr;
    }
    const HWND old = r->parent;
    if (old == newParent)
        return old;
    const bool shown = (r->style & WS_VISIBLE) != 0;
    // Has to happen while the window still belongs to the old parent, which must redraw the place
    // it leaves.
    if (shown)
        ParentExpose(*r, r->rect);
    Unlink(*r);
    r->parent = newParent;
    np->children.push_front(hwnd);
    TreeChanged();
    if (shown)
        InvalidateTree(hwnd, true);
    if (Accessibility::Active()) {
        Accessibility::RefreshWindowTree(old);
        Accessibility::RefreshWindowTree(newParent);
    }
    return old;
}

// Returns whether the window was visible before, not whether the call succeeded. Asking for the
// state it already has does nothing, so showing a visible window neither raises nor activates it.
bool WindowSystem::Show(HWND hwnd, int command) {
    WindowRecord* r = Find(hwnd);
    if (!r)
        return false;
    const bool was = (r->style & WS_VISIBLE) != 0;
    const bool show = command != SW_HIDE;
    if (was == show)
        return was;
    // Sent before the style changes, so the handler still finds the old state. It may also destroy
    // the window, hence the new lookup.
    Send(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (!(r = Find(hwnd)))
        return was;
    TreeChanged();
    if (show) {
        r->style |= WS_VISIBLE;
        if (IsTopLevel(*r)) {
            GetBackend().ShowTopLevel(hwnd, true);
            r->frameDirty = true;
        }
        InvalidateTree(hwnd, true);
        // The window joins the application's children before it is activated.
        if (IsTopLevel(*r) && Accessibility::Active()) {
            Accessibility::Refresh(nullptr);
            if (!(r = Find(hwnd)))
                return was;
        }
        // Only captioned frames take activation by being shown; menus, tooltips and plain popups
        // leave it where it is.
        if (IsTopLevel(*r) && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
            !(r->exStyle & WS_EX_NOACTIVATE) && InfoFor(*r).kind == TopLevelKind::Frame) {
            // Made active while hidden, it gets the keyboard only now that it shows.
            if (active_ == hwnd)
                GetBackend().ActivateTopLevel(hwnd);
            else
                SetActive(hwnd);
        }
    } else {
        r->style &= ~WS_VISIBLE;
        if (IsTopLevel(*r))
            GetBackend().ShowTopLevel(hwnd, false);
        else
            ParentExpose(*r, r->rect);
        LoseCaptureIfWithin(hwnd);
    }
    if (Accessibility::Active() && Find(hwnd)) {
        if (IsTopLevel(*Find(hwnd)) && !show)
            Accessibility::Refresh(nullptr);
        Accessibility::RefreshWindowTree(hwnd);
        Accessibility::FocusMayHaveMoved();
    }
    return was;
}

bool WindowSystem::IsVisible(HWND hwnd) const {
    const WindowRecord* r = Find(hwnd);
    if (!r)
        return false;
    // The window and every parent must be visible. A hidden owner does not count.
    for (; r; r = Find(r->parent))
        if (!(r->style & WS_VISIBLE))
            return false;
    return true;
}

bool WindowSystem::Enable(HWND hwnd, bool enable) {
    WindowRecord* r = Find(hwnd);
    if (!r)
        return false;
    const bool wasDisabled = (r->style & WS_DISABLED) != 0;
    // The two flags have opposite senses, so equality means there is nothing to do: enabling an
    // enabled window compares false with false. As the return value tells whether it was disabled
    // before, false is also the answer for an invalid handle.
    if (wasDisabled == !enable)
        return wasDisabled;
    if (enable)
        r->style &= ~WS_DISABLED;
    else
        r->style |= WS_DISABLED;
    if (!enable) {
        LoseCaptureIfWithin(hwnd);
        if (focus_ && IsSameOrDescendant(hwnd, focus_))
            SetFocus(nullptr);
    }
    Send(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    Invalidate(hwnd, nullptr, true);
    // The controls inside report the change too.
    Accessibility::RefreshWindowTree(hwnd);
    return wasDisabled;
}

// Looks at the window's own flag only, so a control inside a disabled dialog still counts as
// enabled here.
bool WindowSystem::IsEnabled(HWND hwnd) const {
    const WindowRecord* r = Find(hwnd);
    return r && !(r->style & WS_DISABLED);
}

void WindowSystem::SetStyle(HWND hwnd, DWORD style) {
    WindowRecord* r = Find(hwnd);
    if (!r)
        return;
    // Visibility cannot be changed through the style, since Show also has to notify the backend
    // and the window. The given WS_VISIBLE bit is dropped and the current one kept.
    const DWORD visible = r->style & WS_VISIBLE;
    r->style = (style & ~WS_VISIBLE) | visible;
    if ((style & WS_DISABLED) && capture_ && IsSameOrDescendant(hwnd, capture_))
        LoseCaptureIfWithin(hwnd);
    Accessibility::RefreshWindow(hwnd);
}

void WindowSystem::SetExStyle(HWND hwnd, DWORD exStyle) {
    WindowRecord* r = Find(hwnd);
    if (!r)
        return;
    // The exclusive or leaves only the bits that differ. Without a change of direction the new
    // style is stored and nothing is redrawn.
    const bool flipped = ((r->exStyle ^ exStyle) & WS_EX_LAYOUTRTL) != 0;
    r->exStyle = exStyle;
    if (!flipped)
        return;
    // The client coordinates turn round; the children's rectangles stay as they are and so
    // show at their mirrors.
    if (r->style & WS_VISIBLE)
        InvalidateTree(hwnd, true);
    if (Accessibility::Active())
        Accessibility::RefreshWindowTree(hwnd);
}

void WindowSystem::SetText(HWND hwnd, const std::string& text) {
    WindowRecord* r = Find(hwnd);
    if (!r)
        return;
    r->text = text;
    if (IsTopLevel(*r)) {
        GetBackend().SetTitle(hwnd, text);
        InvalidateFrame(hwnd);
    }
    Accessibility::RefreshWindow(hwnd);
}

// --- Capture, focus, activation ---

HWND WindowSystem::SetCapture(HWND hwnd) {
    // A null or dead handle changes nothing, so passing null does not release the capture; that
    // takes ReleaseCapture.
    if (!Find(hwnd))
        return nullptr;
    const HWND previous = capture_;
    if (previous == hwnd)
        return previous;
    // Set before the old holder is told, so its handler already sees the new holder.
    capture_ = hwnd;
    GetBackend().SetMouseCapture(true);
    if (Find(previous))
        Send(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return previous;
}

bool WindowSystem::ReleaseCapture() {
    const HWND previous = capture_;
    if (!previous)
        return true;
    // Cleared before the message, so a handler that releases again finds nothing to do instead of
    // recursing.
    capture_ = nullptr;
    GetBackend().SetMouseCapture(false);
    // Delivered before ReleaseCapture returns: callers rely on the order.
    Send(previous, WM_CAPTURECHANGED, 0, 0);
    return true;
}

void WindowSystem::LoseCaptureIfWithin(HWND hwnd) {
    if (capture_ && IsSameOrDescendant(hwnd, capture_))
        ReleaseCapture();
}

// Returns the window that had the focus. Null can also mean that the target is invalid or
// disabled, in which case the focus stays where it was.
HWND WindowSystem::SetFocus(HWND hwnd) {
    const HWND previous = focus_;
    if (!hwnd) {
        focus_ = nullptr;
        if (Find(previous))
            Send(previous, WM_KILLFOCUS, 0, 0);
        Accessibility::FocusMayHaveMoved();
        return previous;
    }
    WindowRecord* r = Find(hwnd);
    if (!r || !IsEnabled(hwnd))
        return nullptr;
    if (previous == hwnd)
        return previous;
    const HWND root = RootOf(hwnd);
    // A focus inside an inactive, visible frame brings that frame to the front first. The
    // activation handlers may set the focus themselves; if they already chose this window, its
    // messages have been sent and must not be repeated.
    if (root != active_ && Find(root) && (Find(root)->style & WS_VISIBLE) &&
        InfoFor(*Find(root)).kind == TopLevelKind::Frame) {
        settingFocus_ = hwnd;
        SetActive(root);
        settingFocus_ = nullptr;
        if (focus_ == hwnd)
            return previous;
    }
    focus_ = hwnd;
    if (Find(previous))
        Send(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The WM_KILLFOCUS handler may have moved the focus on or destroyed the target, and then
    // WM_SETFOCUS would announce something no longer true.
    if (Find(hwnd) && focus_ == hwnd)
        Send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    Accessibility::FocusMayHaveMoved();
    return previous;
}

// Accepts any window of a tree and activates its root. Returns the window that was active before;
// null or a dead handle changes nothing.
HWND WindowSystem::SetActive(HWND hwnd) {
    const HWND root = RootOf(hwnd);
    if (!root)
        return nullptr;
    const HWND previous = active_;
    if (previous == root)
        return previous;
    // Stored before any message goes out, so a handler that activates the same window again
    // returns at once.
    active_ = root;
    auto it = std::find(topLevels_.begin(), topLevels_.end(), root);
    // A normal window moves to just behind the topmost run, while a topmost one keeps its place
    // and is not raised.
    if (it != topLevels_.end() && !(Find(root)->exStyle & WS_EX_TOPMOST)) {
        topLevels_.erase(it);
        auto pos = topLevels_.begin();
        while (pos != topLevels_.end() && Find(*pos) && (Find(*pos)->exStyle & WS_EX_TOPMOST))
            ++pos;
        topLevels_.insert(pos, root);
        GetBackend().RaiseTopLevel(root);
    }
    // A hidden window can become active here without the backend being asked; Show passes the
    // activation on once the window appears.
    if (IsVisible(root))
        GetBackend().ActivateTopLevel(root);
    if (Find(previous)) {
        InvalidateFrame(previous);
        Send(previous, WM_NCACTIVATE, FALSE, 0);
        Send(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(root));
    }
    if (Find(root)) {
        InvalidateFrame(root);
        Send(root, WM_NCACTIVATE, TRUE, 0);
        Send(root, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
    }
    if (Accessibility::Active()) {
        if (Find(previous))
            Accessibility::Activated(previous, false);
        // The handlers above may have activated another window, and then this one must not be
        // announced.
        if (Find(root) && active_ == root)
            Accessibility::Activated(root, true);
    }
    return previous;
}

short WindowSystem::KeyState(int vk) const {
    // Key codes index a table, so values outside 0 to 255 are refused. A pressed key sets only the
    // high bit, which makes the short negative; no toggle state is reported.
    if (vk < 0 || vk > 255)
        return 0;
    if (vk == VK_LBUTTON)
        return buttons_[0] ? static_cast<short>(0x8000) : 0;
    if (vk == VK_RBUTTON)
        return buttons_[1] ? static_cast<short>(0x8000) : 0;
    if (vk == VK_MBUTTON)
        return buttons_[2] ? static_cast<short>(0x8000) : 0;
    return keys_[vk] ? static_cast<short>(0x8000) : 0;
}

POINT WindowSystem::CursorPos() const { return GetBackend().CursorPos(); }
