#pragma once
// Splits the text form of dialog and menu templates into lines of tokens.
//
// A line holds words and double-quoted strings separated by blanks; `#` outside a
// string starts a comment. Inside strings `\"`, `\\`, `\n` and `\t` are escapes.
// A word may be a number (decimal, or hexadecimal with 0x, optionally negative) or
// a style expression: names and numbers joined by `|`, blanks around `|` allowed.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PELMORA_API TemplateLexer {
public:
    enum class TokenKind { Word, String };
    struct Token {
        TokenKind kind = TokenKind::Word;
        std::string text;
    };
    struct Line {
        int number = 0;  // 1-based line in the source text
        std::vector<Token> tokens;
    };
    // Resolves one style name (e.g. "WS_CHILD") to its bits.
    using NameLookup = std::optional<DWORD> (*)(std::string_view name);

    // Lines without tokens are dropped. On failure returns nullopt and describes the
    // first fault, with its line number, in *error.
    static std::optional<std::vector<Line>> Split(std::string_view text, std::string* error);

    // Whole-word integer in [minValue, maxValue].
    static std::optional<long long> ParseInteger(std::string_view word, long long minValue,
                                                 long long maxValue);
    // `A|B|0x10`: every part a known name or a 32-bit number.
    static std::optional<DWORD> ParseStyle(std::string_view word, NameLookup lookup);

    // The bytes of resource `id` of `type` as text; nullopt when it is missing.
    static std::optional<std::string_view> ResourceText(HINSTANCE module, int id, const char* type);

    // Longest text accepted for one string, and most tokens on one line; templates are
    // small, so anything beyond these is a broken or hostile file.
    static constexpr std::size_t kMaxStringLength = 4096;
    static constexpr std::size_t kMaxTokensPerLine = 64;
};
