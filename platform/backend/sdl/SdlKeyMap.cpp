/*
 * Translates SDL keycodes and text into the key codes and characters the window system uses. A key
 * press is looked up twice, by VirtualKey for the key itself and by ControlChar for the few keys
 * that also owe a character, while typed text goes through CodePoints. Both lookups return 0 for a
 * key they don't know, which callers must treat as nothing to report. No state is kept.
 */
#include "platform/backend/sdl/SdlKeyMap.h"

#include "platform/core/Messages.h"

#include <SDL.h>
#include <glib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace {

struct KeyPair {
    SDL_Keycode sdl;
    UINT vk;
};

// Keys that no run of consecutive codes covers. Left and right modifiers share one code, so the
// side is lost, and keypad Enter becomes plain VK_RETURN. Order doesn't matter, as each SDL code
// appears once.
constexpr std::array kNamedKeys{
    KeyPair{SDLK_BACKSPACE, VK_BACK},     KeyPair{SDLK_TAB, VK_TAB},
    KeyPair{SDLK_RETURN, VK_RETURN},      KeyPair{SDLK_KP_ENTER, VK_RETURN},
    KeyPair{SDLK_ESCAPE, VK_ESCAPE},      KeyPair{SDLK_SPACE, VK_SPACE},
    KeyPair{SDLK_PAGEUP, VK_PRIOR},       KeyPair{SDLK_PAGEDOWN, VK_NEXT},
    KeyPair{SDLK_END, VK_END},            KeyPair{SDLK_HOME, VK_HOME},
    KeyPair{SDLK_LEFT, VK_LEFT},          KeyPair{SDLK_UP, VK_UP},
    KeyPair{SDLK_RIGHT, VK_RIGHT},        KeyPair{SDLK_DOWN, VK_DOWN},
    KeyPair{SDLK_INSERT, VK_INSERT},      KeyPair{SDLK_DELETE, VK_DELETE},
    KeyPair{SDLK_LSHIFT, VK_SHIFT},       KeyPair{SDLK_RSHIFT, VK_SHIFT},
    KeyPair{SDLK_LCTRL, VK_CONTROL},      KeyPair{SDLK_RCTRL, VK_CONTROL},
    KeyPair{SDLK_LALT, VK_MENU},          KeyPair{SDLK_RALT, VK_MENU},
    KeyPair{SDLK_APPLICATION, VK_APPS},   KeyPair{SDLK_PAUSE, VK_PAUSE},
    KeyPair{SDLK_CAPSLOCK, VK_CAPITAL},   KeyPair{SDLK_KP_MULTIPLY, VK_MULTIPLY},
    KeyPair{SDLK_KP_PLUS, VK_ADD},        KeyPair{SDLK_KP_MINUS, VK_SUBTRACT},
    KeyPair{SDLK_KP_PERIOD, VK_DECIMAL},  KeyPair{SDLK_KP_DIVIDE, VK_DIVIDE},
    KeyPair{SDLK_KP_0, VK_NUMPAD0},       KeyPair{SDLK_KP_1, VK_NUMPAD0 + 1},
    KeyPair{SDLK_KP_2, VK_NUMPAD0 + 2},   KeyPair{SDLK_KP_3, VK_NUMPAD0 + 3},
    KeyPair{SDLK_KP_4, VK_NUMPAD0 + 4},   KeyPair{SDLK_KP_5, VK_NUMPAD0 + 5},
    KeyPair{SDLK_KP_6, VK_NUMPAD0 + 6},   KeyPair{SDLK_KP_7, VK_NUMPAD0 + 7},
    KeyPair{SDLK_KP_8, VK_NUMPAD0 + 8},   KeyPair{SDLK_KP_9, VK_NUMPAD0 + 9},
};

}  // namespace

UINT SdlKeyMap::VirtualKey(std::int32_t sdlKeycode) {
    // Letters and digits share their virtual-key code with the upper-case character.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) return static_cast<UINT>('A' + (sdlKeycode - SDLK_a));
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) return static_cast<UINT>('0' + (sdlKeycode - SDLK_0));
    if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12) return VK_F1 + static_cast<UINT>(sdlKeycode - SDLK_F1);
    // SDL's codes for F13 to F24 don't follow on from F12, hence a second range: F13 gives VK_F1 +
    // 12, F14 gives VK_F1 + 13.
    if (sdlKeycode >= SDLK_F13 && sdlKeycode <= SDLK_F24) return VK_F1 + 12 + static_cast<UINT>(sdlKeycode - SDLK_F13);
    auto it = std::find_if(kNamedKeys.begin(), kNamedKeys.end(),
                           [&](const KeyPair& k) { return k.sdl == sdlKeycode; });
    // Punctuation such as a comma ends here with 0, so it reaches a window only as text input.
    return it == kNamedKeys.end() ? 0 : it->vk;
}

UINT SdlKeyMap::ControlChar(std::int32_t sdlKeycode) {
    switch (sdlKeycode) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return '\r';
    case SDLK_TAB: return '\t';
    case SDLK_BACKSPACE: return '\b';
    case SDLK_ESCAPE: return 0x1B;
    default: return 0;
    }
}

std::vector<char32_t> SdlKeyMap::CodePoints(const std::string& utf8) {
    std::vector<char32_t> out;
    // glib swaps every malformed sequence for U+FFFD, so bad input stays visible.
    std::unique_ptr<gchar, decltype(&g_free)> valid(
        g_utf8_make_valid(utf8.data(), static_cast<gssize>(utf8.size())), &g_free);
    if (!valid) return out;
    // Steps by whole characters, not bytes: the bytes C3 A9 61 give U+00E9 and then U+0061. Empty
    // text stops at once and yields an empty list.
    for (const gchar* p = valid.get(); *p != '\0'; p = g_utf8_next_char(p))
        out.push_back(static_cast<char32_t>(g_utf8_get_char(p)));
    return out;
}
