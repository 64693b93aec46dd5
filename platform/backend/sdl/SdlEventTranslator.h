#pragma once
// Turns SDL's per-window events into screen-based input for the window system:
// SDL reports the mouse in the coordinates of the window it is over, the window
// system routes by screen point, so every mouse event is lifted to the screen
// through the window's current position.

#include "platform/base/Export.h"
#include "platform/base/Geometry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

union SDL_Event;

enum class SdlInputKind {
    MouseMove,
    ButtonDown,
    ButtonUp,
    Wheel,
    MouseLeft,   // the pointer left every window of ours
    KeyDown,
    KeyUp,
    Char,
    Close,       // the window manager's close box
    Expose,      // the window's pixels were lost and must be shown again
    Moved,       // the user moved the window; `point` is its new client origin
    Resized,     // the user resized the window; `size` is its new client size
    FocusGained,
    FocusLost,
    Quit,
    Wake,        // another thread asked the main thread to look at its work
};

enum class SdlMouseButton { None, Left, Middle, Right };

struct PELMORA_API SdlInput {
    SdlInputKind kind = SdlInputKind::MouseMove;
    std::uint32_t windowId = 0;
    POINT point{};            // screen point for mouse input, window origin for Moved
    SIZE size{};              // Resized
    SdlMouseButton button = SdlMouseButton::None;
    int wheelDelta = 0;       // 120 per notch, positive away from the user
    UINT virtualKey = 0;      // KeyDown, KeyUp
    bool repeat = false;      // KeyDown held down
    char32_t character = 0;   // Char
};

class PELMORA_API SdlEventTranslator {
public:
    // Screen position of a window's client origin; nullopt for windows not ours.
    using OriginOf = std::function<std::optional<POINT>(std::uint32_t windowId)>;

    explicit SdlEventTranslator(OriginOf originOf) : originOf_(std::move(originOf)) {}

    // The SDL event type that stands for a wake-up (0: none registered).
    void SetWakeEventType(std::uint32_t type) { wakeType_ = type; }

    // Zero or more inputs for one SDL event, in the order they happened.
    std::vector<SdlInput> Translate(const SDL_Event& event) const;

private:
    std::optional<POINT> ToScreen(std::uint32_t windowId, int x, int y) const;

    OriginOf originOf_;
    std::uint32_t wakeType_ = 0;
};
