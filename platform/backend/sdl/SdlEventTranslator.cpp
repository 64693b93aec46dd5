/*
 * Maps one SDL event to a short list of SdlInput values, empty when the event has no meaning here.
 * Translate tests for the wake event, then switches on the type; mouse cases go through ToScreen,
 * key and text cases through SdlKeyMap. One event can yield several inputs, whose list order
 * matters. Nothing is remembered between calls: the result depends on the event, the wake type and
 * the window position originOf_ reports at that moment.
 */
#include "platform/backend/sdl/SdlEventTranslator.h"

#include "platform/backend/sdl/SdlKeyMap.h"

#include <SDL.h>

namespace {

// None doubles as the reject value: Translate then drops the whole event, including the move it
// would otherwise put first.
SdlMouseButton ButtonOf(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return SdlMouseButton::Left;
    case SDL_BUTTON_MIDDLE: return SdlMouseButton::Middle;
    case SDL_BUTTON_RIGHT: return SdlMouseButton::Right;
    default: return SdlMouseButton::None;  // side buttons mean nothing to our windows
    }
}

SdlInput Make(SdlInputKind kind, std::uint32_t windowId) {
    SdlInput in;
    in.kind = kind;
    in.windowId = windowId;
    return in;
}

}  // namespace

// Adds the client origin to the window's own coordinates: origin (100, 50) and mouse (5, 7) give
// (105, 57). An unset callback counts as an unknown window, since calling an empty std::function
// would throw.
std::optional<POINT> SdlEventTranslator::ToScreen(std::uint32_t windowId, int x, int y) const {
    std::optional<POINT> origin = originOf_ ? originOf_(windowId) : std::nullopt;
    if (!origin) return std::nullopt;
    return POINT{origin->x + x, origin->y + y};
}

std::vector<SdlInput> SdlEventTranslator::Translate(const SDL_Event& event) const {
    std::vector<SdlInput> out;
    // SDL hands out user event types at run time, so this can't be a case label. The zero test
    // keeps an unregistered wake type from matching an event of type 0.
    if (wakeType_ != 0 && event.type == wakeType_) {
        out.push_back(Make(SdlInputKind::Wake, 0));
        return out;
    }
    switch (event.type) {
    case SDL_MOUSEMOTION: {
        auto screen = ToScreen(event.motion.windowID, event.motion.x, event.motion.y);
        if (!screen) break;
        SdlInput in = Make(SdlInputKind::MouseMove, event.motion.windowID);
        in.point = *screen;
        out.push_back(in);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        SdlMouseButton button = ButtonOf(event.button.button);
        auto screen = ToScreen(event.button.windowID, event.button.x, event.button.y);
        if (button == SdlMouseButton::None || !screen) break;
        // A press arrives without a motion event when the window has just
        // appeared under a still pointer; the window system must see the move first.
        SdlInput move = Make(SdlInputKind::MouseMove, event.button.windowID);
        move.point = *screen;
        out.push_back(move);
        SdlInput in = Make(event.type == SDL_MOUSEBUTTONDOWN ? SdlInputKind::ButtonDown
                                                             : SdlInputKind::ButtonUp,
                           event.button.windowID);
        in.point = *screen;
        in.button = button;
        out.push_back(in);
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
        auto screen = ToScreen(event.wheel.windowID, event.wheel.mouseX, event.wheel.mouseY);
        // A purely horizontal turn has y 0 and yields nothing. A flipped wheel reports the
        // opposite sign, so its y of -2 becomes 2 notches and a delta of 240.
        int notches = event.wheel.y;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        if (!screen || notches == 0) break;
        SdlInput in = Make(SdlInputKind::Wheel, event.wheel.windowID);
        in.point = *screen;
        constexpr int kWheelDelta = 120;
        in.wheelDelta = notches * kWheelDelta;
        out.push_back(in);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        UINT vk = SdlKeyMap::VirtualKey(event.key.keysym.sym);
        const bool down = event.type == SDL_KEYDOWN;
        if (vk != 0) {
            SdlInput in = Make(down ? SdlInputKind::KeyDown : SdlInputKind::KeyUp, event.key.windowID);
            in.virtualKey = vk;
            in.repeat = event.key.repeat != 0;
            out.push_back(in);
        }
        // Text input reports printable characters only; the editing keys still
        // owe the focus window their character.
        UINT control = down ? SdlKeyMap::ControlChar(event.key.keysym.sym) : 0;
        // Comes after the KeyDown: pressing Return gives KeyDown, then Char '\r', while its
        // release gives KeyUp alone. Auto-repeat arrives as further SDL_KEYDOWN events, so a held
        // Backspace repeats its character too.
        if (control != 0) {
            SdlInput ch = Make(SdlInputKind::Char, event.key.windowID);
            ch.character = control;
            out.push_back(ch);
        }
        break;
    }
    case SDL_TEXTINPUT:
        for (char32_t c : SdlKeyMap::CodePoints(event.text.text)) {
            SdlInput in = Make(SdlInputKind::Char, event.text.windowID);
            in.character = c;
            out.push_back(in);
        }
        break;
    case SDL_WINDOWEVENT: {
        const std::uint32_t id = event.window.windowID;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: out.push_back(Make(SdlInputKind::Close, id)); break;
        case SDL_WINDOWEVENT_EXPOSED: out.push_back(Make(SdlInputKind::Expose, id)); break;
        case SDL_WINDOWEVENT_LEAVE: out.push_back(Make(SdlInputKind::MouseLeft, id)); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.push_back(Make(SdlInputKind::FocusGained, id)); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: out.push_back(Make(SdlInputKind::FocusLost, id)); break;
        case SDL_WINDOWEVENT_MOVED: {
            SdlInput in = Make(SdlInputKind::Moved, id);
            // SDL gives this position in screen coordinates already, so ToScreen must not be
            // applied.
            in.point = POINT{event.window.data1, event.window.data2};
            out.push_back(in);
            break;
        }
        // SDL raises this for size changes made through its own API as well as by the user.
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            SdlInput in = Make(SdlInputKind::Resized, id);
            in.size = SIZE{event.window.data1, event.window.data2};
            out.push_back(in);
            break;
        }
        default: break;
        }
        break;
    }
    case SDL_QUIT: out.push_back(Make(SdlInputKind::Quit, 0)); break;
    default: break;
    }
    return out;
}
