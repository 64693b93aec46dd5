/*
 * Builds the quoted form in one pass, copying printable ASCII and spelling other bytes in
 * hexadecimal.
 */
#include "platform/app/QuotedText.h"

std::string QuotedText::Of(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() + 2);
    out += '\'';
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += ch;
        } else {
            out += "\\x";
            // The high half comes first: a newline, 0x0A, becomes \x0A.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    out += '\'';
    return out;
}
