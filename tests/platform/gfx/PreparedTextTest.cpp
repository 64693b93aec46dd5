// Text made ready for layout: what changes, what is underlined, and that text needing no
// change is passed on as it is, not copied.

#include "platform/gfx/PreparedText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(PreparedText, ChangesPrefixesLineBreaksAndBadBytes) {
    using Underlines = std::vector<std::pair<int, int>>;
    // Underline ranges are byte offsets into the prepared text, end excluded, counted after
    // prefixes are removed. In the two-byte letter case the second letter starts at 2 once the &
    // is gone, which gives {2, 4}.
    struct Case {
        std::string in;
        UINT format;
        std::string text;
        Underlines underlines;
    };
    // With DT_SINGLELINE, CR and LF each become a space, so "\r\n" gives two. A break right after
    // & still counts as the prefixed character: it turns into a space and is underlined at {1, 2}.
    const Case cases[] = {
        {"Calendar", DT_SINGLELINE, "Calendar", {}},
        {"a\r\nb", DT_SINGLELINE, "a  b", {}},
        {"a\nb", DT_WORDBREAK, "a\nb", {}},
        {"&File", 0, "File", {{0, 1}}},
        {"&File", DT_HIDEPREFIX, "File", {}},
        {"&File", DT_NOPREFIX, "&File", {}},
        {"Tom && Jerry", 0, "Tom & Jerry", {}},
        {"end&", 0, "end", {}},
        {"x&\ny", DT_SINGLELINE, "x y", {{1, 2}}},
        {"\xC3\xA9&\xC3\xA9", 0, "\xC3\xA9\xC3\xA9", {{2, 4}}},
        {"ok\xFF", DT_SINGLELINE, "ok\xEF\xBF\xBD", {}},
        {"", DT_SINGLELINE, "", {}},
    };
    for (const Case& c : cases) {
        const gfx::PreparedText prepared = gfx::PreparedText::From(c.in, c.format);
        EXPECT_EQ(prepared.text, c.text) << c.in;
        EXPECT_EQ(prepared.underlines, c.underlines) << c.in;
    }
}

TEST(PreparedText, TextNeedingNoChangeIsTheInputItself) {
    const std::string label = "A label longer than any short string";
    const gfx::PreparedText plain = gfx::PreparedText::From(label, DT_SINGLELINE | DT_NOPREFIX);
    // Equal pointers prove that the text points into label, so label has to outlive plain.
    EXPECT_EQ(plain.text.data(), label.data());
    const gfx::PreparedText changed = gfx::PreparedText::From("Two\nlines", DT_SINGLELINE);
    EXPECT_EQ(changed.text, "Two lines");
}

} // namespace
