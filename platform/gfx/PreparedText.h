#pragma once
// Text as it goes to layout: invalid UTF-8 replaced, line breaks of a single
// line shown as spaces, and (unless DT_NOPREFIX) "&x" turned into x with x
// underlined and "&&" into "&".

#include "platform/base/Export.h"
#include "platform/gfx/GdiDefs.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gfx {

class PELMORA_API PreparedText {
public:
    // The result may point into `text`, which must outlive it.
    static PreparedText From(std::string_view text, UINT format) { return PreparedText(text, format); }

    PreparedText(const PreparedText&) = delete;
    PreparedText& operator=(const PreparedText&) = delete;

    // The input itself when it needs no change (most labels: nothing is copied), else the
    // changed copy this object holds.
    std::string_view text;
    // Byte ranges [first, second) of `text` to underline.
    std::vector<std::pair<int, int>> underlines;

private:
    PreparedText(std::string_view in, UINT format);

    std::string m_changed;
};

}  // namespace gfx
