#pragma once
// The script parser on arbitrary text, with its invariants checked. Shared by the fuzzer
// entry and the ordinary tests, so a failure found by one replays in the other.

#include "demo/Script.h"

#include <glib.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace demotest {

// False when an invariant broke. A refusal names a line of the text and is one line of
// printable ASCII (nothing in it can drive a terminal), of bounded length. An accepted
// script has its steps in line order with every number in its documented range and only
// Unicode characters typed; each step's own line, parsed alone, gives the same step, and a
// step written back in its plain form (every step but a key) parses to itself.
inline bool CheckScriptText(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t lines = 1;
    for (char c : text)
        lines += c == '\n';
    std::string error;
    const auto steps = Script::Parse(text, &error);
    if (!steps) {
        if (error.rfind("line ", 0) != 0 || error.size() > 1024)
            return false;
        for (char c : error)
            if (c < 0x20 || c > 0x7E)
                return false;
        std::size_t number = 0;
        const auto [end, ec] = std::from_chars(error.data() + 5, error.data() + error.size(), number);
        return ec == std::errc() && number >= 1 && number <= lines && std::string_view(end).rfind(": ", 0) == 0;
    }
    if (!error.empty())
        return false;
    auto lineText = [&](int number) {
        std::size_t start = 0;
        for (int n = 1; n < number; ++n)
            start = text.find('\n', start) + 1;
        return text.substr(start, std::min(text.find('\n', start), text.size()) - start);
    };
    using Kind = ScriptStep::Kind;
    int previous = 0;
    for (const ScriptStep& s : *steps) {
        if (s.line <= previous || static_cast<std::size_t>(s.line) > lines)
            return false;
        previous = s.line;
        std::string plain;
        switch (s.kind) {
        case Kind::Move:
        case Kind::Click:
        case Kind::DoubleClick:
        case Kind::RightClick:
        case Kind::Press:
        case Kind::Release: {
            if (s.x < -32768 || s.x > 32767 || s.y < -32768 || s.y > 32767)
                return false;
            static constexpr const char* kVerbs[] = {"move", "click", "dblclick", "rclick", "press", "release"};
            plain = std::string(kVerbs[static_cast<int>(s.kind)]) + " " + std::to_string(s.x) + " " + std::to_string(s.y);
            break;
        }
        case Kind::Resize:
            if (s.x < 0 || s.x > 32767 || s.y < 0 || s.y > 32767)
                return false;
            plain = "resize " + std::to_string(s.x) + " " + std::to_string(s.y);
            break;
        case Kind::Wait:
            if (s.x < 0 || s.x > 3'600'000)
                return false;
            plain = "wait " + std::to_string(s.x);
            break;
        case Kind::Key:
            if (s.key == 0 || s.key > 0xFF)
                return false;
            break;
        case Kind::Type: {
            if (s.text.empty())
                return false;
            for (char32_t c : s.text)
                if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c == U'#' || c == U'\n')
                    return false;
            // Typed text keeps its inner spaces but none at its ends.
            if (s.text.front() == U' ' || s.text.front() == U'\t' || s.text.back() == U' ' || s.text.back() == U'\t')
                return false;
            glong written = 0;
            const std::unique_ptr<gchar, decltype(&g_free)> utf8(
                g_ucs4_to_utf8(reinterpret_cast<const gunichar*>(s.text.data()), static_cast<glong>(s.text.size()),
                               nullptr, &written, nullptr),
                &g_free);
            if (!utf8)
                return false;
            plain = "type " + std::string(utf8.get(), static_cast<std::size_t>(written));
            break;
        }
        case Kind::Screenshot:
            if (s.path.empty() || s.path.find_first_of(" \t\n#") != std::string::npos)
                return false;
            plain = "screenshot " + s.path;
            break;
        case Kind::Close:
            plain = "close";
            break;
        }
        auto same = [&](std::string_view again) {
            const auto one = Script::Parse(again, nullptr);
            if (!one || one->size() != 1)
                return false;
            const ScriptStep& t = one->front();
            return t.kind == s.kind && t.x == s.x && t.y == s.y && t.key == s.key && t.character == s.character &&
                   t.modifiers == s.modifiers && t.text == s.text && t.path == s.path && t.line == 1;
        };
        if (!same(lineText(s.line)) || (!plain.empty() && !same(plain)))
            return false;
    }
    return true;
}

} // namespace demotest
