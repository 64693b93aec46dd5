// SDL events to window-system input, without a display: the events are built
// by hand exactly as SDL fills them in.

#include "platform/backend/sdl/SdlEventTranslator.h"
#include "platform/backend/sdl/SdlKeyMap.h"
#include "platform/core/Messages.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <ostream>
#include <string>
#include <tuple>

namespace {

// Hands SDL events built in memory to one shared translator and compares the complete list of
// inputs that comes back. One set of helpers builds the events and another the expected inputs,
// while the comparison and print operators let the test library check and show them. The
// translator asks a callback for a window's client origin; that lifts client coordinates to the
// screen, and an id without an origin marks a window that is not ours. The key map is checked
// separately through its static lookup.
constexpr std::uint32_t kOurWindow = 7;
constexpr std::uint32_t kForeignWindow = 9;

// The coordinates are relative to the window's client area, as SDL reports them, and may be
// negative during a drag.
SDL_Event Motion(std::uint32_t window, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// The state field stays zero, so whether a press or a release is expected follows from the event
// type.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = kOurWindow;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Positive y is away from the user. The pointer is fixed at client (3, 4), which the origin (100,
// 200) turns into (103, 204).
SDL_Event Wheel(int y, Uint32 direction) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = kOurWindow;
    e.wheel.y = y;
    e.wheel.direction = direction;
    e.wheel.mouseX = 3;
    e.wheel.mouseY = 4;
    return e;
}

// A nonzero repeat marks a key press that comes from holding the key down.
SDL_Event Key(Uint32 type, SDL_Keycode sym, int repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = kOurWindow;
    e.key.keysym.sym = sym;
    e.key.repeat = static_cast<Uint8>(repeat);
    return e;
}

SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = kOurWindow;
    // SDL's text field is a fixed array, so the copy is bounded and always ends in a zero.
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    return e;
}

// The two data values are a position for a move and a size for a size change; other window events
// leave them at 0.
SDL_Event Window(Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = kOurWindow;
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

// The base of the expected inputs. What is not set later keeps its default, so a translator that
// fills in a field that does not belong to the kind fails the comparison.
SdlInput In(SdlInputKind kind) {
    SdlInput in;
    in.kind = kind;
    in.windowId = kOurWindow;
    return in;
}
// Takes the point in screen coordinates, after the origin has been added.
SdlInput At(SdlInputKind kind, int x, int y, SdlMouseButton b = SdlMouseButton::None) {
    SdlInput in = In(kind);
    in.point = POINT{x, y};
    in.button = b;
    return in;
}
SdlInput Vk(SdlInputKind kind, UINT vk, bool repeat = false) {
    SdlInput in = In(kind);
    in.virtualKey = vk;
    in.repeat = repeat;
    return in;
}
SdlInput Ch(char32_t c) {
    SdlInput in = In(SdlInputKind::Char);
    in.character = c;
    return in;
}

// The one list of fields that equality looks at. A field added to SdlInput has to be added here,
// or differences in it go unnoticed.
auto Tie(const SdlInput& i) {
    return std::tuple(i.kind, i.windowId, i.point.x, i.point.y, i.size.cx, i.size.cy, i.button,
                      i.wheelDelta, i.virtualKey, i.repeat, i.character);
}

}  // namespace

// Stands outside the unnamed namespace because the comparison of vectors looks for it in the
// namespace of SdlInput itself. The same goes for the print operator.
bool operator==(const SdlInput& a, const SdlInput& b) { return Tie(a) == Tie(b); }
// The enums and the character are printed as numbers, so a control character such as 0x1B stays
// readable in a failure message.
std::ostream& operator<<(std::ostream& os, const SdlInput& i) {
    return os << "{kind " << static_cast<int>(i.kind) << ", window " << i.windowId << ", point "
              << i.point.x << "," << i.point.y << ", size " << i.size.cx << "x" << i.size.cy
              << ", button " << static_cast<int>(i.button) << ", wheel " << i.wheelDelta << ", vk "
              << i.virtualKey << (i.repeat ? " repeat" : "") << ", char "
              << static_cast<std::uint32_t>(i.character) << "}";
}

namespace {

struct TranslateCase {
    const char* name;
    SDL_Event event;
    // Empty when the event has to be ignored.
    std::vector<SdlInput> expected;
};

// Our window's client origin sits at (100, 200) on the screen.
const SdlEventTranslator kTranslator([](std::uint32_t id) -> std::optional<POINT> {
    // With this origin, client (5, 6) becomes (105, 206) and client (-30, 2) becomes (70, 202).
    if (id == kOurWindow) return POINT{100, 200};
    return std::nullopt;
});

TEST(SdlEventTranslatorTest, TranslatesEachEventKind) {
    using K = SdlInputKind;
    using B = SdlMouseButton;
    SdlInput moved = In(K::Moved);
    // Not lifted by the origin: SDL gives a window's new position in screen coordinates already.
    moved.point = POINT{40, 50};
    SdlInput resized = In(K::Resized);
    resized.size = SIZE{300, 200};
    SdlInput wheelUp = At(K::Wheel, 103, 204);
    // One notch is 120. The flipped case turns by 2 and reverses the sign: -(2 * 120) = -240.
    wheelUp.wheelDelta = 120;
    SdlInput wheelFlipped = wheelUp;
    wheelFlipped.wheelDelta = -240;

    // Buttons expect a move first, so the pointer's place is known before the press or release.
    // Enter and Escape get their character from the key press because SDL sends no text for them;
    // letters wait for the text event, or they would arrive twice. The long text holds UTF-8
    // sequences of one, two, three and four bytes, and 0xFF, which UTF-8 never uses, becomes
    // U+FFFD.
    const TranslateCase cases[] = {
        {"motion lifted to the screen", Motion(kOurWindow, 5, 6), {At(K::MouseMove, 105, 206)}},
        {"motion left of the window during a drag", Motion(kOurWindow, -30, 2),
         {At(K::MouseMove, 70, 202)}},
        {"motion over a window not ours", Motion(kForeignWindow, 5, 6), {}},
        {"left press moves first", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 2),
         {At(K::MouseMove, 101, 202), At(K::ButtonDown, 101, 202, B::Left)}},
        {"right release", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 0),
         {At(K::MouseMove, 100, 200), At(K::ButtonUp, 100, 200, B::Right)}},
        {"middle press", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 0, 0),
         {At(K::MouseMove, 100, 200), At(K::ButtonDown, 100, 200, B::Middle)}},
        {"side button ignored", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 0, 0), {}},
        {"wheel away from the user", Wheel(1, SDL_MOUSEWHEEL_NORMAL), {wheelUp}},
        {"natural scrolling flips the sign", Wheel(2, SDL_MOUSEWHEEL_FLIPPED), {wheelFlipped}},
        {"sideways wheel only", Wheel(0, SDL_MOUSEWHEEL_NORMAL), {}},
        {"Enter gives a key and its character", Key(SDL_KEYDOWN, SDLK_RETURN),
         {Vk(K::KeyDown, VK_RETURN), Ch('\r')}},
        {"held Escape repeats both", Key(SDL_KEYDOWN, SDLK_ESCAPE, 1),
         {Vk(K::KeyDown, VK_ESCAPE, true), Ch(0x1B)}},
        {"released Enter gives no character", Key(SDL_KEYUP, SDLK_RETURN), {Vk(K::KeyUp, VK_RETURN)}},
        {"letters leave their character to text input", Key(SDL_KEYDOWN, SDLK_a), {Vk(K::KeyDown, 'A')}},
        {"unknown key", Key(SDL_KEYDOWN, SDLK_AUDIOPLAY), {}},
        {"text becomes one character per code point", Text("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"),
         {Ch('a'), Ch(0xE9), Ch(0x20AC), Ch(0x1F600)}},
        {"malformed text is replaced, not dropped", Text("x\xFFy"), {Ch('x'), Ch(0xFFFD), Ch('y')}},
        {"close box", Window(SDL_WINDOWEVENT_CLOSE), {In(K::Close)}},
        {"exposed", Window(SDL_WINDOWEVENT_EXPOSED), {In(K::Expose)}},
        {"pointer left", Window(SDL_WINDOWEVENT_LEAVE), {In(K::MouseLeft)}},
        {"focus gained", Window(SDL_WINDOWEVENT_FOCUS_GAINED), {In(K::FocusGained)}},
        {"focus lost", Window(SDL_WINDOWEVENT_FOCUS_LOST), {In(K::FocusLost)}},
        {"moved by the user", Window(SDL_WINDOWEVENT_MOVED, 40, 50), {moved}},
        {"resized by the user", Window(SDL_WINDOWEVENT_SIZE_CHANGED, 300, 200), {resized}},
        {"window shown is nothing to us", Window(SDL_WINDOWEVENT_SHOWN), {}},
    };
    for (const TranslateCase& c : cases) {
        // Compares whole lists, so extra inputs or a wrong order fail as well.
        EXPECT_EQ(kTranslator.Translate(c.event), c.expected) << c.name;
    }
}

TEST(SdlEventTranslatorTest, QuitIsNotTiedToAWindow) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    // Built without In, since the window id has to keep its default here.
    SdlInput quit;
    quit.kind = SdlInputKind::Quit;
    EXPECT_EQ(kTranslator.Translate(e), std::vector<SdlInput>{quit});
}

TEST(SdlKeyMapTest, MapsTheKeysDialogsAndListsUse) {
    struct Case {
        SDL_Keycode sdl;
        UINT vk;
    };
    // SDL's letter codes are lower case, virtual keys upper case. F12 and F13 are both listed
    // because SDL's codes jump between them while virtual keys run on. Left and right modifiers
    // share one key, keypad Enter counts as Enter, and 0 means that there is no mapping.
    const Case cases[] = {
        {SDLK_a, 'A'},          {SDLK_z, 'Z'},           {SDLK_0, '0'},
        {SDLK_9, '9'},          {SDLK_F1, VK_F1},        {SDLK_F12, VK_F1 + 11},
        {SDLK_F13, VK_F1 + 12}, {SDLK_UP, VK_UP},        {SDLK_DOWN, VK_DOWN},
        {SDLK_LEFT, VK_LEFT},   {SDLK_RIGHT, VK_RIGHT},  {SDLK_HOME, VK_HOME},
        {SDLK_END, VK_END},     {SDLK_PAGEUP, VK_PRIOR}, {SDLK_PAGEDOWN, VK_NEXT},
        {SDLK_TAB, VK_TAB},     {SDLK_SPACE, VK_SPACE},  {SDLK_KP_ENTER, VK_RETURN},
        {SDLK_LSHIFT, VK_SHIFT}, {SDLK_RCTRL, VK_CONTROL}, {SDLK_LALT, VK_MENU},
        {SDLK_DELETE, VK_DELETE}, {SDLK_KP_5, VK_NUMPAD0 + 5}, {SDLK_MUTE, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SdlKeyMap::VirtualKey(c.sdl), c.vk) << SDL_GetKeyName(c.sdl);
}

}  // namespace
