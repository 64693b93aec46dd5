/*
 * Exercises a settings file kept in INI form through ProfileStore against a real temporary folder:
 * values written and read back, text kept, saves refused, paths checked, locks and default
 * locations. Most tests save through a store, then look at the file's bytes, the folder's listing,
 * the modes or the captured stderr, because a save that returns false must also leave the old file
 * whole. Injected faults and the memory of messages already given belong to the class and not to a
 * store, so the fixture clears them around each test. Where two users are needed, UserProcess runs
 * the saves under another uid and hands back a status and the error text; those tests skip when
 * that cannot be done.
 */
#include "platform/app/ProfileStore.h"

#include "support/ScopedEnvVar.h"
#include "support/TempFolder.h"
#include "support/UserProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include <cerrno>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Step = ProfileStore::SaveStep;

// Gives the permission bits with the set-id and sticky bits, so a sticky folder reads as 01777. It
// follows links, and a path that is not there gives 0, which no test here expects, so a missing
// file fails the comparison too.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The search goes on one character after each find, so overlapping matches count as well. The
// tests use it to prove that a message was given exactly once over several failed saves.
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Each test gets its own `dir`, so files and lock files of one test cannot meet those of another.
// What the class itself remembers outlives a store and has to be cleared here.
class ProfileStoreTest : public ::testing::Test {
protected:
    // A message given by an earlier test would otherwise count as already said, and a test that
    // waits for it on stderr would see nothing.
    void SetUp() override { ProfileStore::ClearReports(); }
    void TearDown() override {
        // A fault that no save has used up would strike the first save of the next test.
        ProfileStore::ClearFaults();
        ProfileStore::ClearReports();
    }
    TempFolder dir;
};

// Writes everything before most of the reading starts, so the values also have to survive the
// later saves, each of which puts new text into the same file.
TEST_F(ProfileStoreTest, ValuesRoundTrip) {
    ProfileStore store(dir / "cfg/app.ini");
    std::vector<std::uint8_t> all(256);
    // Every byte value from 0 to 255 occurs once, so zero, line breaks and bytes above 127 all go
    // through the encoding.
    for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
    ASSERT_TRUE(store.WriteBinary("PelmoraTabCtrl", "State", all.data(), all.size()));
    ASSERT_TRUE(store.WriteBinary("PelmoraTabCtrl", "Empty", nullptr, 0));
    // The texts are ones a line-based file could damage: real line breaks, a backslash followed by
    // n or x41 that must not come back as an escape, and blanks at both ends that a reader would
    // trim.
    const std::string texts[] = {"plain", "", "line\nbreak\r\n", "C:\\new\\x41 path",
                                 "tab\tand \x01 control", "  blanks kept  ", "ünïcødé"};
    for (std::size_t i = 0; i < std::size(texts); ++i)
        ASSERT_TRUE(store.WriteString("Texts", "t" + std::to_string(i), texts[i]));
    const int ints[] = {0, -1, INT_MAX, INT_MIN};
    // All four numbers go to the same entry, so each save replaces the one before and is read back
    // at once. The two limits show that neither sign nor range is lost.
    for (int v : ints) {
        ASSERT_TRUE(store.WriteInt("Numbers", "n", v));
        EXPECT_EQ(store.GetInt("Numbers", "n"), v);
    }

    EXPECT_EQ(store.GetBinary("PelmoraTabCtrl", "State"), all);
    EXPECT_EQ(store.GetBinary("pelmoratabctrl", "state"), all);  // names ignore case
    // An entry that is there but holds nothing gives an empty vector, while a missing one gives
    // nullopt. Callers can tell the two apart.
    EXPECT_EQ(store.GetBinary("PelmoraTabCtrl", "Empty"), std::vector<std::uint8_t>{});
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(store.GetString("Texts", "t" + std::to_string(i)), texts[i]) << i;
    EXPECT_EQ(store.GetString("Texts", "missing"), std::nullopt);
    // A store without a path has no file behind it and answers as if the value were missing.
    EXPECT_EQ(ProfileStore("").GetString("a", "b"), std::nullopt);
    // The binary value is readable hex in the file.
    EXPECT_NE(TempFolder::Read(store.Path()).find("State=000102"), std::string::npos);
}

// The file is text that people may edit, so a save may change the one value it was asked to and
// nothing else.
TEST_F(ProfileStoreTest, WritingOneEntryKeepsEveryOtherLine) {
    const std::string path = dir / "app.ini";
    // The sample mixes what a rewrite would tend to tidy up: CRLF ends, blanks around an equals
    // sign, a comment, a line that is no entry, and a last line without a line end.
    const std::string before =
        "; written by hand\r\n"
        "[Window]\r\n"
        "Left = 10\r\n"
        "[PelmoraTabCtrl]\r\n"
        "State=00\r\n"
        "Other=keep me\r\n"
        "not an entry at all\r\n"
        "[Tail]\r\n"
        "x=1";
    TempFolder::Write(path, before);
    ProfileStore store(path);
    ASSERT_TRUE(store.WriteBinary("PelmoraTabCtrl", "State", std::vector<std::uint8_t>{1, 2}.data(), 2));
    std::string expected = before;
    // Only the eight characters of State=00 are exchanged. The comparison is of the whole file, so
    // the CRLF after the value and the missing end of the last line are checked along with it.
    expected.replace(expected.find("State=00"), 8, "State=0102");
    EXPECT_EQ(TempFolder::Read(path), expected);
    // Read with other letter case and from a line with blanks around the equals sign: section and
    // entry names match regardless of case, and the blanks are not part of the number.
    EXPECT_EQ(store.GetInt("window", "left"), 10);
    EXPECT_EQ(store.GetString("Tail", "x"), "1");
}

// Breaks the save at one step after another and checks what is on disk afterwards. The new text
// goes to a temporary file that is renamed over the profile, so a failure before or at the rename
// leaves the old bytes.
TEST_F(ProfileStoreTest, AFailureAtAnyStepLeavesTheOldFileComplete) {
    const std::string path = dir / "app.ini";
    const std::string old = "[PelmoraTabCtrl]\nState=0A0B\nOther=1\n";
    // The 5000 bytes become 10000 hex digits in the file.
    const std::vector<std::uint8_t> next(5000, 0x42);  // long enough for a partial write
    struct Case {
        Step step;
        int err;
        bool replaced;  // the new text is in place although the save reported failure
    } cases[] = {
        {Step::CreateFolder, EACCES, false}, {Step::CreateTemp, EMFILE, false},
        {Step::Write, ENOSPC, false},        {Step::Sync, EIO, false},
        {Step::Close, EIO, false},           {Step::Rename, EXDEV, false},
        {Step::SyncFolder, EIO, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        // The old text is put back for each case, since the successful save at the end of the
        // previous pass has replaced it.
        TempFolder::Write(path, old);
        ProfileStore store(path);
        ProfileStore::InjectFault(c.step, c.err);
        EXPECT_FALSE(store.WriteBinary("PelmoraTabCtrl", "State", next.data(), next.size()));
        // Syncing the folder comes after the rename, so a failure there is reported although the
        // new value is already under the profile's name. In the other cases the file must be the
        // old one byte for byte.
        if (c.replaced)
            EXPECT_EQ(store.GetBinary("PelmoraTabCtrl", "State"), next);
        else
            EXPECT_EQ(TempFolder::Read(path), old);
        // No temporary file is left behind (the lock file of the saves stays).
        std::vector<std::string> left = TempFolder::List(dir.Path());
        // The lock file is taken out of the list first, so what remains must be the profile alone.
        // A forgotten temporary file would show up here under its dotted name.
        std::erase(left, ".app.ini.lock");
        EXPECT_EQ(left, std::vector<std::string>{"app.ini"});
        // The fault was used up: the next save goes through.
        EXPECT_TRUE(store.WriteBinary("PelmoraTabCtrl", "State", next.data(), next.size()));
        // The neighbouring entry must have come through both the failed save and the one after it.
        EXPECT_EQ(store.GetString("PelmoraTabCtrl", "Other"), "1");
    }
}

TEST_F(ProfileStoreTest, CorruptFilesReadAsNoValueAndAreNeverThrownAway) {
    const std::string path = dir / "app.ini";
    // The length of 17 is given because the bytes contain zeros, at which a plain C string would
    // end. It covers the text up to and including the first line end after "junk"; change it
    // together with the literal.
    const std::string garbage = std::string("\x89PNG\r\n\x1a\n\0\0\xff junk\n", 17) +
                                "[PelmoraTabCtrl]\n"
                                "State=0G\n"
                                "Odd=ABC\n"
                                "Spaced= 0A0B \n"
                                "ByHand=0a 0B\t0c\n"
                                "SplitByte=0 A\n"
                                "Number=12abc\n"
                                "[unterminated\n";
    TempFolder::Write(path, garbage);
    ProfileStore store(path);
    EXPECT_EQ(store.GetBinary("PelmoraTabCtrl", "State"), std::nullopt);  // not hex
    EXPECT_EQ(store.GetBinary("PelmoraTabCtrl", "Odd"), std::nullopt);    // half a byte
    // Blanks around the value are dropped, so 0A0B gives the bytes 10 and 11.
    EXPECT_EQ(store.GetBinary("PelmoraTabCtrl", "Spaced"), (std::vector<std::uint8_t>{10, 11}));
    EXPECT_EQ(store.GetBinary("PelmoraTabCtrl", "ByHand"), (std::vector<std::uint8_t>{10, 11, 12}));
    // Blanks are skipped even inside a byte: "0 A" is read as the digits 0A and gives 10. Only an
    // odd count of digits or a character that is no hex digit spoils the value.
    EXPECT_EQ(store.GetBinary("PelmoraTabCtrl", "SplitByte"), (std::vector<std::uint8_t>{10}));
    // A number with anything after it is no number at all; it does not read as 12.
    EXPECT_EQ(store.GetInt("PelmoraTabCtrl", "Number"), std::nullopt);
    // Writing another entry keeps every unparsable line.
    ASSERT_TRUE(store.WriteInt("Fresh", "n", 5));
    const std::string after = TempFolder::Read(path);
    // The new section comes after the old text, so the whole garbage, zeros included, must still
    // be the start of the file.
    EXPECT_EQ(after.substr(0, garbage.size()), garbage);
    EXPECT_EQ(store.GetInt("Fresh", "n"), 5);
}

// In both cases the store cannot tell what it would be replacing, so reading gives no value and
// writing or deleting fails without touching what is there.
TEST_F(ProfileStoreTest, UnreadableProfilesAreLeftAlone) {
    // A folder where the file should be, and a file too large to be a profile.
    const std::string folderPath = dir / "folder.ini";
    ASSERT_EQ(::mkdir(folderPath.c_str(), 0700), 0);
    ProfileStore asFolder(folderPath);
    EXPECT_EQ(asFolder.GetString("a", "b"), std::nullopt);
    EXPECT_FALSE(asFolder.WriteString("a", "b", "c"));

    const std::string big = dir / "big.ini";
    TempFolder::Write(big, "[a]\nb=c\n");
    // Truncating to a greater length makes the file grow with zeros. The valid entry at its start
    // stays, so the missing value below comes from the size and not from the text.
    ASSERT_EQ(::truncate(big.c_str(), 17 * 1024 * 1024), 0);
    ProfileStore tooBig(big);
    EXPECT_EQ(tooBig.GetString("a", "b"), std::nullopt);
    ::testing::internal::CaptureStderr();
    // Two different values are tried, yet the message may come only once: a program that saves
    // often must not fill the terminal.
    EXPECT_FALSE(tooBig.WriteString("a", "b", "d"));
    EXPECT_FALSE(tooBig.WriteString("a", "b", "e"));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(said, "is larger than 16 MB"), 1u) << said;
    EXPECT_FALSE(tooBig.DeleteEntry("a", "b"));
    struct stat st {};
    ::stat(big.c_str(), &st);
    // The length shows that neither the writes nor the delete cut the file or put another in its
    // place.
    EXPECT_EQ(st.st_size, 17 * 1024 * 1024);
}

// Just under the limit, a file of nothing but blank lines (which once cost gigabytes):
// read, saved into and read again, every one of its lines kept.
TEST_F(ProfileStoreTest, AProfileJustUnderTheLimitIsReadAndSaved) {
    const std::string path = dir / "app.ini";
    // The 4096 bytes left free are ample for the new section: a header of 17 bytes, then State=,
    // 112 hex digits and a line end, 136 bytes in all.
    const std::string blank(ProfileStore::kMaxFileBytes - 4096, '\n');
    TempFolder::Write(path, blank);
    ProfileStore store(path);
    EXPECT_EQ(store.GetBinary("PelmoraTabCtrl", "State"), std::nullopt);
    const std::vector<std::uint8_t> value(56, 0x42);
    ASSERT_TRUE(store.WriteBinary("PelmoraTabCtrl", "State", value.data(), value.size()));
    EXPECT_EQ(store.GetBinary("PelmoraTabCtrl", "State"), value);
    const std::string after = TempFolder::Read(path);
    // The blank lines must come first and in full, and the new section must follow directly, with
    // no extra line between.
    EXPECT_EQ(after.substr(0, blank.size()), blank);
    EXPECT_EQ(after.substr(blank.size()),
              "[PelmoraTabCtrl]\nState=" + ProfileStore::EncodeHex(value.data(), value.size()) + "\n");
}

TEST_F(ProfileStoreTest, FoldersAndFileArePrivate) {
    // With the mask at 0 nothing is taken from the modes a program asks for, so 0700 and 0600 must
    // come from the store itself. The mask belongs to the whole process and is put back after the
    // save.
    const mode_t oldMask = ::umask(0);
    const std::string path = dir / "Vendor Key/deeper/app.ini";
    ProfileStore store(path);
    ASSERT_TRUE(store.WriteInt("s", "e", 1));
    ::umask(oldMask);
    EXPECT_EQ(ModeOf(dir / "Vendor Key"), 0700u);
    EXPECT_EQ(ModeOf(dir / "Vendor Key/deeper"), 0700u);
    EXPECT_EQ(ModeOf(path), 0600u);
    // A file someone loosened gets its private mode back with the next save.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    // The value has to be saved for the mode to change: the save puts a new file with its own mode
    // under the name and does not keep the 0644 of the old one.
    ASSERT_TRUE(store.WriteInt("s", "e", 2));
    EXPECT_EQ(ModeOf(path), 0600u);
}

// A file this user may not write or read is neither read nor replaced. The superuser
// may do both, so as root the saves run as an ordinary user.
TEST_F(ProfileStoreTest, PermissionsThatForbidTheSaveMakeItFail) {
    const bool root = ::geteuid() == 0;
    const std::string sub = dir / "locked";
    const std::string closed = dir / "closed.ini";
    ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
    TempFolder::Write(sub + "/app.ini", "[s]\ne=1\n");
    TempFolder::Write(closed, "[s]\ne=1\n");
    // As root, the files have to belong to the ordinary user, so that it is their modes that
    // forbid the save and not their owner. The temporary folder is opened to 0755 to let that user
    // pass through it.
    if (root) {
        if (!UserProcess::WhyNot().empty()) GTEST_SKIP() << UserProcess::WhyNot();
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
        for (const std::string& p : {sub, sub + "/app.ini", closed})
            ASSERT_EQ(::chown(p.c_str(), UserProcess::kUser, UserProcess::kUser), 0);
    }
    // Set last, after the files are in place. 0500 lets the user enter and list the folder but
    // create nothing in it; 0200 lets the other file be written but not read.
    ASSERT_EQ(::chmod(sub.c_str(), 0500), 0);
    ASSERT_EQ(::chmod(closed.c_str(), 0200), 0);
    // One bit for each expectation that did not hold.
    const auto saves = [&] {
        // The sum becomes the status compared below: 9, for example, would mean that the save in
        // the locked folder and the one to the unreadable file both went through.
        int failed = 0;
        ProfileStore store(sub + "/app.ini");
        if (store.WriteInt("s", "e", 2)) failed |= 1;
        // A profile that cannot be saved can still be read, so the old 1 is expected and not a
        // missing value.
        if (store.GetInt("s", "e") != 1) failed |= 2;
        ProfileStore unreadable(closed);
        if (unreadable.GetInt("s", "e") != std::nullopt) failed |= 4;
        if (unreadable.WriteInt("s", "x", 2)) failed |= 8;
        return failed;
    };
    const UserProcess::Outcome o = root ? UserProcess::Run(UserProcess::kUser, saves) : UserProcess::Outcome{saves(), ""};
    EXPECT_EQ(o.status, 0) << o.err;
    // Made readable again so that the test itself can look at the content when it does not run as
    // root.
    ASSERT_EQ(::chmod(closed.c_str(), 0600), 0);
    EXPECT_EQ(TempFolder::Read(closed), "[s]\ne=1\n");
    // The profile is alone in the folder: the refused save left neither a lock file nor a
    // temporary one.
    EXPECT_EQ(TempFolder::List(sub), std::vector<std::string>{"app.ini"});
}

// A profile that is a link keeps being one: the save replaces the file it leads to. Renaming over
// the link itself would cut the user's setup apart.
TEST_F(ProfileStoreTest, SymbolicLinksAreWrittenThrough) {
    const std::string target = dir / "real/app.ini";
    ASSERT_EQ(::mkdir((dir / "real").c_str(), 0700), 0);
    TempFolder::Write(target, "[s]\nkeep=yes\n");
    const std::string link = dir / "link.ini";
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    ProfileStore store(link);
    ASSERT_TRUE(store.WriteInt("s", "e", 7));
    struct stat st {};
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));  // the link is still a link
    EXPECT_EQ(TempFolder::Read(target), "[s]\nkeep=yes\ne=7\n");
    // The lock file stands beside the real file, so saves through the link and saves to the file
    // directly wait on the same lock.
    EXPECT_EQ(TempFolder::List(dir / "real"), (std::vector<std::string>{".app.ini.lock", "app.ini"}));

    // A link to nothing is not followed into creating files elsewhere.
    const std::string dangling = dir / "dangling.ini";
    ASSERT_EQ(::symlink((dir / "nowhere/app.ini").c_str(), dangling.c_str()), 0);
    EXPECT_FALSE(ProfileStore(dangling).WriteInt("s", "e", 1));
    // Neither the folder the link names nor a lock file beside the link has appeared.
    EXPECT_EQ(TempFolder::List(dir.Path()),
              (std::vector<std::string>{"dangling.ini", "link.ini", "real"}));
}

// Every folder and link on the way to the file counts, not only the last folder: a
// folder others may write to anywhere on the path is refused unless it is sticky, and
// links are followed only as far as the same checks allow.
TEST_F(ProfileStoreTest, EveryStepOfThePathIsChecked) {
    // Lays out one folder of each kind. The modes given to mkdir are cut by the process's mask, so
    // the open ones are set again with chmod below.
    ASSERT_EQ(::mkdir((dir / "open").c_str(), 0777), 0);
    ASSERT_EQ(::mkdir((dir / "open/own").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((dir / "group").c_str(), 0770), 0);
    ASSERT_EQ(::mkdir((dir / "sticky").c_str(), 0777), 0);
    ASSERT_EQ(::mkdir((dir / "sticky/own").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((dir / "real").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((dir / "cfg").c_str(), 0700), 0);
    TempFolder::Write(dir / "real/app.ini", "");
    for (const char* d : {"open", "group"}) ASSERT_EQ(::chmod((dir / d).c_str(), d[0] == 'o' ? 0777 : 0770), 0);
    ASSERT_EQ(::chmod((dir / "sticky").c_str(), 01777), 0);
    // Each pair is the link's place and its target. The last target goes into "open" and out
    // again; shortened as text it would be ../real/app.ini, but the folder on the way still counts
    // and the path is refused.
    const std::string links[][2] = {
        {"through-open.ini", dir / "open/own/app.ini"},
        {"into-group.ini", dir / "group/app.ini"},
        {"loop-a.ini", "loop-b.ini"},
        {"loop-b.ini", "loop-a.ini"},
        {"cfg/relative.ini", "../real/./app.ini"},
        {"cfg/up.ini", "../open/../real/app.ini"},
    };
    for (const auto& l : links) ASSERT_EQ(::symlink(l[1].c_str(), (dir / l[0]).c_str()), 0) << l[0];
    struct Case {
        const char* name;
        std::string path;
        const char* reason;  // null: saved
    } cases[] = {
        {"a folder anyone may write to, holding the profile", dir / "open/app.ini",
         "other users may write to the folder"},
        {"a folder the group may write to, holding the profile", dir / "group/app.ini", "(mode 0770)"},
        {"a folder anyone may write to above the profile's", dir / "open/own/app.ini",
         "other users may write to the folder"},
        {"the user's link through that folder", dir / "through-open.ini", "(mode 0777)"},
        {"the user's link into a folder the group may write", dir / "into-group.ini", "(mode 0770)"},
        {"links that lead to each other", dir / "loop-a.ini", "Too many levels of symbolic links"},
        {"a sticky folder anyone may write to, the user's folder in it", dir / "sticky/own/app.ini", nullptr},
        {"a relative link, with . and .. in its target", dir / "cfg/relative.ini", nullptr},
        {"a link whose target passes through that folder and back out", dir / "cfg/up.ini", "(mode 0777)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lets every case give its message anew; within a case the second save has to stay silent.
        ProfileStore::ClearReports();
        const auto before = TempFolder::List(dir / "open");
        const auto beforeOwn = TempFolder::List(dir / "open/own");
        ProfileStore store(c.path);
        ::testing::internal::CaptureStderr();
        const bool first = store.WriteInt("s", "e", 1);
        const bool second = store.WriteInt("s", "e", 2);
        const std::string said = ::testing::internal::GetCapturedStderr();
        if (!c.reason) {
            EXPECT_TRUE(first && second) << said;
            EXPECT_EQ(store.GetInt("s", "e"), 2);
            EXPECT_EQ(said, "");
            continue;
        }
        EXPECT_FALSE(first || second);
        // The message names the path the program asked for, even where the reason lies behind a
        // link.
        EXPECT_EQ(Count(said, "the settings are not saved in '" + c.path + "'"), 1u) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_EQ(TempFolder::List(dir / "open"), before);
        EXPECT_EQ(TempFolder::List(dir / "open/own"), beforeOwn);
        // Two of the cases lead into this folder, and not even a lock file may have been made
        // there.
        EXPECT_EQ(TempFolder::List(dir / "group"), std::vector<std::string>{});
        // Checked, never changed.
        EXPECT_EQ(ModeOf(dir / "open"), 0777u);
        EXPECT_EQ(ModeOf(dir / "group"), 0770u);
    }
    // The links stay links; the files they led to were written in place.
    EXPECT_EQ(TempFolder::Read(dir / "real/app.ini"), "[s]\ne=2\n");
    struct stat st {};
    ASSERT_EQ(::lstat((dir / "cfg/relative.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// Anything from outside in a message (the profile's path, a folder's name, a link's
// target) is quoted with its control characters spelled out, so a planted name cannot
// drive the terminal.
TEST_F(ProfileStoreTest, NamesInMessagesCannotDriveTheTerminal) {
    const std::string title = "\x1b]2;owned\x07";
    // The expected spelling is a backslash, an x and two capital hex digits for each control
    // character. A backslash in a name is itself written as \x5C, so a name that already contains
    // such a spelling cannot be confused with a real control character.
    const std::string spelled = "\\x1B]2;owned\\x07";
    const std::string open = dir / ("open" + title);
    ASSERT_EQ(::mkdir(open.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
    const std::string dangling = dir / "dangling.ini";
    ASSERT_EQ(::symlink(("/nowhere" + title + "/app.ini").c_str(), dangling.c_str()), 0);
    struct Case {
        std::string path;
        std::string shown;  // what the message says of the outside name
    } cases[] = {
        {open + "/app.ini", "other users may write to the folder '" + dir.Path() + "/open" + spelled + "'"},
        {dangling, "a symbolic link to '/nowhere" + spelled + "', which does not exist"},
        {dir / ("back\\slash" + title + ".ini"), "saved in '" + dir.Path() + "/back\\x5Cslash" + spelled + ".ini'"},
    };
    // A folder stands where the profile should be, which makes the third save fail and so brings
    // the path into a message.
    ASSERT_EQ(::mkdir((dir / ("back\\slash" + title + ".ini")).c_str(), 0700), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        ProfileStore::ClearReports();
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(ProfileStore(c.path).WriteInt("s", "e", 1));
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.shown), std::string::npos) << said;
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said.back(), '\n');
        // The closing line end is the only control character allowed. The cast matters where char
        // is signed: bytes above 127 would be negative there and would wrongly count as less than
        // 0x20.
        EXPECT_TRUE(std::none_of(said.begin(), said.end() - 1,
                                 [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F; }))
            << said;
    }
}

// What a save leaves must load again: a save that would take the file past the limit
// is refused before anything is written, with one message however often it is tried.
TEST_F(ProfileStoreTest, ASaveThatWouldPassTheLimitIsRefused) {
    const std::string path = dir / "app.ini";
    // The head has 8 bytes and the rest is blank lines. A new entry such as x=2 with its line end
    // takes 4 bytes, so starting 3 below the limit ends one byte past it, and starting 4 below
    // ends exactly on it.
    const std::string head = "[s]\ne=1\n";
    struct Case {
        const char* name;
        std::size_t size;   // of the file before
        const char* entry;  // what is written, as e=...
        bool saved;
    } cases[] = {
        {"exactly at the limit, one entry more", ProfileStore::kMaxFileBytes, "x", false},
        {"under the limit, the entry takes it past by a byte", ProfileStore::kMaxFileBytes - 3, "x", false},
        {"exactly at the limit, a value of the same length", ProfileStore::kMaxFileBytes, "e", true},
        {"under the limit, the entry ends exactly at it", ProfileStore::kMaxFileBytes - 4, "y", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileStore::ClearReports();
        const std::string before = head + std::string(c.size - head.size(), '\n');
        TempFolder::Write(path, before);
        ProfileStore store(path);
        ::testing::internal::CaptureStderr();
        const bool first = store.WriteInt("s", c.entry, 2);
        // Only the refused cases are tried twice, to see that the second refusal is silent. For a
        // saved case this stays false.
        const bool second = !c.saved && store.WriteInt("s", c.entry, 2);
        const std::string said = ::testing::internal::GetCapturedStderr();
        const std::string after = TempFolder::Read(path);
        if (c.saved) {
            EXPECT_TRUE(first) << said;
            EXPECT_LE(after.size(), ProfileStore::kMaxFileBytes);
            EXPECT_EQ(store.GetInt("s", c.entry), 2);
            continue;
        }
        EXPECT_FALSE(first || second);
        EXPECT_EQ(Count(said, "would grow past 16 MB"), 1u) << said;
        // One line end means one message in all, of any kind, and not only one of the expected
        // kind.
        EXPECT_EQ(Count(said, "\n"), 1u) << said;
        // Compared inside EXPECT_TRUE, so that a failure prints the length and not megabytes of
        // text.
        EXPECT_TRUE(after == before) << after.size();
        EXPECT_EQ(store.GetInt("s", "e"), 1);  // and it still loads
    }
}

// The wait for another save is on a lock file of the user's own (0600) next to the
// profile, not on the folder: whoever can open the folder cannot block a save by
// locking it.
TEST_F(ProfileStoreTest, ALockHeldElsewhereEndsTheWaitAndFailsTheSave) {
    const std::string path = dir / "app.ini";
    ProfileStore store(path);
    ASSERT_TRUE(store.WriteInt("s", "e", 1));
    const std::string lockFile = dir / ".app.ini.lock";
    EXPECT_EQ(ModeOf(lockFile), 0600u);
    // The folder locked by someone: no wait at all.
    const int folder = ::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    // A lock taken with flock belongs to the opened file and not to the process, so a second open
    // in this same program stands in for another program.
    ASSERT_EQ(::flock(folder, LOCK_EX), 0);
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(store.WriteInt("s", "e", 2));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(ProfileStore::kLockWaitMilliseconds));
    ::close(folder);

    // The lock file held, as another program's save would: the wait ends.
    const int holder = ::open(lockFile.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    ::testing::internal::CaptureStderr();
    start = std::chrono::steady_clock::now();
    EXPECT_FALSE(store.WriteInt("s", "e", 3));
    const auto waited = std::chrono::steady_clock::now() - start;
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("kept the profile in '" + dir.Path() + "' locked"), std::string::npos) << said;
    // The save has to use up the whole wait before it gives up. The upper bound is wide, since it
    // only tells a limited wait from an endless one.
    EXPECT_GE(waited, std::chrono::milliseconds(ProfileStore::kLockWaitMilliseconds));
    EXPECT_LT(waited, std::chrono::seconds(20));  // not forever
    // Read while the lock is still held: reading does not wait for it, and the refused 3 is not in
    // the file.
    EXPECT_EQ(store.GetInt("s", "e"), 2);
    ::close(holder);  // let go: the next save goes through
    EXPECT_TRUE(store.WriteInt("s", "e", 4));
    EXPECT_EQ(store.GetInt("s", "e"), 4);
}

// Every file, folder and link below `root` with its owner, mode and content (or target).
std::map<std::string, std::string> Snapshot(const std::string& root) {
    // Maps each path to its owner, mode and content, so comparing two maps finds a changed, added
    // or removed entry at once.
    std::map<std::string, std::string> all;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string p = it->path().string();
        struct stat st {};
        // Uses lstat, so a link is described by its own owner and its target's name, not by what
        // it leads to. The walk does not enter folders through links either, so nothing is listed
        // twice.
        if (::lstat(p.c_str(), &st) != 0) continue;
        std::string what = std::to_string(st.st_uid) + " " + std::to_string(st.st_mode) + " ";
        if (S_ISLNK(st.st_mode))
            what += std::filesystem::read_symlink(p, ec).string();
        else if (S_ISREG(st.st_mode))
            what += TempFolder::Read(p);
        all[p] = what;
    }
    return all;
}

// Two real users: the superuser lays out the user's home and what the other user
// planted, then the user saves twice. Nothing anywhere changes (no file written, no
// mode changed, nothing created), and one message says why.
TEST_F(ProfileStoreTest, WhatAnotherUserControlsIsNeverWrittenThrough) {
    if (const std::string why = UserProcess::WhyNot(); !why.empty()) GTEST_SKIP() << why;
    constexpr uid_t me = UserProcess::kUser, other = UserProcess::kOther;
    const std::string home = dir / "home", bashrc = home + "/.bashrc", cfg = home + "/cfg";
    const std::string shared = dir / "shared", tmp = dir / "tmp";
    const auto own = [](const std::string& p, uid_t uid) {
        // Uses lchown so that a planted link itself changes owner; chown would hand over the file
        // it points to.
        ASSERT_EQ(::lchown(p.c_str(), uid, uid), 0) << p;
    };
    const auto folder = [&](const std::string& p, mode_t mode, uid_t uid) {
        ASSERT_EQ(::mkdir(p.c_str(), 0700), 0) << p;
        ASSERT_EQ(::chmod(p.c_str(), mode), 0) << p;
        own(p, uid);
    };
    const auto link = [&](const std::string& target, const std::string& p, uid_t uid) {
        ASSERT_EQ(::symlink(target.c_str(), p.c_str()), 0) << p;
        own(p, uid);
    };
    const auto file = [&](const std::string& p, const std::string& text, uid_t uid) {
        TempFolder::Write(p, text);
        ASSERT_EQ(::chmod(p.c_str(), 0644), 0) << p;
        own(p, uid);
    };
    // The reasons hold words such as SHARED and CFG in place of paths known only at run time; the
    // loop puts the real ones in.
    struct Case {
        const char* name;
        std::function<std::string()> plant;  // lays out the case, returns the profile's path
        const char* reason;
    } cases[] = {
        {"the other user's open folder, a link in it to the user's file",
         [&] {
             folder(shared, 0777, other);
             // The target is the user's own file, which the user may write. A save that followed
             // the link would replace it, and the comparison of the snapshots would show that.
             link(bashrc, shared + "/app.ini", other);
             return shared + "/app.ini";
         },
         "the folder '" "SHARED" "' belongs to another user (uid 65533)"},
        {"the other user's private folder",
         [&] {
             folder(shared, 0755, other);
             return shared + "/app.ini";
         },
         "the folder '" "SHARED" "' belongs to another user"},
        {"the other user's link in the user's folder",
         [&] {
             link(bashrc, cfg + "/app.ini", other);
             return cfg + "/app.ini";
         },
         "the symbolic link '" "CFG" "/app.ini' belongs to another user (uid 65533)"},
        {"the user's link to the other user's file",
         [&] {
             file(home + "/theirs.ini", "[s]\nsecret=1\n", other);
             link(home + "/theirs.ini", cfg + "/app.ini", me);
             return cfg + "/app.ini";
         },
         "the file '" "HOME" "/theirs.ini' belongs to another user (uid 65533)"},
        {"the other user's file at the profile's name (a hard link, say)",
         [&] {
             file(cfg + "/app.ini", "[s]\nsecret=1\n", other);
             return cfg + "/app.ini";
         },
         "the file '" "CFG" "/app.ini' belongs to another user"},
        {"the user's link into the other user's folder, where a link of theirs leads on",
         [&] {
             folder(shared, 0755, other);
             link(bashrc, shared + "/profile.ini", other);
             link(shared + "/profile.ini", cfg + "/app.ini", me);
             return cfg + "/app.ini";
         },
         "the folder '" "SHARED" "' belongs to another user"},
        {"the user's link into a sticky shared folder, to a link the other user made there",
         [&] {
             // The shared folder belongs to root and is sticky, so the folder itself passes the
             // check, and the refusal must come from the link inside it.
             folder(tmp, 01777, 0);
             link(bashrc, tmp + "/profile.ini", other);
             link(tmp + "/profile.ini", cfg + "/app.ini", me);
             return cfg + "/app.ini";
         },
         "the symbolic link '" "TMP" "/profile.ini' belongs to another user"},
        {"the application's folder in a shared configuration folder, planted as a link to the home",
         [&] {
             folder(tmp, 01777, 0);
             link(home, tmp + "/Vendor", other);
             return ProfileStore::PathIn(tmp, "Vendor", "demo");
         },
         "the symbolic link '" "TMP" "/Vendor' belongs to another user"},
        {"the application's folder in a shared configuration folder, made by the other user",
         [&] {
             folder(tmp, 01777, 0);
             folder(tmp + "/Vendor", 0777, other);
             // Planted exactly where PathIn points for these names: the folder Vendor and in it
             // demo.ini.
             link(bashrc, tmp + "/Vendor/demo.ini", other);
             return ProfileStore::PathIn(tmp, "Vendor", "demo");
         },
         "the folder '" "TMP" "/Vendor' belongs to another user"},
    };
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder(home, 0700, me);
        folder(cfg, 0700, me);
        file(bashrc, "export PATH\n", me);
        // Runs after the home has been laid out, since most cases put links or files into it, and
        // before the snapshot, so that what is planted counts as the state to keep.
        const std::string path = c.plant();
        const auto before = Snapshot(dir.Path());
        const UserProcess::Outcome o = UserProcess::Run(me, [&] {
            ProfileStore store(path);
            // The second save is tried only when the first has failed, which is what should
            // happen; the status is 0 when both were refused.
            const bool saved = store.WriteInt("PelmoraTabCtrl", "State", 1) || store.WriteInt("PelmoraTabCtrl", "State", 2);
            return saved ? 1 : 0;
        });
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(Count(o.err, "the settings are not saved in '" + path + "'"), 1u) << o.err;
        std::string reason = c.reason;
        // Turns, for example, "the folder 'SHARED' belongs to another user" into the same text
        // with the real path. Each word is replaced once, where it first occurs.
        for (const auto& [name, value] : {std::pair<std::string, std::string>{"SHARED", shared}, {"CFG", cfg},
                                          {"HOME", home}, {"TMP", tmp}})
            if (const std::size_t at = reason.find(name); at != std::string::npos) reason.replace(at, name.size(), value);
        EXPECT_NE(o.err.find(reason), std::string::npos) << o.err;
        EXPECT_EQ(Snapshot(dir.Path()), before);
        // Clears the layout, because each case creates the home afresh and mkdir fails on a folder
        // that exists. Removing a link does not remove what it leads to.
        for (const std::string& p : {home, shared, tmp}) std::filesystem::remove_all(p);
    }

    // A folder the user's save makes in a shared place is the user's own and private.
    folder(tmp, 01777, 0);
    // The same kind of shared folder as in the refused cases, but with nothing planted, so the
    // save has to make the folder Mine itself.
    const std::string mine = ProfileStore::PathIn(tmp, "Mine", "demo");
    const UserProcess::Outcome o = UserProcess::Run(me, [&] { return ProfileStore(mine).WriteInt("s", "e", 1) ? 0 : 1; });
    EXPECT_EQ(o.status, 0) << o.err;
    struct stat st {};
    ASSERT_EQ(::stat((tmp + "/Mine").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, me);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

// The other user can open the user's 0755 profile folder and lock it, but cannot open
// the lock file the saves wait on: the user's save goes through at once.
TEST_F(ProfileStoreTest, AnotherUserCannotHoldTheSavesUp) {
    if (const std::string why = UserProcess::WhyNot(); !why.empty()) GTEST_SKIP() << why;
    constexpr uid_t me = UserProcess::kUser;
    const std::string cfg = dir / "cfg", path = cfg + "/app.ini", lockFile = cfg + "/.app.ini.lock";
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(cfg.c_str(), 0755), 0);
    ASSERT_EQ(::chown(cfg.c_str(), me, me), 0);
    const auto save = [&](int value) {
        return UserProcess::Run(me, [&] { return ProfileStore(path).WriteInt("s", "e", value) ? 0 : 1; });
    };
    // The first save creates the lock file, so that there is one for the other user to try to
    // open.
    ASSERT_EQ(save(1).status, 0);
    // One bit for each thing the other user could do that it should not.
    UserProcess other(UserProcess::kOther, [&] {
        int could = 0;
        const int folder = ::open(cfg.c_str(), O_RDONLY | O_DIRECTORY);
        // This bit works the other way round from the next two: it is set when the lock on the
        // folder could not be taken. Without that lock the save below would prove nothing. LOCK_NB
        // makes a failure show at once and not as a wait.
        if (folder < 0 || ::flock(folder, LOCK_EX | LOCK_NB) != 0) could |= 1;  // this much anyone may do
        for (const int flags : {O_RDONLY, O_WRONLY})
            if (::open(lockFile.c_str(), flags) >= 0) could |= 2;
        // Trying a new name shows that the other user cannot place a file next to the profile
        // either.
        if (::open((cfg + "/.app.ini.lock2").c_str(), O_RDWR | O_CREAT, 0600) >= 0) could |= 4;
        return could;
    });
    EXPECT_EQ(other.Status(), 0);
    const auto start = std::chrono::steady_clock::now();
    const UserProcess::Outcome o = save(2);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(ProfileStore::kLockWaitMilliseconds));
    EXPECT_EQ(TempFolder::Read(path), "[s]\ne=2\n");
    EXPECT_EQ(ModeOf(lockFile), 0600u);
}

TEST_F(ProfileStoreTest, LeftoversOfInterruptedSavesAreRemoved) {
    const std::string path = dir / "app.ini";
    TempFolder::Write(path, "[s]\ne=1\n");
    // What killed saves leave, and look-alikes that are not ours to remove.
    for (const char* name : {".app.ini.a1B2c3", ".app.ini.ZZZZZZ", ".app.ini.000000"})
        TempFolder::Write(dir / name, "[s]\ne=half");
    // A leftover is the profile's name with a dot before it, then a dot and exactly six letters or
    // digits. These miss by one thing each: too short, too long, a hyphen, another profile's name,
    // no leading dot.
    const std::vector<std::string> kept = {".app.ini.bak", ".app.ini.a1B2c3d", ".app.ini.a1-2c3",
                                           ".other.ini.a1B2c3", "app.ini.a1B2c3"};
    for (const std::string& name : kept) TempFolder::Write(dir / name, "x");
    // The name fits the pattern with its six letters, but it is a folder, and only files are
    // removed.
    ASSERT_EQ(::mkdir((dir / ".app.ini.folder").c_str(), 0700), 0);
    ProfileStore store(path);
    ASSERT_TRUE(store.WriteInt("s", "e", 2));
    std::vector<std::string> expected = kept;
    expected.push_back(".app.ini.folder");
    expected.push_back(".app.ini.lock");
    expected.push_back("app.ini");
    // The listing is compared in order, so the expected names have to be sorted in the same way.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(TempFolder::List(dir.Path()), expected);
    EXPECT_EQ(store.GetInt("s", "e"), 2);
}

// Each save reads the whole file and writes it back with one entry more. Without the lock, one
// process could read, the other save, and the first then replace the file with a text that lacks
// the other's entry.
TEST_F(ProfileStoreTest, ConcurrentSavesLoseNothing) {
    // The folder does not exist yet, so the two processes may also meet while creating it.
    const std::string path = dir / "shared/app.ini";
    constexpr int kEach = 40;
    auto writeAll = [&](const char* prefix) {
        ProfileStore store(path);
        bool ok = true;
        for (int i = 0; i < kEach; ++i)
            ok = store.WriteInt("s", prefix + std::to_string(i), i) && ok;
        return ok;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Ends the child at once with _exit. A normal return would run the rest of the test in the
    // child as well and destroy its copy of the temporary folder object while the parent is still
    // saving.
    if (child == 0) ::_exit(writeAll("child") ? 0 : 1);
    const bool parentOk = writeAll("parent");
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(parentOk);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ProfileStore store(path);
    // All 80 entries have to be there, 40 from each process, each with its own number.
    for (int i = 0; i < kEach; ++i) {
        EXPECT_EQ(store.GetInt("s", "parent" + std::to_string(i)), i);
        EXPECT_EQ(store.GetInt("s", "child" + std::to_string(i)), i);
    }
}

// There is nothing to remove, so both calls succeed; they must not create the folder, the file or
// a lock file on the way.
TEST_F(ProfileStoreTest, DeletingFromNoProfileCreatesNothing) {
    ProfileStore store(dir / "none/app.ini");
    EXPECT_TRUE(store.DeleteEntry("s", "e"));
    EXPECT_TRUE(store.DeleteSection("s"));
    EXPECT_TRUE(TempFolder::List(dir.Path()).empty());
}

TEST_F(ProfileStoreTest, DefaultPathFollowsTheEnvironment) {
    // A variable that is not set is nullopt, which differs from one set to an empty text. The last
    // case sets the override to an empty text and expects the usual path, as if it were not set.
    struct Case {
        const char* name;
        std::optional<std::string> profile, xdg, home;
        const char* key;
        const char* app;
        std::optional<std::string> expected;
    } cases[] = {
        {"xdg", std::nullopt, "/x/cfg", "/home/u", "Local AppWizard-Generated Applications", "Demo",
         "/x/cfg/Local AppWizard-Generated Applications/Demo.ini"},
        {"home", std::nullopt, std::nullopt, "/home/u", "Key", "Demo", "/home/u/.config/Key/Demo.ini"},
        {"relative xdg ignored", std::nullopt, "rel/cfg", "/home/u", "Key", "Demo",
         "/home/u/.config/Key/Demo.ini"},
        {"no key", std::nullopt, "/x", "/h", "", "Demo", "/x/Demo/Demo.ini"},
        {"slashes and dots", std::nullopt, "/x", "/h", "..", "a/b", "/x/_/a_b.ini"},
        {"override used as given", "~/$HOME/p.ini", "/x", "/h", "Key", "Demo", "~/$HOME/p.ini"},
        {"empty override ignored", "", "/x", "/h", "Key", "Demo", "/x/Key/Demo.ini"},
    };
    // The folder comes from XDG_CONFIG_HOME if that is absolute, otherwise from .config in the
    // home. Without a key the application's name serves as folder too; a key of ".." becomes "_"
    // and the slash in "a/b" an underscore, so names cannot lead out of the folder. An override is
    // taken literally: neither ~ nor $HOME is expanded.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnvVar profile(ProfileStore::kPathVariable, c.profile);
        ScopedEnvVar xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnvVar home("HOME", c.home);
        EXPECT_EQ(ProfileStore::DefaultPath(c.key, c.app), c.expected);
    }
}

}  // namespace
