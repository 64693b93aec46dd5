#include "demo/Script.h"

#include "platform/core/Messages.h"

#include <charconv>
#include <sstream>

namespace {

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

std::optional<int> Number(const std::string& word, int minValue, int maxValue) {
    int value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || value < minValue || value > maxValue)
        return std::nullopt;
    return value;
}

struct NamedKey {
    const char* name;
    unsigned vk;
};
constexpr NamedKey kKeys[] = {
    {"Enter", VK_RETURN}, {"Escape", VK_ESCAPE}, {"Tab", VK_TAB},   {"Space", VK_SPACE},
    {"Up", VK_UP},        {"Down", VK_DOWN},     {"Left", VK_LEFT}, {"Right", VK_RIGHT},
    {"Home", VK_HOME},    {"End", VK_END},       {"F1", VK_F1},
};

} // namespace

std::optional<std::vector<ScriptStep>> Script::Parse(std::string_view text, std::string* error) {
    std::vector<ScriptStep> steps;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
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
            const bool size = pv.kind == ScriptStep::Kind::Resize;
            const auto x = Number(w[1], size ? 0 : -32768, 32767);
            const auto y = Number(w[2], size ? 0 : -32768, 32767);
            if (!x || !y)
                return fail(Quote(verb) + " needs two numbers" + (size ? " from 0 to 32767" : ""));
            step.kind = pv.kind;
            step.x = *x;
            step.y = *y;
        }
        if (matched) {
        } else if (verb == "wait") {
            const auto ms = w.size() == 2 ? Number(w[1], 0, 3'600'000) : std::nullopt;
            if (!ms)
                return fail("'wait' needs milliseconds from 0 to 3600000");
            step.kind = ScriptStep::Kind::Wait;
            step.x = *ms;
        } else if (verb == "key") {
            if (w.size() != 2)
                return fail("'key' needs one key name");
            step.kind = ScriptStep::Kind::Key;
            for (const NamedKey& k : kKeys)
                if (w[1] == k.name)
                    step.key = k.vk;
            if (!step.key) {
                if (w[1].size() != 1 || static_cast<unsigned char>(w[1][0]) < 0x21 ||
                    static_cast<unsigned char>(w[1][0]) > 0x7E)
                    return fail("unknown key " + Quote(w[1]));
                const char c = w[1][0];
                step.character = static_cast<char32_t>(c);
                step.key = (c >= 'a' && c <= 'z') ? static_cast<unsigned>(c - 'a' + 'A')
                                                  : static_cast<unsigned>(c);
            }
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
    if (word.size() > kQuotedBytes)
        out += "...";
    return out;
}
