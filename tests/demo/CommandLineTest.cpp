/*
 * Feeds literal text to the two parsers of the demo, the one for command-line options and the one
 * for step scripts, and compares what comes back. On success the tests look at the parsed fields;
 * on failure the result converts to false and the exact message arrives through the string pointer
 * passed in. The messages are compared word for word, so a changed wording in a parser needs the
 * same change here. The tests share no state and can run in any order.
 */
#include "demo/CommandLine.h"
#include "demo/KeyChord.h"
#include "demo/Script.h"

#include "platform/core/Messages.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, ParsesEveryOptionInBothForms) {
    std::string error;
    // "--screenshot" takes its value from the next argument and "--script=s.txt" takes it from
    // behind the equals sign; both forms are mixed in one call, so neither may swallow the
    // argument that follows.
    const auto cl = CommandLine::Parse(
        {"--headless", "--screenshot", "a.png", "--script=s.txt", "--profile", "/tmp/p"}, &error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->backend, CommandLine::Backend::Headless);
    EXPECT_EQ(cl->screenshotPath, "a.png");
    EXPECT_EQ(cl->scriptPath, "s.txt");
    EXPECT_EQ(cl->profileDir, "/tmp/p");
    EXPECT_FALSE(cl->showHelp);
}

TEST(CommandLine, RejectsUnknownOptionsAndMissingValues) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--screenshot"}, "--screenshot needs a file name"},
        {{"--script="}, "--script needs a file name"},
        {{"--headless", "--profile"}, "--profile needs a folder"},
    };
    // A value counts as missing both when nothing follows the option and when nothing follows its
    // equals sign.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(c.args, &error));
        EXPECT_EQ(error, c.message);
    }
    // Ten megabytes of one word give a message of a line.
    std::string error;
    EXPECT_FALSE(Script::Parse(std::string(10'000'000, 'A') + " 1 2\n", &error));
    // The quoted word is cut to its first kQuotedBytes bytes, and the dots behind the closing
    // quote mark the cut.
    EXPECT_EQ(error, "line 1: unknown step '" + std::string(Script::kQuotedBytes, 'A') + "'...");
}

TEST(Script, ParsesStepsAndSkipsCommentsAndBlankLines) {
    std::string error;
    const auto steps = Script::Parse("# demo\nmove 10 20\n\nclick 5 6  # select\nkey Escape\n"
                                     "key q\nwait 250\nresize 640 480\nscreenshot out.png\nclose\n",
                                     &error);
    ASSERT_TRUE(steps) << error;
    // Ten lines give eight steps, as the comment line and the blank line give none. The assertion
    // stops the test here because the lines below index the steps.
    ASSERT_EQ(steps->size(), 8u);
    EXPECT_EQ((*steps)[0].kind, ScriptStep::Kind::Move);
    EXPECT_EQ((*steps)[0].x, 10);
    EXPECT_EQ((*steps)[1].line, 4);
    EXPECT_EQ((*steps)[2].key, VK_ESCAPE);
    // A letter gives the key code of its capital, while the character stays as written, here 'q'.
    EXPECT_EQ((*steps)[3].key, static_cast<unsigned>('Q'));
    EXPECT_EQ((*steps)[3].character, U'q');
    // A wait keeps its milliseconds in x; a resize keeps its height in y.
    EXPECT_EQ((*steps)[4].x, 250);
    EXPECT_EQ((*steps)[5].y, 480);
    EXPECT_EQ((*steps)[6].path, "out.png");
    EXPECT_EQ((*steps)[7].kind, ScriptStep::Kind::Close);
}

TEST(Script, KeysTakeModifiersAndTypeTakesTheRestOfTheLine) {
    std::string error;
    const auto steps = Script::Parse("key ctrl+up\nkey Shift+Tab\nkey alt+m\nkey menu\nkey shift+a\nkey ctrl++\n"
                                     "key ctrl+alt+ctrl+F10\ntype  a b\xC3\xA9  # typed\n",
                                     &error);
    ASSERT_TRUE(steps) << error;
    struct Expected {
        unsigned key;
        char32_t character;
        std::vector<unsigned> modifiers;
    };
    // In "ctrl++" the last plus is the key itself. A modifier named twice is kept once, at its
    // first place, so ctrl+alt+ctrl gives control, then alt. With ctrl the plus types no
    // character, with alt the 'm' keeps its own, and shift makes 'a' into 'A'.
    const Expected expected[] = {
        {VK_UP, 0, {VK_CONTROL}},        {VK_TAB, 0, {VK_SHIFT}},    {'M', U'm', {VK_MENU}},
        {VK_APPS, 0, {}},                {'A', U'A', {VK_SHIFT}},     {'+', 0, {VK_CONTROL}},
        {VK_F10, 0, {VK_CONTROL, VK_MENU}},
    };
    ASSERT_EQ(steps->size(), 8u);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ((*steps)[i].kind, ScriptStep::Kind::Key) << i;
        EXPECT_EQ((*steps)[i].key, expected[i].key) << i;
        EXPECT_EQ((*steps)[i].character, expected[i].character) << i;
        EXPECT_EQ((*steps)[i].modifiers, expected[i].modifiers) << i;
    }
    EXPECT_EQ((*steps)[7].kind, ScriptStep::Kind::Type);
    // The blanks before the text and before the comment are dropped, the one inside stays, and the
    // bytes C3 A9 become one character.
    EXPECT_EQ((*steps)[7].text, U"a b\u00E9");

    // The edges of what UTF-8 may hold are typed as they are.
    const auto edges = Script::Parse("type \xED\x9F\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF\xF0\x90\x80\x80\n", &error);
    ASSERT_TRUE(edges) << error;
    // These are the last code point before the surrogates, the first one after them, the highest
    // of all and the lowest that takes four bytes.
    EXPECT_EQ(edges->at(0).text, U"\uD7FF\uE000\U0010FFFF\U00010000");
}

TEST(Script, ReportsTheFirstBadLineWithItsNumber) {
    const struct {
        const char* text;
        std::string message;
    } cases[] = {
        {"move 1 2\njump 3 4\n", "line 2: unknown step 'jump'"},
        {"click 1\n", "line 1: 'click' needs two numbers"},
        {"\n\nclick 1 x\n", "line 3: 'click' needs two numbers from -32768 to 32767"},
        {"click 99999999999 5\n", "line 1: 'click' needs two numbers from -32768 to 32767"},
        {"resize -5 10\n", "line 1: 'resize' needs two numbers from 0 to 32767"},
        {"wait soon\n", "line 1: 'wait' needs milliseconds from 0 to 3600000"},
        {"key Hyper\n", "line 1: unknown key 'Hyper'; the keys are " + KeyChord::NameList()},
        {"key hyper+up\n", "line 1: unknown key 'hyper+up'; the keys are " + KeyChord::NameList()},
        {"key ctrl+\n", "line 1: unknown key 'ctrl+'; the keys are " + KeyChord::NameList()},
        {"type\n", "line 1: 'type' needs UTF-8 text"},
        {"type \xC3(\n", "line 1: 'type' needs UTF-8 text"},
        // Numbers that UTF-8 can spell but that are no characters: overlong forms of NUL
        // and '/', a surrogate, past U+10FFFF; and a character cut short.
        {"type a\xC0\x80\n", "line 1: 'type' needs UTF-8 text"},
        {"type \xE0\x80\xAF\n", "line 1: 'type' needs UTF-8 text"},
        {"type \xED\xA0\x80\n", "line 1: 'type' needs UTF-8 text"},
        {"type \xF7\xBF\xBF\xBF\n", "line 1: 'type' needs UTF-8 text"},
        {"type \xF4\x90\x80\x80\n", "line 1: 'type' needs UTF-8 text"},
        {"type x\xE2\x82\n", "line 1: 'type' needs UTF-8 text"},
        {"close now\n", "line 1: 'close' takes nothing"},
        // A hostile word is quoted short, with what a terminal would obey escaped.
        {"\x1b]0;owned\x07\\x\n", "line 1: unknown step '\\x1B]0;owned\\x07\\x5Cx'"},
        {"key \xff\xfe\n", "line 1: unknown key '\\xFF\\xFE'; the keys are " + KeyChord::NameList()},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Script::Parse(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.message);
    }
    // Ten megabytes of one word give a message of a line.
    std::string error;
    EXPECT_FALSE(Script::Parse(std::string(10'000'000, 'A') + " 1 2\n", &error));
    EXPECT_EQ(error, "line 1: unknown step '" + std::string(Script::kQuotedBytes, 'A') + "'...");
    // A NUL, which no key types.
    EXPECT_FALSE(Script::Parse(std::string("type a\0b\n", 9), &error));
    // The length of 9 is passed because a string built from the literal alone would end at the
    // NUL, after "type a", which is valid.
    EXPECT_EQ(error, "line 1: 'type' needs UTF-8 text");
}

} // namespace
