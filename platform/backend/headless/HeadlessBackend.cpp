/*
 * Keeps a screen in memory and plays both the user and the desktop for the message loop. Input
 * calls become events in a queue, which the loop collects through PollEvents or WaitForEvents and
 * hands to its InputSink; outside the idle handler, queueing also pumps the loop at once. What the
 * loop presents is copied into one surface per top-level window, and the pixel and screenshot
 * methods read those copies, never the live buffers. Time is a counter that moves only when a loop
 * waits for a deadline or Advance is called.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include "platform/core/MessageLoop.h"
#include "platform/core/WindowApi.h"
#include "platform/gfx/CairoPtr.h"
#include "platform/gfx/SurfaceScale.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

namespace {

// The classic desktop colour behind the windows in a screenshot.
constexpr double kDesktop[3] = {0x3A / 255.0, 0x6E / 255.0, 0xA5 / 255.0};
// RGB() leaves the top byte zero, so no real pixel can equal this value.
constexpr COLORREF kNoPixel = 0xFFFFFFFF;

// Each byte that is not part of a well-formed character (an overlong form, a surrogate, a
// value above U+10FFFF, a NUL) becomes U+FFFD.
std::vector<char32_t> DecodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    // The length is passed so that a NUL inside the text does not cut it short. In the repaired
    // copy the only NUL is the terminator, which the loop below relies on.
    const std::unique_ptr<gchar, decltype(&g_free)> valid(g_utf8_make_valid(s.data(), static_cast<gssize>(s.size())),
                                                          &g_free);
    for (const gchar* p = valid.get(); *p != '\0'; p = g_utf8_next_char(p))
        out.push_back(static_cast<char32_t>(g_utf8_get_char(p)));
    return out;
}

}  // namespace

HeadlessBackend::HeadlessBackend(SIZE screen, double scale) : screen_(screen), scale_(scale) {}

HeadlessBackend::~HeadlessBackend() {
    // Window handles are destroyed through the current backend, so this is done only while that is
    // this one. Otherwise only the surfaces are freed, at the end.
    if (&GetBackend() == this) {
        // Windows that are still open belong to this screen; they go with it.
        while (!windows_.empty()) {
            const HWND h = windows_.front().hwnd;
            ::DestroyWindow(h);
            // If DestroyWindow left the entry in place, it is removed here; without this the loop
            // would never end.
            if (!windows_.empty() && windows_.front().hwnd == h) DestroyTopLevel(h);
        }
        // Comes after the loop, because closing the windows still needs a backend.
        SetBackend(nullptr);
    }
    for (TopLevel& t : windows_)
        if (t.surface) cairo_surface_destroy(t.surface);
}

// --- Input ---

void HeadlessBackend::Queue(const Event& e) {
    events_.push_back(e);
    // Inside the idle handler the waiting loop collects the events itself once the handler
    // returns, so several calls there pile up and arrive in order.
    if (idleDepth_ == 0) Pump();
}

void HeadlessBackend::MoveMouse(POINT screen) {
    // Set before the event is handled, so CursorPos already gives the new point to code that runs
    // because of the move.
    pointer_ = screen;
    Event e;
    e.kind = Event::Kind::Move;
    e.point = screen;
    Queue(e);
}

void HeadlessBackend::QueueButton(MouseButton button, bool down) {
    Event e;
    e.kind = Event::Kind::Button;
    // The point is fixed when the button is queued: a later move in the same idle handler does not
    // shift this press.
    e.point = pointer_;
    e.button = button;
    e.down = down;
    Queue(e);
}

void HeadlessBackend::Press(MouseButton button) { QueueButton(button, true); }
void HeadlessBackend::Release(MouseButton button) { QueueButton(button, false); }

void HeadlessBackend::Click(POINT screen, MouseButton button) {
    MoveMouse(screen);
    Press(button);
    Release(button);
}

void HeadlessBackend::DoubleClick(POINT screen, MouseButton button) {
    // The virtual clock does not advance by itself between the two clicks, however slowly the test
    // really runs.
    Click(screen, button);
    Click(screen, button);
}

void HeadlessBackend::Wheel(int delta) {
    Event e;
    e.kind = Event::Kind::Wheel;
    e.point = pointer_;
    e.delta = delta;
    Queue(e);
}

void HeadlessBackend::QueueKey(UINT virtualKey, bool down, bool repeat) {
    Event e;
    e.kind = Event::Kind::Key;
    e.key = virtualKey;
    e.down = down;
    e.repeat = repeat;
    Queue(e);
}

void HeadlessBackend::KeyDown(UINT virtualKey, bool repeat) { QueueKey(virtualKey, true, repeat); }
void HeadlessBackend::KeyUp(UINT virtualKey) { QueueKey(virtualKey, false, false); }

void HeadlessBackend::Key(UINT virtualKey) {
    KeyDown(virtualKey);
    KeyUp(virtualKey);
}

// Sends characters only, with no key going down or up; Key does that. The two bytes C3 A9 arrive
// as the single character U+00E9.
void HeadlessBackend::Type(const std::string& utf8) {
    for (char32_t cp : DecodeUtf8(utf8)) {
        Event e;
        e.kind = Event::Kind::Char;
        e.codePoint = cp;
        Queue(e);
    }
}

void HeadlessBackend::RequestClose(HWND topLevel) {
    Event e;
    e.kind = Event::Kind::Close;
    e.hwnd = topLevel;
    Queue(e);
}

void HeadlessBackend::PollEvents(InputSink& sink) {
    // Handing one event on may run code that queues more; they wait for the next poll.
    std::vector<Event> now = std::exchange(events_, std::move(spareEvents_));
    // A moved-from vector is valid but not certain to be empty, and leftovers would be mixed into
    // a later queue.
    spareEvents_.clear();
    for (const Event& e : now) {
        switch (e.kind) {
        case Event::Kind::Move: sink.MouseMoved(e.point); break;
        case Event::Kind::Button: sink.MouseButtonChanged(e.button, e.down, e.point); break;
        case Event::Kind::Wheel: sink.MouseWheel(e.delta, e.point); break;
        case Event::Kind::Key: sink.KeyChanged(e.key, e.down, e.repeat); break;
        case Event::Kind::Char: sink.CharTyped(e.codePoint); break;
        case Event::Kind::Close: sink.CloseRequested(e.hwnd); break;
        }
    }
    // A poll run from within one of these events may have taken the spare list; the
    // roomier one is kept.
    now.clear();
    // Counted in events. A list grown beyond this by a burst of input is freed instead of being
    // kept for good.
    constexpr std::size_t kKeptRoom = 1024;
    if (now.capacity() > spareEvents_.capacity() && now.capacity() <= kKeptRoom) spareEvents_.swap(now);
}

bool HeadlessBackend::WaitForEvents(std::optional<std::uint64_t> deadlineMs, InputSink& sink) {
    // The order matters: the idle handler gets its chance before the clock jumps, so its input is
    // handled at the present time and not after the deadline.
    if (events_.empty() && idle_) {
        // A depth and not a flag, since the handler may run a loop that waits and calls it again.
        ++idleDepth_;
        idle_();
        --idleDepth_;
    }
    if (!events_.empty()) {
        PollEvents(sink);
        return true;
    }
    if (!deadlineMs) return false;  // nobody drives this screen: nothing will ever come
    // No real time passes here: the virtual clock jumps to the deadline.
    now_ = std::max(now_, *deadlineMs);
    return true;
}

// --- Time ---

void HeadlessBackend::Pump() { MessageLoop::Instance().PumpMessages(); }

// Steps from timer to timer so that each handler sees the time it was due. From 1000, Advance(100)
// with a 30 ms timer set at 1000 stops at 1030, 1060 and 1090, then ends at 1100.
void HeadlessBackend::Advance(std::uint64_t ms) {
    const std::uint64_t target = now_ + ms;
    MessageLoop& loop = MessageLoop::Instance();
    // Pending messages go first, as they may set or remove timers that the loop below must know
    // of.
    loop.PumpMessages();
    for (;;) {
        const auto due = loop.NextTimerDue();
        if (!due || *due > target) break;
        // A timer already overdue must not turn the clock back.
        now_ = std::max(now_, *due);
        loop.PumpMessages();
    }
    now_ = target;
    loop.PumpMessages();
}

// --- Top-level windows ---

HeadlessBackend::TopLevel* HeadlessBackend::Find(HWND hwnd) {
    // The result points into windows_: creating, destroying or raising a window can leave it
    // dangling or naming another one, so it must not be kept across such calls.
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](const TopLevel& t) { return t.hwnd == hwnd; });
    return it == windows_.end() ? nullptr : &*it;
}

const HeadlessBackend::TopLevel* HeadlessBackend::FindTopLevel(HWND hwnd) const {
    return const_cast<HeadlessBackend*>(this)->Find(hwnd);
}

std::vector<const HeadlessBackend::TopLevel*> HeadlessBackend::TopLevels() const {
    std::vector<const TopLevel*> out;
    for (const TopLevel& t : windows_) out.push_back(&t);
    return out;
}

void HeadlessBackend::CreateTopLevel(HWND hwnd, const TopLevelInfo& info) {
    // A second call for a known window is ignored and keeps its place, state and surface.
    if (Find(hwnd)) return;
    TopLevel t;
    t.hwnd = hwnd;
    t.info = info;
    windows_.insert(windows_.begin(), t);
}

void HeadlessBackend::DestroyTopLevel(HWND hwnd) {
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](const TopLevel& t) { return t.hwnd == hwnd; });
    if (it == windows_.end()) return;
    // TopLevel has no destructor and copies share the pointer, so the surface must be released by
    // hand before its entry goes.
    if (it->surface) cairo_surface_destroy(it->surface);
    windows_.erase(it);
}

void HeadlessBackend::ShowTopLevel(HWND hwnd, bool show) {
    // Hiding keeps the surface: shown again, the window has its last pixels without a new present.
    if (TopLevel* t = Find(hwnd)) t->visible = show;
}

void HeadlessBackend::MoveTopLevel(HWND hwnd, const RECT& screenRect) {
    // Only the rectangle changes here; the surface keeps its old size until the next present.
    if (TopLevel* t = Find(hwnd)) t->info.screenRect = screenRect;
}

void HeadlessBackend::SetTitle(HWND hwnd, const std::string& title) {
    if (TopLevel* t = Find(hwnd)) t->info.title = title;
}

void HeadlessBackend::RaiseTopLevel(HWND hwnd) {
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](const TopLevel& t) { return t.hwnd == hwnd; });
    // Moves one entry to the front and keeps the order of the rest: raising C in A, B, C gives C,
    // A, B.
    if (it != windows_.end()) std::rotate(windows_.begin(), it, it + 1);
}

void HeadlessBackend::Present(HWND hwnd, cairo_surface_t* surface) { Show(hwnd, surface, nullptr); }

void HeadlessBackend::PresentChanged(HWND hwnd, cairo_surface_t* surface, const RECT& changed) {
    Show(hwnd, surface, &changed);
}

void HeadlessBackend::Show(HWND hwnd, cairo_surface_t* surface, const RECT* changed) {
    TopLevel* t = Find(hwnd);
    if (!t) return;
    // Counted before the checks, so a present whose surface is refused still counts.
    ++t->presents;
    // The row copy below assumes an image in memory with four bytes a pixel.
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return;
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const double scale = gfx::SurfaceScale(surface);
    // A window shown for the first time or at a new size has nothing of what it showed
    // before: all of it is copied, whatever the present says.
    if (!t->surface || cairo_image_surface_get_width(t->surface) != width ||
        cairo_image_surface_get_height(t->surface) != height || gfx::SurfaceScale(t->surface) != scale) {
        cairo_surface_t* fresh = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        // On failure the window goes on showing its old surface.
        if (cairo_surface_status(fresh) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(fresh);
            return;
        }
        // The scale is stored with the copy, so the next present can compare it and the
        // screenshots draw it at its logical size.
        cairo_surface_set_device_scale(fresh, scale, scale);
        if (t->surface) cairo_surface_destroy(t->surface);
        t->surface = fresh;
        changed = nullptr;
    }
    // The changed part in device pixels, every pixel it touches at a fractional scale.
    RECT part{0, 0, width, height};
    if (changed) {
        // Rounded outwards: at scale 1.5 a change from 1 to 3 covers 1.5 to 4.5, so device pixels
        // 1 up to but not including 5 are copied.
        part = RECT{static_cast<LONG>(std::floor(changed->left * scale)), static_cast<LONG>(std::floor(changed->top * scale)),
                    static_cast<LONG>(std::ceil(changed->right * scale)), static_cast<LONG>(std::ceil(changed->bottom * scale))};
        // Clamped to the surface, because memcpy would otherwise run outside both buffers.
        part.left = std::max<LONG>(part.left, 0);
        part.top = std::max<LONG>(part.top, 0);
        part.right = std::min<LONG>(part.right, width);
        part.bottom = std::min<LONG>(part.bottom, height);
        if (part.right <= part.left || part.bottom <= part.top) return;
    }
    // Cairo must finish any pending drawing before the bytes are touched directly.
    cairo_surface_flush(surface);
    cairo_surface_flush(t->surface);
    const unsigned char* from = cairo_image_surface_get_data(surface);
    unsigned char* to = cairo_image_surface_get_data(t->surface);
    // Each surface is stepped by its own stride, as their rows may be padded differently.
    const int fromStride = cairo_image_surface_get_stride(surface), toStride = cairo_image_surface_get_stride(t->surface);
    const std::size_t bytes = static_cast<std::size_t>(part.right - part.left) * 4;
    for (LONG y = part.top; y < part.bottom; ++y)
        std::memcpy(to + y * toStride + part.left * 4, from + y * fromStride + part.left * 4, bytes);
    cairo_surface_mark_dirty_rectangle(t->surface, part.left, part.top, part.right - part.left, part.bottom - part.top);
}

// --- Looking ---

COLORREF HeadlessBackend::Pixel(HWND hwnd, POINT client) const {
    RECT clientRect{};
    if (!::GetClientRect(hwnd, &clientRect) || !PtInRect(&clientRect, client)) return kNoPixel;
    // Child windows have no surface here; their pixels are part of the top-level window's.
    const TopLevel* top = FindTopLevel(::GetAncestor(hwnd, GA_ROOT));
    if (!top || !top->surface) return kNoPixel;
    POINT screen = client;
    ::ClientToScreen(hwnd, &screen);
    // At a device scale, the device pixel under the logical pixel's centre.
    cairo_surface_t* s = top->surface;
    const double scale = gfx::SurfaceScale(s);
    // At scale 1.5 the logical pixel 2 has its centre at 2.5 * 1.5 = 3.75, so device pixel 3 is
    // read.
    const int x = static_cast<int>(std::floor((screen.x - top->info.screenRect.left + 0.5) * scale));
    const int y = static_cast<int>(std::floor((screen.y - top->info.screenRect.top + 0.5) * scale));
    cairo_surface_flush(s);
    // The window may have grown since its last present, so a point inside it can lie beyond the
    // surface.
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(s) || y >= cairo_image_surface_get_height(s))
        return kNoPixel;
    std::uint32_t px = 0;
    std::memcpy(&px, cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + x * 4, 4);
    // The pixel is one native 32-bit value with alpha on top, which is dropped: 0xFF3A6EA5 gives
    // RGB(0x3A, 0x6E, 0xA5).
    return RGB(static_cast<BYTE>(px >> 16), static_cast<BYTE>(px >> 8), static_cast<BYTE>(px));
}

bool HeadlessBackend::SaveScreenshot(const std::string& path) const {
    return cairo_surface_write_to_png(ScreenPicture().get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

gfx::SurfacePtr HeadlessBackend::ScreenPicture() const {
    std::vector<ScreenLayer> layers;
    // Layers borrow the surfaces and keep the front-first order that ComposeScreen expects. A
    // window never presented has nothing to draw.
    for (const TopLevel& t : windows_)
        if (t.visible && t.surface) layers.push_back(ScreenLayer{t.surface, t.info.screenRect});
    return ComposeScreen(screen_, layers, scale_);
}

bool HeadlessBackend::WriteScreen(SIZE size, const std::vector<ScreenLayer>& layers, const std::string& path,
                                  double scale) {
    return cairo_surface_write_to_png(ComposeScreen(size, layers, scale).get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

gfx::SurfacePtr HeadlessBackend::ComposeScreen(SIZE size, const std::vector<ScreenLayer>& layers, double scale) {
    gfx::SurfacePtr screen = gfx::CreateScaledSurface(CAIRO_FORMAT_RGB24, size.cx, size.cy, scale);
    // The failed surface is handed back as it is; writing it to a PNG then fails, which is how the
    // save methods come to return false.
    if (cairo_surface_status(screen.get()) != CAIRO_STATUS_SUCCESS) return screen;
    // Each window starts on a whole device pixel, so its pixels are copied one for one.
    auto snap = [scale](LONG v) { return scale == 1.0 ? static_cast<double>(v) : std::round(v * scale) / scale; };
    {
        gfx::ContextPtr cr(cairo_create(screen.get()));
        cairo_set_source_rgb(cr.get(), kDesktop[0], kDesktop[1], kDesktop[2]);
        cairo_paint(cr.get());
        // Back to front, so the front window ends on top.
        for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
            const RECT& r = it->screenRect;
            cairo_surface_flush(it->surface);
            const double x = snap(r.left), y = snap(r.top);
            cairo_set_source_surface(cr.get(), it->surface, x, y);
            // The fill is limited to the window's present rectangle, so a surface still larger
            // than it does not spill over its neighbours.
            cairo_rectangle(cr.get(), x, y, RectWidth(r), RectHeight(r));
            cairo_fill(cr.get());
        }
    }
    return screen;
}

bool HeadlessBackend::SaveWindowScreenshot(HWND hwnd, const std::string& path) const {
    RECT r{};
    if (!::GetWindowRect(hwnd, &r) || IsRectEmpty(&r)) return false;
    // Neither visibility nor stacking is looked at: a hidden window, or one covered by another
    // top-level window, is saved from its last presented pixels.
    const TopLevel* top = FindTopLevel(::GetAncestor(hwnd, GA_ROOT));
    if (!top || !top->surface) return false;
    gfx::SurfacePtr shot =
        gfx::CreateScaledSurface(CAIRO_FORMAT_RGB24, RectWidth(r), RectHeight(r), gfx::SurfaceScale(top->surface));
    if (cairo_surface_status(shot.get()) != CAIRO_STATUS_SUCCESS) return false;
    {
        cairo_surface_flush(top->surface);
        gfx::ContextPtr cr(cairo_create(shot.get()));
        // Shifts the whole top-level picture so that the wanted window starts at 0: with the
        // top-level at 100 and a child at 130, it is drawn at -30 and the rest falls outside.
        cairo_set_source_surface(cr.get(), top->surface, top->info.screenRect.left - r.left,
                                 top->info.screenRect.top - r.top);
        cairo_paint(cr.get());
    }
    return cairo_surface_write_to_png(shot.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}
