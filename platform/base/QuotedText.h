#pragma once
// An outside string (a path, a link's target, a folder named by the environment) as a
// message shows it: in single quotes, every byte that is not printable ASCII (and the
// backslash) as \xNN, so nothing in a message can drive the terminal. Unlike a script's
// word it is never cut short: a path is of no use to its reader without its end.

#include "platform/base/Export.h"
#include <string>
#include <string_view>

class PELMORA_API QuotedText {
public:
    static std::string Of(std::string_view text) {
        static constexpr char hex[] = "0123456789ABCDEF";
        std::string out;
        out.reserve(text.size() + 2);
        out += '\'';
        for (const char ch : text) {
            const auto c = static_cast<unsigned char>(ch);
            if (c >= 0x20 && c < 0x7F && c != '\\') {
                out += ch;
            } else {
                out += "\\x";
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }
        out += '\'';
        return out;
    }
};
