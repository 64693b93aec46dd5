#pragma once
// Input steps for demonstrations and end-to-end runs, one a line:
//
//   move X Y        the mouse to (X, Y) of the main dialog's client area (laid out right to
//                   left, its x counts from the right edge)
//   click X Y       left press and release there     dblclick X Y   two clicks
//   rclick X Y      right press and release          press / release X Y   left button only
//   key NAME        a key, with modifiers: Enter, ctrl+up, shift+tab, alt+m, menu, q (KeyChord)
//   type TEXT       the characters of TEXT (up to a '#'), as typed; well-formed UTF-8 only
//   wait MS         let MS milliseconds pass (timers run)
//   resize W H      the main dialog's client area to W x H (the window system cuts a
//                   window larger than its limit down to it)
//   screenshot FILE a PNG of the screen
//   close           ask the active window to close
//
// Blank lines and text after '#' are ignored.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ScriptStep {
    enum class Kind { Move, Click, DoubleClick, RightClick, Press, Release, Key, Type, Wait, Resize, Screenshot, Close };
    Kind kind = Kind::Move;
    int x = 0; // also the width of Resize and the milliseconds of Wait
    int y = 0; // also the height of Resize
    unsigned key = 0;     // virtual key of Key
    char32_t character = 0; // the typed character of Key, when it is one
    std::vector<unsigned> modifiers; // held around Key, pressed in this order
    std::u32string text;  // the characters of Type
    std::string path;     // file of Screenshot
    int line = 0;
};

class Script {
public:
    // On a fault returns nullopt and "line N: what is wrong" in *error.
    static std::optional<std::vector<ScriptStep>> Parse(std::string_view text, std::string* error);

    // A word of the script as a message quotes it: in single quotes, at most
    // kQuotedBytes of it (then "..."), every byte that is not printable ASCII (and the
    // backslash) as \xNN, so nothing in a message can drive the terminal.
    static constexpr std::size_t kQuotedBytes = 32;
    static std::string Quote(std::string_view word);
};
