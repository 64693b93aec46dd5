/*
 * Scans the input for anything that needs changing and, finding nothing, points text at the
 * caller's bytes. Otherwise it repairs the encoding, rewrites the bytes into m_changed while
 * recording underline ranges, and points text there last.
 */
#include "platform/gfx/PreparedText.h"

#include <glib.h>

#include <algorithm>
#include <memory>

namespace gfx {

PreparedText::PreparedText(std::string_view in, UINT format) {
    const bool single = (format & DT_SINGLELINE) != 0;
    const bool prefix = !(format & DT_NOPREFIX);
    const bool valid = g_utf8_validate(in.data(), static_cast<gssize>(in.size()), nullptr);
    const bool unchanged = valid && std::none_of(in.begin(), in.end(), [&](char c) {
        return (single && (c == '\r' || c == '\n')) || (prefix && c == '&');
    });
    if (unchanged) {
        text = in;
        return;
    }
    std::string fixed;
    if (!valid) {
        const std::unique_ptr<gchar, decltype(&g_free)> made(
            g_utf8_make_valid(in.data(), static_cast<gssize>(in.size())), &g_free);
        fixed = made ? made.get() : "";
        in = fixed;
    }
    const bool showUnderline = !(format & DT_HIDEPREFIX);
    // The output is never longer than the input, so this one allocation is enough.
    m_changed.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        // One line: line breaks show as spaces instead of starting new lines.
        if (single && (c == '\r' || c == '\n')) c = ' ';
        if (prefix && c == '&') {
            if (i + 1 >= in.size()) break;  // a trailing prefix shows nothing
            if (in[i + 1] == '&') {
                m_changed += '&';
                ++i;
                continue;
            }
            // Underline the whole UTF-8 sequence of the next character.
            const char* next = in.data() + i + 1;
            const char* after = g_utf8_next_char(next);
            const std::size_t len = std::min<std::size_t>(after - next, in.size() - i - 1);
            // Ranges count output bytes, with the prefixes already gone: "a&bc" becomes "abc" with
            // the range [1, 2).
            const int start = static_cast<int>(m_changed.size());
            m_changed.append(next, len);
            // The character after a prefix is appended whole and skips the line break check at the
            // top of the loop, so it is handled here.
            if (single)
                std::replace_if(m_changed.begin() + start, m_changed.end(),
                                [](char b) { return b == '\r' || b == '\n'; }, ' ');
            if (showUnderline) underlines.emplace_back(start, start + static_cast<int>(len));
            i += len;
            continue;
        }
        m_changed += c;
    }
    // Must not view in, which may point at the local fixed.
    text = m_changed;
}

}  // namespace gfx
