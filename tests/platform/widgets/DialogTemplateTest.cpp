/*
 * Checks that the text form of a dialog is read into a template and that malformed text is refused
 * with a telling message. A well-formed sample is parsed and compared field by field, while a
 * table of broken texts runs through one parameterized test. Two more tests build inputs the table
 * does not suit: a text with a NUL byte inside and one with too many controls. The number and
 * style readers beneath the parser are also called directly, at the edges of their ranges.
 */
#include "platform/widgets/DialogTemplate.h"

#include "platform/core/Messages.h"
#include "platform/widgets/ControlConstants.h"
#include "platform/widgets/TemplateLexer.h"

#include <gtest/gtest.h>

namespace {

// A raw string, so the backslashes in the last control reach the parser as the template's own
// escapes. The sample also varies the spacing around `|`, the case and quoting of class names, and
// mixes style names with hex numbers.
constexpr const char* kItemState = R"(dialog
# the item's state dialog
caption "Item's state"
size 224 140
font 8 "Tahoma" 400 204
style WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT
exstyle WS_EX_TOOLWINDOW
control 2 Button "Cancel" 160 123 50 14 WS_VISIBLE|WS_TABSTOP|BS_DEFPUSHBUTTON
control 1 BUTTON "OK" 98 123 50 14 WS_VISIBLE | WS_TABSTOP
control 411 SysListView32 "" 3 3 164 115 WS_VISIBLE|WS_BORDER|WS_TABSTOP|0x080D
control -1 "Static" "Say \"hi\"\\" 1 2 3 4 0x50000000 WS_EX_TOOLWINDOW
)";

TEST(DialogTemplate, ReadsEveryField) {
    std::string error;
    auto t = DialogTemplate::Parse(kItemState, &error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->caption, "Item's state");
    EXPECT_EQ(t->cx, 224);
    EXPECT_EQ(t->cy, 140);
    EXPECT_EQ(t->fontPoints, 8);
    EXPECT_EQ(t->fontFace, "Tahoma");
    EXPECT_EQ(t->fontWeight, 400);
    EXPECT_EQ(t->fontCharset, 204);
    // 0x80000000 (popup) | 0x00C00000 (caption) | 0x00080000 (system menu) | 0x80 (modal frame) |
    // 0x40 (set font).
    EXPECT_EQ(t->style, 0x80C800C0u);
    EXPECT_EQ(t->exStyle, static_cast<DWORD>(WS_EX_TOOLWINDOW));
    ASSERT_EQ(t->controls.size(), 4u);
    const auto& cancel = t->controls[0];
    EXPECT_EQ(cancel.id, 2);
    EXPECT_EQ(cancel.className, "Button");
    EXPECT_EQ(cancel.text, "Cancel");
    EXPECT_EQ(cancel.x, 160);
    EXPECT_EQ(cancel.y, 123);
    EXPECT_EQ(cancel.cx, 50);
    EXPECT_EQ(cancel.cy, 14);
    // WS_CHILD is not in the sample's line; the parser adds it to the control's style.
    EXPECT_EQ(cancel.style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON));
    EXPECT_EQ(t->controls[1].className, "Button");  // case-insensitive class names
    // The named WS_ styles of this control lie in the high word, so the mask leaves just the
    // number that was joined to them.
    EXPECT_EQ(t->controls[2].style & 0xFFFF, 0x080Du);
    EXPECT_EQ(t->controls[3].id, -1);
    EXPECT_EQ(t->controls[3].text, "Say \"hi\"\\");
    EXPECT_EQ(t->controls[3].exStyle, static_cast<DWORD>(WS_EX_TOOLWINDOW));
}

struct BadTemplate {
    // Becomes part of the test's name, so it must be unique in the table and use only characters
    // googletest accepts there.
    const char* name;
    const char* text;
    const char* errorPart;
};

class DialogTemplateRejects : public testing::TestWithParam<BadTemplate> {};

TEST_P(DialogTemplateRejects, WithALineNumber) {
    std::string error;
    EXPECT_FALSE(DialogTemplate::Parse(GetParam().text, &error));
    // A fragment is enough, so the wording around it may change. Only the entries whose fragment
    // contains "line" pin the line number too.
    EXPECT_NE(error.find(GetParam().errorPart), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogTemplateRejects,
    testing::Values(
        BadTemplate{"Empty", "", "starts with"},
        BadTemplate{"NotADialog", "menu\nsize 1 1\n", "starts with"},
        BadTemplate{"NoSize", "dialog\ncaption \"x\"\n", "no size"},
        BadTemplate{"Unterminated", "dialog\ncaption \"x\n", "line 2: unterminated"},
        BadTemplate{"BadEscape", "dialog\ncaption \"\\q\"\n", "unknown escape"},
        BadTemplate{"UnknownDirective", "dialog\nsize 1 1\nbogus 3\n", "line 3: unknown directive"},
        BadTemplate{"UnknownStyleName", "dialog\nsize 1 1\nstyle WS_NOPE\n", "bad style"},
        BadTemplate{"EmptyStylePart", "dialog\nsize 1 1\nstyle WS_CHILD||WS_VISIBLE\n", "bad style"},
        BadTemplate{"NegativeWidth", "dialog\nsize -1 1\n", "bad number"},
        BadTemplate{"CoordinateOutOfRange", "dialog\nsize 1 1\ncontrol 1 Button \"\" 40000 0 1 1 0\n", "bad number"},
        BadTemplate{"NumberWithJunk", "dialog\nsize 12abc 1\n", "bad number"},
        BadTemplate{"TooFewControlArgs", "dialog\nsize 1 1\ncontrol 1 Button \"x\" 0 0 1 1\n", "wrong number"},
        BadTemplate{"TextNotQuoted", "dialog\nsize 1 1\ncontrol 1 Button x 0 0 1 1 0\n", "quoted"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DialogTemplate, RejectsNulBytes) {
    using namespace std::string_literals;
    std::string error;
    // The `s` suffix keeps the literal's full length. Passed as a plain character pointer, the
    // text would end at the NUL and the parser would see an unterminated caption instead.
    EXPECT_FALSE(DialogTemplate::Parse("dialog\nsize 1 1\ncaption \"a\0b\"\n"s, &error));
    EXPECT_NE(error.find("line 3: NUL"), std::string::npos) << error;
}

TEST(DialogTemplate, RejectsTooManyControls) {
    std::string text = "dialog\nsize 10 10\n";
    // `<=` makes one control more than the limit allows.
    for (std::size_t i = 0; i <= DialogTemplate::kMaxControls; ++i) text += "control 1 Static \"\" 0 0 1 1 0\n";
    std::string error;
    EXPECT_FALSE(DialogTemplate::Parse(text, &error));
    EXPECT_NE(error.find("too many controls"), std::string::npos);
}

TEST(TemplateLexer, NumbersAndStyles) {
    EXPECT_EQ(TemplateLexer::ParseInteger("0x90CC0048", 0, 0xFFFFFFFFll), 0x90CC0048ll);
    EXPECT_EQ(TemplateLexer::ParseInteger("-1", -1, 10), -1);
    EXPECT_FALSE(TemplateLexer::ParseInteger("-2", -1, 10));
    EXPECT_FALSE(TemplateLexer::ParseInteger("0x", 0, 10));
    // One above the largest value allowed. It must be refused and not cut down to 32 bits, which
    // would give 0.
    EXPECT_FALSE(TemplateLexer::ParseInteger("0x100000000", 0, 0xFFFFFFFFll));
    EXPECT_FALSE(TemplateLexer::ParseInteger("", 0, 10));
    EXPECT_EQ(TemplateLexer::ParseStyle("1|2|0x10", nullptr), 0x13u);
    // The trailing bar leaves an empty part, and one bad part makes the whole style fail.
    EXPECT_FALSE(TemplateLexer::ParseStyle("1|", nullptr));
}

}  // namespace
