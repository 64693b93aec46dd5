/*
 * Feeds menu texts to the parser and checks both outcomes: a tree of popups, items and separators
 * for good text, and an empty result with a reason for bad text. Errors are matched by a fragment,
 * so the wording around it is free to change.
 */
#include "platform/widgets/MenuTemplate.h"

#include <gtest/gtest.h>

namespace {

// A text the parser must refuse. The name becomes part of the test's name, so it has to be unique
// and made of letters, digits or underscores.
struct BadTemplate {
    const char* name;
    const char* text;
    const char* errorPart;
};

// The inner popup has its own end, so item 403 belongs to the outer popup again. The apostrophe in
// its text must not end the quoted string.
constexpr const char* kMenu = R"(menu
popup "DUMMY"
    item 401 "Show more"
    item 402 "Show less" grayed
    separator
    popup "Sub"
        item 410 "Deep" checked
    end
    item 403 "Item's state..."
end
)";

TEST(MenuTemplate, ReadsTheTree) {
    std::string error;
    auto m = MenuTemplate::Parse(kMenu, &error);
    // Stops here on failure, since the checks below read through m.
    ASSERT_TRUE(m) << error;
    ASSERT_EQ(m->entries.size(), 1u);
    const auto& popup = m->entries[0];
    EXPECT_EQ(popup.kind, MenuTemplate::Kind::Popup);
    EXPECT_EQ(popup.text, "DUMMY");
    ASSERT_EQ(popup.children.size(), 5u);
    EXPECT_EQ(popup.children[0].id, 401u);
    EXPECT_FALSE(popup.children[0].grayed);
    EXPECT_TRUE(popup.children[1].grayed);
    EXPECT_EQ(popup.children[2].kind, MenuTemplate::Kind::Separator);
    ASSERT_EQ(popup.children[3].children.size(), 1u);
    EXPECT_TRUE(popup.children[3].children[0].checked);
    EXPECT_EQ(popup.children[4].text, "Item's state...");
}

class MenuTemplateRejects : public testing::TestWithParam<BadTemplate> {};

TEST_P(MenuTemplateRejects, WithAReason) {
    std::string error;
    EXPECT_FALSE(MenuTemplate::Parse(GetParam().text, &error));
    EXPECT_NE(error.find(GetParam().errorPart), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuTemplateRejects,
    testing::Values(BadTemplate{"NotAMenu", "dialog\n", "starts with"},
                    BadTemplate{"Unclosed", "menu\npopup \"a\"\nitem 1 \"x\"\n", "not closed"},
                    BadTemplate{"StrayEnd", "menu\nend\n", "line 2: 'end' without"},
                    BadTemplate{"IdZero", "menu\npopup \"a\"\nitem 0 \"x\"\nend\n", "bad command id"},
                    BadTemplate{"UnknownFlag", "menu\npopup \"a\"\nitem 1 \"x\" bold\nend\n", "unknown flag"},
                    BadTemplate{"NoText", "menu\npopup\nend\n", "quoted text"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MenuTemplate, RejectsDeepNesting) {
    std::string text = "menu\n";
    // Runs kMaxDepth + 1 times. The equal number of ends keeps the text balanced, so an unclosed
    // popup cannot be the reason for the refusal.
    for (int i = 0; i <= MenuTemplate::kMaxDepth; ++i) text += "popup \"p\"\n";
    for (int i = 0; i <= MenuTemplate::kMaxDepth; ++i) text += "end\n";
    std::string error;
    EXPECT_FALSE(MenuTemplate::Parse(text, &error));
    EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
}

}  // namespace
