/*
 * Turns template text into numbered lines of tokens and converts single words into integers or
 * style bits. ResourceText supplies the raw text, Split cuts it up, and the two parse functions
 * work on the words that come out. Split stops at the first fault and returns no partial result,
 * and the parse functions reject a word unless all of it is understood. The functions keep no
 * state between calls.
 */
#include "platform/widgets/TemplateLexer.h"

#include "platform/res/ResourceStore.h"

#include <charconv>

namespace {

// A carriage return counts as a blank, so text with CR LF line ends gives the same tokens as text
// with LF alone.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string LineError(int line, std::string_view what) {
    return "line " + std::to_string(line) + ": " + std::string(what);
}

}  // namespace

std::optional<std::vector<TemplateLexer::Line>> TemplateLexer::Split(std::string_view text,
                                                                     std::string* error) {
    std::vector<Line> lines;
    std::string scratch;
    // Callers may pass a null error pointer if they only need to know that splitting failed.
    auto fail = [&](int line, std::string_view what) -> std::optional<std::vector<Line>> {
        if (error) *error = LineError(line, what);
        return std::nullopt;
    };
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        // Counts every source line, blank and comment lines included, so that reported numbers
        // match the text even though lines without tokens are dropped.
        ++lineNo;

        Line line;
        line.number = lineNo;
        std::size_t i = 0;
        while (i < raw.size()) {
            char c = raw[i];
            if (IsBlank(c)) { ++i; continue; }
            if (c == '#') break;
            if (c == '\0') return fail(lineNo, "NUL byte");
            Token token;
            if (c == '"') {
                token.kind = TokenKind::String;
                ++i;
                bool closed = false;
                while (i < raw.size()) {
                    char s = raw[i++];
                    if (s == '"') { closed = true; break; }
                    if (s == '\0') return fail(lineNo, "NUL byte in string");
                    if (s == '\\') {
                        // A backslash as the last character of a line has nothing to escape.
                        // Leaving the loop with closed still false reports it as an unterminated
                        // string.
                        if (i >= raw.size()) break;
                        char e = raw[i++];
                        switch (e) {
                        case 'n': s = '\n'; break;
                        case 't': s = '\t'; break;
                        case '"': s = '"'; break;
                        case '\\': s = '\\'; break;
                        default: return fail(lineNo, "unknown escape in string");
                        }
                    }
                    token.text.push_back(s);
                    if (token.text.size() > kMaxStringLength) return fail(lineNo, "string too long");
                }
                if (!closed) return fail(lineNo, "unterminated string");
            } else {
                // A quote or `#` ends a word even without a blank before it, so `abc"d"` gives a
                // word and then a string. The outer loop has ruled out these characters at the
                // start, so a word always has at least one character, which the front() and back()
                // calls below depend on.
                while (i < raw.size() && !IsBlank(raw[i]) && raw[i] != '"' && raw[i] != '#') {
                    if (raw[i] == '\0') return fail(lineNo, "NUL byte");
                    token.text.push_back(raw[i++]);
                    if (token.text.size() > kMaxStringLength) return fail(lineNo, "word too long");
                }
            }
            // Join `A | B` into one style word.
            if (token.kind == TokenKind::Word && !line.tokens.empty() &&
                line.tokens.back().kind == TokenKind::Word &&
                (token.text.front() == '|' || line.tokens.back().text.back() == '|')) {
                // For `A | B` the bar joins the A before it, and B then joins because the text now
                // ends in a bar. The line holds the single token `A|B`, which is the form
                // ParseStyle expects.
                line.tokens.back().text += token.text;
            } else {
                line.tokens.push_back(std::move(token));
            }
            if (line.tokens.size() > kMaxTokensPerLine) return fail(lineNo, "too many tokens");
        }
        if (!line.tokens.empty()) lines.push_back(std::move(line));
        if (end == text.size()) break;
    }
    return lines;
}

// Accepts an optional minus sign, then decimal digits or 0x and hexadecimal digits: "-0x10" gives
// -16. A lone "-" fails as empty, and "0x" fails because it is read as decimal and the x is left
// over.
std::optional<long long> TemplateLexer::ParseInteger(std::string_view word, long long minValue,
                                                     long long maxValue) {
    bool negative = false;
    if (!word.empty() && word.front() == '-') {
        negative = true;
        word.remove_prefix(1);
    }
    int base = 10;
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        base = 16;
        word.remove_prefix(2);
    }
    if (word.empty()) return std::nullopt;
    unsigned long long magnitude = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), magnitude, base);
    if (ec != std::errc() || ptr != word.data() + word.size()) return std::nullopt;
    // Limiting the magnitude to 32 bits before the sign is applied keeps the negation from
    // overflowing.
    if (magnitude > 0xFFFFFFFFull) return std::nullopt;
    long long value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    if (value < minValue || value > maxValue) return std::nullopt;
    return value;
}

// Splits the word at each bar and combines the parts with OR, trying a number first and a name
// second. "0x10|0x3" gives 0x13. An empty part fails, so a leading, doubled or trailing bar is an
// error. The lookup may be null, in which case only numbers are accepted.
std::optional<DWORD> TemplateLexer::ParseStyle(std::string_view word, NameLookup lookup) {
    if (word.empty()) return std::nullopt;
    DWORD bits = 0;
    std::size_t pos = 0;
    while (true) {
        std::size_t bar = word.find('|', pos);
        std::string_view part = word.substr(pos, bar == std::string_view::npos ? std::string_view::npos : bar - pos);
        if (part.empty()) return std::nullopt;
        if (auto n = ParseInteger(part, 0, 0xFFFFFFFFll)) {
            bits |= static_cast<DWORD>(*n);
        } else if (auto named = lookup ? lookup(part) : std::nullopt) {
            bits |= *named;
        } else {
            return std::nullopt;
        }
        if (bar == std::string_view::npos) break;
        pos = bar + 1;
    }
    return bits;
}

std::optional<std::string_view> TemplateLexer::ResourceText(HINSTANCE module, int id, const char* type) {
    HRSRC found = FindResource(module, MAKEINTRESOURCE(id), type);
    if (!found) return std::nullopt;
    const void* bytes = LockResource(LoadResource(module, found));
    if (!bytes) return std::nullopt;
    // The view refers to the resource's own bytes without copying them, and its length comes from
    // the resource, so no terminator is needed.
    return std::string_view(static_cast<const char*>(bytes), SizeofResource(module, found));
}
