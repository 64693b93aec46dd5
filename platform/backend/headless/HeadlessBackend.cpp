#include "platform/backend/headless/HeadlessBackend.h"

#include "platform/core/MessageLoop.h"
#include "platform/core/WindowApi.h"
#include "platform/gfx/CairoPtr.h"
#include "platform/gfx/SurfaceScale.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// The classic desktop colour behind the windows in a screenshot.
constexpr double kDesktop[3] = {0x3A / 255.0, 0x6E / 255.0, 0xA5 / 255.0};
constexpr COLORREF kNoPixel = 0xFFFFFFFF;

std::vector<char32_t> DecodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
        char32_t cp = ok ? (len == 1 ? c : c & (0x7Fu >> len)) : 0;
        for (int k = 1; ok && k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? static_cast<size_t>(len) : 1;
    }
    return out;
}

}  // namespace

HeadlessBackend::HeadlessBackend(SIZE screen, double scale) : screen_(screen), scale_(scale) {}

HeadlessBackend::~HeadlessBackend() {
    if (&GetBackend() == this) {
        // Windows that are still open belong to this screen; they go with it.
        while (!windows_.empty()) {
            const HWND h = windows_.front().hwnd;
            ::DestroyWindow(h);
            if (!windows_.empty() && windows_.front().hwnd == h) DestroyTopLevel(h);
        }
        SetBackend(nullptr);
    }
    for (TopLevel& t : windows_)
        if (t.surface) cairo_surface_destroy(t.surface);
}

// --- Input ---

void HeadlessBackend::Queue(const Event& e) {
    events_.push_back(e);
    if (idleDepth_ == 0) Pump();
}

void HeadlessBackend::MoveMouse(POINT screen) {
    pointer_ = screen;
    Event e;
    e.kind = Event::Kind::Move;
    e.point = screen;
    Queue(e);
}

void HeadlessBackend::QueueButton(MouseButton button, bool down) {
    Event e;
    e.kind = Event::Kind::Button;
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
    constexpr std::size_t kKeptRoom = 1024;
    if (now.capacity() > spareEvents_.capacity() && now.capacity() <= kKeptRoom) spareEvents_.swap(now);
}

bool HeadlessBackend::WaitForEvents(std::optional<std::uint64_t> deadlineMs, InputSink& sink) {
    if (events_.empty() && idle_) {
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

void HeadlessBackend::Advance(std::uint64_t ms) {
    const std::uint64_t target = now_ + ms;
    MessageLoop& loop = MessageLoop::Instance();
    loop.PumpMessages();
    for (;;) {
        const auto due = loop.NextTimerDue();
        if (!due || *due > target) break;
        now_ = std::max(now_, *due);
        loop.PumpMessages();
    }
    now_ = target;
    loop.PumpMessages();
}

// --- Top-level windows ---

HeadlessBackend::TopLevel* HeadlessBackend::Find(HWND hwnd) {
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
    if (Find(hwnd)) return;
    TopLevel t;
    t.hwnd = hwnd;
    t.info = info;
    windows_.insert(windows_.begin(), t);
}

void HeadlessBackend::DestroyTopLevel(HWND hwnd) {
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](const TopLevel& t) { return t.hwnd == hwnd; });
    if (it == windows_.end()) return;
    if (it->surface) cairo_surface_destroy(it->surface);
    windows_.erase(it);
}

void HeadlessBackend::ShowTopLevel(HWND hwnd, bool show) {
    if (TopLevel* t = Find(hwnd)) t->visible = show;
}

void HeadlessBackend::MoveTopLevel(HWND hwnd, const RECT& screenRect) {
    if (TopLevel* t = Find(hwnd)) t->info.screenRect = screenRect;
}

void HeadlessBackend::SetTitle(HWND hwnd, const std::string& title) {
    if (TopLevel* t = Find(hwnd)) t->info.title = title;
}

void HeadlessBackend::RaiseTopLevel(HWND hwnd) {
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](const TopLevel& t) { return t.hwnd == hwnd; });
    if (it != windows_.end()) std::rotate(windows_.begin(), it, it + 1);
}

void HeadlessBackend::Present(HWND hwnd, cairo_surface_t* surface) {
    TopLevel* t = Find(hwnd);
    if (!t) return;
    if (surface != t->surface) {
        if (surface) cairo_surface_reference(surface);
        if (t->surface) cairo_surface_destroy(t->surface);
        t->surface = surface;
    }
    ++t->presents;
}

// --- Looking ---

COLORREF HeadlessBackend::Pixel(HWND hwnd, POINT client) const {
    RECT clientRect{};
    if (!::GetClientRect(hwnd, &clientRect) || !PtInRect(&clientRect, client)) return kNoPixel;
    const TopLevel* top = FindTopLevel(::GetAncestor(hwnd, GA_ROOT));
    if (!top || !top->surface) return kNoPixel;
    POINT screen = client;
    ::ClientToScreen(hwnd, &screen);
    // At a device scale, the device pixel under the logical pixel's centre.
    cairo_surface_t* s = top->surface;
    const double scale = gfx::SurfaceScale(s);
    const int x = static_cast<int>(std::floor((screen.x - top->info.screenRect.left + 0.5) * scale));
    const int y = static_cast<int>(std::floor((screen.y - top->info.screenRect.top + 0.5) * scale));
    cairo_surface_flush(s);
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(s) || y >= cairo_image_surface_get_height(s))
        return kNoPixel;
    std::uint32_t px = 0;
    std::memcpy(&px, cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + x * 4, 4);
    return RGB(static_cast<BYTE>(px >> 16), static_cast<BYTE>(px >> 8), static_cast<BYTE>(px));
}

bool HeadlessBackend::SaveScreenshot(const std::string& path) const {
    return cairo_surface_write_to_png(ScreenPicture().get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

gfx::SurfacePtr HeadlessBackend::ScreenPicture() const {
    std::vector<ScreenLayer> layers;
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
            cairo_rectangle(cr.get(), x, y, RectWidth(r), RectHeight(r));
            cairo_fill(cr.get());
        }
    }
    return screen;
}

bool HeadlessBackend::SaveWindowScreenshot(HWND hwnd, const std::string& path) const {
    RECT r{};
    if (!::GetWindowRect(hwnd, &r) || IsRectEmpty(&r)) return false;
    const TopLevel* top = FindTopLevel(::GetAncestor(hwnd, GA_ROOT));
    if (!top || !top->surface) return false;
    gfx::SurfacePtr shot =
        gfx::CreateScaledSurface(CAIRO_FORMAT_RGB24, RectWidth(r), RectHeight(r), gfx::SurfaceScale(top->surface));
    if (cairo_surface_status(shot.get()) != CAIRO_STATUS_SUCCESS) return false;
    {
        cairo_surface_flush(top->surface);
        gfx::ContextPtr cr(cairo_create(shot.get()));
        cairo_set_source_surface(cr.get(), top->surface, top->info.screenRect.left - r.left,
                                 top->info.screenRect.top - r.top);
        cairo_paint(cr.get());
    }
    return cairo_surface_write_to_png(shot.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}
