/*
 * Turns script text into a list of steps, stopping at the first faulty line. Parse cuts the text
 * into lines, drops what follows a '#', splits the rest with Words and lets the first word choose
 * how the others are read. Number, Characters and KeyChord::Parse check the arguments, and Quote
 * makes words printable for the error messages. Nothing is carried out here: the steps come back
 * in script order with their line numbers.
 */
#include "demo/Script.h"

#include "demo/KeyChord.h"

#include <glib.h>

#include <charconv>
#include <sstream>

namespace {

// Splits at whitespace, carriage returns included, so lines ending in CR LF give the same words.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

// The whole word must be a decimal number within the limits: "12px" stops early, "+5" is not
// accepted by from_chars, and an overflowing value sets ec.
std::optional<int> Number(const std::string& word, int minValue, int maxValue) {
    int value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || value < minValue || value > maxValue)
        return std::nullopt;
    return value;
}

// The UTF-8 text of a "type" step as characters; nullopt when it is not UTF-8 as Unicode
// defines it: no overlong form, no surrogate, nothing above U+10FFFF, no NUL.
std::optional<std::u32string> Characters(std::string_view text) {
    // Validation has to come first, because the GLib calls below step through the bytes without
    // checking them.
    if (!g_utf8_validate_len(text.data(), text.size(), nullptr))
        return std::nullopt;
    std::u32string out;
    const char* const end = text.data() + text.size();
    for (const char* p = text.data(); p < end; p = g_utf8_next_char(p))
        out.push_back(static_cast<char32_t>(g_utf8_get_char(p)));
    return out;
}

} // namespace

std::optional<std::vector<ScriptStep>> Script::Parse(std::string_view text, std::string* error) {
    std::vector<ScriptStep> steps;
    int lineNumber = 0;
    std::size_t start = 0;
    // The last line needs no newline: find then gives npos, min turns it into the size, and start
    // ends one past it, which stops the loop. Empty text makes one blank pass and yields an empty
    // list, not nullopt.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // The cut comes before any verb is looked at, so key names, typed text and file names
        // cannot contain '#'.
        if (const auto hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const std::vector<std::string> w = Words(line);
        if (w.empty())
            continue;
        auto fail = [&](const std::string& what) -> std::optional<std::vector<ScriptStep>> {
            if (error)
                *error = "line " + std::to_string(lineNumber) + ": " + what;
            return std::nullopt;
        };
        ScriptStep step;
        step.line = lineNumber;
        const std::string& verb = w[0];
        struct PointVerb {
            const char* name;
            ScriptStep::Kind kind;
        };
        static constexpr PointVerb kPointVerbs[] = {
            {"move", ScriptStep::Kind::Move},         {"click", ScriptStep::Kind::Click},
            {"dblclick", ScriptStep::Kind::DoubleClick}, {"rclick", ScriptStep::Kind::RightClick},
            {"press", ScriptStep::Kind::Press},       {"release", ScriptStep::Kind::Release},
            {"resize", ScriptStep::Kind::Resize},
        };
        bool matched = false;
        for (const PointVerb& pv : kPointVerbs) {
            if (verb != pv.name)
                continue;
            matched = true;
            if (w.size() != 3)
                return fail(Quote(verb) + " needs two numbers");
            // Sizes start at 0 while positions may be negative: "move -1 10" is accepted, "resize
            // -1 10" is not.
            const bool size = pv.kind == ScriptStep::Kind::Resize;
            const auto x = Number(w[1], size ? 0 : -32768, 32767);
            const auto y = Number(w[2], size ? 0 : -32768, 32767);
            if (!x || !y)
                return fail(Quote(verb) + " needs two numbers from " + (size ? "0" : "-32768") + " to 32767");
            step.kind = pv.kind;
            step.x = *x;
            step.y = *y;
        }
        // Empty on purpose: the table loop has already filled the step, and this branch keeps it
        // from the unknown-step error.
        if (matched) {
        } else if (verb == "wait") {
            // The word count is tested first, so w[1] is not read when "wait" stands alone. The
            // upper limit is one hour.
            const auto ms = w.size() == 2 ? Number(w[1], 0, 3'600'000) : std::nullopt;
            if (!ms)
                return fail("'wait' needs milliseconds from 0 to 3600000");
            step.kind = ScriptStep::Kind::Wait;
            step.x = *ms;
        } else if (verb == "key") {
            if (w.size() != 2)
                return fail("'key' needs one key name");
            const auto chord = KeyChord::Parse(w[1]);
            if (!chord)
                return fail("unknown key " + Quote(w[1]) + "; the keys are " + KeyChord::NameList());
            step.kind = ScriptStep::Kind::Key;
            step.key = chord->key;
            step.character = chord->character;
            step.modifiers = chord->modifiers;
        } else if (verb == "type") {
            // Everything after the verb, inner spaces included.
            std::string_view rest = line.substr(line.find("type") + 4);
            // The text is taken from the line rather than from the words, which would lose inner
            // spacing: "type  a  b " gives "a  b". With nothing but blanks left, min keeps the
            // prefix within the view, and npos + 1 wraps to 0 in the next line, leaving empty text
            // that is refused below.
            rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
            rest = rest.substr(0, rest.find_last_not_of(" \t\r") + 1);
            const auto text = Characters(rest);
            if (!text || text->empty())
                return fail("'type' needs UTF-8 text");
            step.kind = ScriptStep::Kind::Type;
            step.text = *text;
        } else if (verb == "screenshot") {
            if (w.size() != 2)
                return fail("'screenshot' needs one file name");
            step.kind = ScriptStep::Kind::Screenshot;
            step.path = w[1];
        } else if (verb == "close") {
            if (w.size() != 1)
                return fail("'close' takes nothing");
            step.kind = ScriptStep::Kind::Close;
        } else {
            return fail("unknown step " + Quote(verb));
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

std::string Script::Quote(std::string_view word) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "'";
    for (std::size_t i = 0; i < word.size() && i < kQuotedBytes; ++i) {
        // Unsigned, so that bytes from 0x80 up give a hex index from 0 to 15 rather than a
        // negative one. Byte 0xC3 is written as \xC3: the high half is 12, the low half 3.
        const auto c = static_cast<unsigned char>(word[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    out += "'";
    // The limit counts bytes of the word, not of the output: 32 newlines become 128 characters
    // between the quotes.
    if (word.size() > kQuotedBytes)
        out += "...";
    return out;
}
