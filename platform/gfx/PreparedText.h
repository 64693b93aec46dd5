#pragma once
// Text as it goes to layout: invalid UTF-8 replaced, line breaks of a single
// line shown as spaces, and (unless DT_NOPREFIX) "&x" turned into x with x
// underlined and "&&" into "&".

#include "platform/gfx/GdiDefs.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gfx {

struct PreparedText {
    static PreparedText From(std::string_view text, UINT format);

    std::string text;
    // Byte ranges [first, second) of `text` to underline.
    std::vector<std::pair<int, int>> underlines;
};

}  // namespace gfx
