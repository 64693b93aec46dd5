#pragma once
// One SDL window standing for one top-level window of ours: it owns the
// SDL_Window and copies our ARGB pixel buffer onto the window's surface.

#include "platform/base/Export.h"
#include "platform/base/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

enum class SdlWindowKind {
    Frame,      // decorated by the window manager, in the taskbar
    Borderless, // a plain window without decorations, still managed
    PopupMenu,  // borderless, above everything, no taskbar entry
    Tooltip,    // like a menu, but never takes the keyboard
};

enum class SdlResize { Fixed, Resizable };
enum class SdlStacking { Normal, Topmost };

class PELMORA_API SdlWindow {
public:
    // `clientRect` is in screen coordinates: where the pixels go, frame aside.
    static std::unique_ptr<SdlWindow> Create(SdlWindowKind kind, SdlResize resize,
                                             SdlStacking stacking, const std::string& title,
                                             const RECT& clientRect, std::string* error = nullptr);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    std::uint32_t Id() const { return id_; }
    SdlWindowKind Kind() const { return kind_; }
    SDL_Window* Handle() const { return window_; }

    void SetTitle(const std::string& title);
    void SetResizable(SdlResize resize);
    void Show();
    void Hide();
    bool IsShown() const;
    void Raise();
    void SetPosition(POINT screenTopLeft);
    void SetSize(SIZE size);
    // Screen position of the top-left client pixel.
    POINT Position() const;
    SIZE Size() const;

    // Copies `width` x `height` pixels (cairo ARGB32, `stride` bytes a row) to the
    // window and shows them; pixels beyond the window are cut off, window area
    // beyond the buffer is left as it was.
    bool Present(const std::uint32_t* pixels, int width, int height, int stride);
    // The same for the part `changed` of the buffer only (buffer pixels), the rest of the
    // window keeping what the presents before showed; the whole buffer when the window's
    // surface is not the one those presents filled.
    bool PresentPart(const std::uint32_t* pixels, int width, int height, int stride, const RECT& changed);

    struct CreateTag {
        explicit CreateTag() = default;
    };
    SdlWindow(CreateTag, SDL_Window* window, SdlWindowKind kind);

private:
    SDL_Window* window_ = nullptr;
    std::uint32_t id_ = 0;
    SdlWindowKind kind_ = SdlWindowKind::Frame;
    SIZE shown_{}; // the window surface's size at the last whole present, zero before one
};
