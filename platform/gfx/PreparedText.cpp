#include "platform/gfx/PreparedText.h"

#include <glib.h>

#include <algorithm>
#include <memory>

namespace gfx {

PreparedText PreparedText::From(std::string_view in, UINT format) {
    PreparedText out;
    std::string valid;
    if (!g_utf8_validate(in.data(), static_cast<gssize>(in.size()), nullptr)) {
        const std::unique_ptr<gchar, decltype(&g_free)> fixed(
            g_utf8_make_valid(in.data(), static_cast<gssize>(in.size())), &g_free);
        valid = fixed ? fixed.get() : "";
        in = valid;
    }
    std::string flat;
    if (format & DT_SINGLELINE) {
        // One line: line breaks show as spaces instead of starting new lines.
        flat.assign(in);
        std::replace_if(flat.begin(), flat.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        in = flat;
    }
    const bool prefix = !(format & DT_NOPREFIX);
    const bool showUnderline = !(format & DT_HIDEPREFIX);
    out.text.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (prefix && c == '&') {
            if (i + 1 >= in.size()) break;  // a trailing prefix shows nothing
            if (in[i + 1] == '&') {
                out.text += '&';
                ++i;
                continue;
            }
            // Underline the whole UTF-8 sequence of the next character.
            const char* next = in.data() + i + 1;
            const char* after = g_utf8_next_char(next);
            const std::size_t len = std::min<std::size_t>(after - next, in.size() - i - 1);
            const int start = static_cast<int>(out.text.size());
            out.text.append(next, len);
            if (showUnderline) out.underlines.emplace_back(start, start + static_cast<int>(len));
            i += len;
            continue;
        }
        out.text += c;
    }
    return out;
}

}  // namespace gfx
