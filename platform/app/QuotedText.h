#pragma once
// An outside string (a path, a link's target, a folder named by the environment) as a
// message shows it: in single quotes, every byte that is not printable ASCII (and the
// backslash) as \xNN, so nothing in a message can drive the terminal. Unlike a script's
// word it is never cut short: a path is of no use to its reader without its end.

#include <string>
#include <string_view>

class QuotedText {
public:
    static std::string Of(std::string_view text);
};
