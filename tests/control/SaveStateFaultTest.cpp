// The arrangement's save and load when the profile misbehaves: a save failing at each
// step of writing the file, and profile files that are corrupt, cut short or not ours.
// The control reports the failure, keeps its items, and the old file stays usable.

#include "tests/control/CtrlWindowHarness.h"
#include "tests/control/TestProfile.h"

#include "platform/app/ProfileStore.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using ctrltest::CtrlWindowHarness;
using ctrltest::TestProfile;
using Step = ProfileStore::SaveStep;

// Copies the texts out in index order, so a result taken before SetItemOrder or LoadState stays a
// snapshot to compare with later.
std::vector<std::string> Order(PelmoraTabCtrl& ctrl) {
    std::vector<std::string> texts;
    for (int i = 0; i < ctrl.GetItemCount(); ++i) texts.push_back(ctrl.GetItem(static_cast<unsigned>(i))->text);
    return texts;
}

// Binary mode keeps newlines untranslated, so two results compare byte for byte. A path that
// cannot be opened gives an empty string.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the text is written out before a
// later call opens the path.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST(SaveStateFault, AFailedSaveAtAnyStepKeepsTheOldArrangementLoadable) {
    const struct {
        Step step;
        int err;
    } cases[] = {{Step::CreateFolder, EACCES}, {Step::CreateTemp, EROFS}, {Step::CreateTemp, EMFILE},
                 {Step::Write, ENOSPC},        {Step::Write, EDQUOT},     {Step::Sync, EIO},
                 {Step::Close, EIO},           {Step::Rename, EXDEV}};
    for (const auto& c : cases) {
        SCOPED_TRACE("step " + std::to_string(static_cast<int>(c.step)) + " errno " + std::to_string(c.err));
        TestProfile profile;
        CtrlWindowHarness h(8, 6);
        ASSERT_TRUE(h.ctrl.SaveState(&profile.app));
        const std::string oldFile = FileText(profile.app.GetProfilePath());
        const auto saved = Order(h.ctrl);

        // Reversing the items makes the live order differ from the saved one; otherwise the checks
        // below could not tell a kept order from a reloaded one.
        h.ctrl.SetItemOrder({h.Item(7), h.Item(6), h.Item(5), h.Item(4), h.Item(3), h.Item(2), h.Item(1), h.Item(0)});
        h.ctrl.Update();
        const auto moved = Order(h.ctrl);
        ProfileStore::InjectFault(c.step, c.err);
        // EXPECT and not ASSERT, since a fatal failure would return here and skip ClearFaults,
        // while the fault is set through static functions and not in this case's profile.
        EXPECT_FALSE(h.ctrl.SaveState(&profile.app));
        ProfileStore::ClearFaults();

        // The control goes on as it was; the file on disk is the complete old one.
        EXPECT_EQ(Order(h.ctrl), moved);
        EXPECT_EQ(FileText(profile.app.GetProfilePath()), oldFile);
        ASSERT_TRUE(h.ctrl.LoadState(&profile.app));
        EXPECT_EQ(Order(h.ctrl), saved);
        // And the next save goes through.
        EXPECT_TRUE(h.ctrl.SaveState(&profile.app));
    }
}

TEST(SaveStateFault, UnusableProfilesGiveTheFallbackAndSurviveUntilTheNextSave) {
    // Saves a real arrangement once, for two of the cases to cut short. The text is read before
    // `p` and `h` are destroyed.
    const std::string valid = [] {
        TestProfile p;
        CtrlWindowHarness h(8, 6);
        h.ctrl.SaveState(&p.app);
        return FileText(p.app.GetProfilePath());
    }();
    // "080000000" has nine digits, so one lacks a partner. The binary text needs its explicit
    // length of 16: it contains zero bytes, and without the length it would end after eight
    // characters.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"cut in the value", valid.substr(0, valid.size() - 9)},
        {"cut in the section", valid.substr(0, 8)},
        {"odd hex digits", "[PelmoraTabCtrl]\nState=080000000\n"},
        {"not hex", "[PelmoraTabCtrl]\nState=zz00\n"},
        {"another program's", "[Window]\nwidth=800\n[Recent]\nfile1=/tmp/a\n"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"seven items", "[PelmoraTabCtrl]\nState=07000000FFFFFFFF" + std::string(7 * 12, '0') + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestProfile profile;
        CtrlWindowHarness h(8, 6);
        // Swapping the first two items makes the fallback differ from the starting order, so a
        // failed load that reset the items would show up.
        h.ctrl.SetItemOrder({h.Item(1), h.Item(0), h.Item(2), h.Item(3), h.Item(4), h.Item(5), h.Item(6), h.Item(7)});
        h.ctrl.Update();
        const auto fallback = Order(h.ctrl);
        const std::string path = profile.app.GetProfilePath();
        WriteText(path, c.text);

        EXPECT_FALSE(h.ctrl.LoadState(&profile.app));
        EXPECT_EQ(Order(h.ctrl), fallback);
        EXPECT_EQ(h.ctrl.GetItemCount(), 8);
        EXPECT_EQ(FileText(path), c.text); // reading never rewrites or removes it

        // Saving over the unusable file must succeed and bring back the same order, so one bad
        // profile does not block later saves.
        ASSERT_TRUE(h.ctrl.SaveState(&profile.app));
        ASSERT_TRUE(h.ctrl.LoadState(&profile.app));
        EXPECT_EQ(Order(h.ctrl), fallback);
    }
}

} // namespace
