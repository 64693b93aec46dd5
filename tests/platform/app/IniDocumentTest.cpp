/*
 * Checks the profile text as an editable document: parsing keeps each byte, lookups follow the
 * rules for names and sections, and edits touch no more than they must. The tests parse a literal,
 * look up or change entries, and compare the resulting text in full, so a stray change elsewhere
 * in the document shows up. The last test feeds mutated profiles to the check shared with the
 * fuzzers.
 */
#include "platform/app/IniDocument.h"

#include <gtest/gtest.h>

namespace {

// The binary sample is built with an explicit length because the zero inside it would otherwise
// end the string.
TEST(IniDocument, TextComesBackByteForByte) {
    const std::string texts[] = {
        "",
        "\n",
        "[a]\nx=1\n",
        "[a]\r\nx=1\r\n",
        "no newline at end\n[s]\nk=v",
        "; comment\n# other\n  [ spaced ]  \n  key  =  value  \n=novalue\n[broken\n",
        std::string("bin\0ary\xff\xfe\n[x]\ny=\x01\x02\n", 20),
    };
    for (const std::string& t : texts) EXPECT_EQ(IniDocument::Parse(t).Text(), t);
}

TEST(IniDocument, LooksUpEntries) {
    const auto doc = IniDocument::Parse(
        "top=outside\n"
        "[First]\n"
        "  Key  =  padded value \r\n"
        "dup=one\n"
        "dup=two\n"
        "; k=commented\n"
        "[other]\n"
        "key=other\n"
        "[FIRST]\n"
        "late=merged\n"
        "empty=\n");
    // An optional value keeps an entry with nothing after its equals sign apart from one that does
    // not exist.
    struct Case {
        const char* section;
        const char* entry;
        std::optional<std::string> value;
    } cases[] = {
        {"first", "key", "  padded value "},  // names ignore case and blanks; values are kept
        {"First", "dup", "one"},              // the first one wins
        {"other", "KEY", "other"},
        {"first", "late", "merged"},  // a repeated section continues the first
        {"first", "empty", ""},
        {"first", "k", std::nullopt},
        {"first", "top", std::nullopt},  // entries before any section belong to none
        {"", "top", std::nullopt},
        {"missing", "key", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(doc.Get(c.section, c.entry), c.value) << c.section << "/" << c.entry;
}

// A replacement keeps the line up to and including the equals sign, and its line ending: " Key =
// old" becomes " Key =new". An insertion goes right after the section's last entry, ahead of the
// blank line and comment that lead to the next section. A new section first completes an
// unfinished last line, then adds a blank line before its header.
TEST(IniDocument, SetChangesOnlyItsOwnLine) {
    struct Case {
        const char* name;
        const char* before;
        const char* section;
        const char* entry;
        const char* value;
        const char* after;
    } cases[] = {
        {"replace keeps CRLF and key spelling", "[S]\r\n Key = old\r\nz=1\r\n", "s", "key", "new",
         "[S]\r\n Key =new\r\nz=1\r\n"},
        {"insert after the section's last entry", "[a]\nx=1\n\n; about b\n[b]\ny=2\n", "a", "n",
         "v", "[a]\nx=1\nn=v\n\n; about b\n[b]\ny=2\n"},
        {"new section at the end", "[a]\nx=1", "b", "k", "v", "[a]\nx=1\n\n[b]\nk=v\n"},
        {"into an empty document", "", "b", "k", "v", "[b]\nk=v\n"},
        {"garbage is carried along", "\x01\x02garbage\n[a]\n", "a", "k", "v",
         "\x01\x02garbage\n[a]\nk=v\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = IniDocument::Parse(c.before);
        ASSERT_TRUE(doc.Set(c.section, c.entry, c.value));
        EXPECT_EQ(doc.Text(), c.after);
        EXPECT_EQ(IniDocument::Parse(doc.Text()).Get(c.section, c.entry), c.value);
    }
}

// Each case would be read back as something else: a closing bracket ends the header early, an
// equals sign splits the name, a leading bracket, semicolon or hash turns the entry into a header
// or comment, outer blanks are ignored in names, and a line break cuts the line in two.
TEST(IniDocument, RefusesWhatCouldNotBeReadBack) {
    struct Case {
        const char* section;
        const char* entry;
        const char* value;
    } cases[] = {
        {"", "k", "v"},      {"a]b", "k", "v"},  {" a", "k", "v"},    {"a\nb", "k", "v"},
        {"s", "", "v"},      {"s", "k=x", "v"},  {"s", "[k", "v"},    {"s", ";k", "v"},
        {"s", "#k", "v"},    {"s", "k ", "v"},   {"s", "k", "a\nb"},  {"s", "k", "a\rb"},
    };
    for (const Case& c : cases) {
        auto doc = IniDocument::Parse("[s]\nk=old\n");
        EXPECT_FALSE(doc.Set(c.section, c.entry, c.value)) << c.section << "/" << c.entry;
        // A refused Set leaves the document as it was.
        EXPECT_EQ(doc.Text(), "[s]\nk=old\n");
    }
}

TEST(IniDocument, RemovesEntriesAndSections) {
    auto doc = IniDocument::Parse("[a]\nx=1\ny=2\n[b]\nz=3\n[A]\nw=4\n");
    EXPECT_TRUE(doc.Remove("a", "y"));
    EXPECT_FALSE(doc.Remove("a", "y"));
    EXPECT_EQ(doc.Text(), "[a]\nx=1\n[b]\nz=3\n[A]\nw=4\n");
    // Section names ignore case, so [a] and the later [A] count as one section and both go,
    // leaving only [b].
    EXPECT_TRUE(doc.RemoveSection("a"));
    EXPECT_EQ(doc.Text(), "[b]\nz=3\n");
    EXPECT_FALSE(doc.RemoveSection("a"));
}

}  // namespace

#include "support/ParserFuzzChecks.h"

namespace {

TEST(IniDocument, SurvivesMutationsOfAProfile) {
    // Mixes both kinds of line ending, a comment, blanks around an equals sign and a last line
    // without a newline, so the mutations start from several parsing rules at once.
    const std::string sample =
        "; profile\r\n[Window]\r\nLeft=10\r\n[PelmoraTabCtrl]\nState=0300000000000000\n"
        "Other = x\n\n[Tail]\nk=v";
    const std::vector<std::uint8_t> bytes(sample.begin(), sample.end());
    // The unmutated sample must pass first, otherwise a failure below would say nothing about the
    // mutation.
    ASSERT_TRUE(CheckProfileText(bytes.data(), bytes.size()));
    for (const auto& m : Mutations(bytes, 3000, 11)) {
        ASSERT_TRUE(CheckProfileText(m.data(), m.size()))
            << std::string(m.begin(), m.end());
    }
}

}  // namespace
