/*
 * Drives ProfileStore against real files in a temporary folder and checks both what it returns and
 * what it leaves on disk: text, modes, links and leftovers. The fixture gives each test its own
 * folder and resets the store's class-wide state, since reports already made and injected faults
 * would otherwise reach the next test. Failure cases pair a false return with a look at the old
 * file, because a refused save must leave the profile as it was. Conditions are set up through
 * system calls such as chmod, symlink, flock and fork; the cases that need files of another user
 * are skipped unless the tests run as the superuser.
 */
#include "platform/app/ProfileStore.h"

#include "support/ScopedEnvVar.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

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

// Masks the file type out of st_mode, so a regular file's 0100600 comes back as 0600. Zero also
// stands for a failed stat, and stat follows links, so a link reports the mode of its target.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Somebody else, for the cases only the superuser can set up (files of another user).
constexpr uid_t kOtherUser = 65534;

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Reports are cleared before each test because messages are given once per problem; a test that
// expects one must not find it already used up. Faults are cleared afterwards in case a test ended
// before its fault was consumed.
class ProfileStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ProfileStore::ClearReports(); }
    void TearDown() override {
        ProfileStore::ClearFaults();
        ProfileStore::ClearReports();
    }
    TempFolder dir;
};

TEST_F(ProfileStoreTest, ValuesRoundTrip) {
    ProfileStore store(dir / "cfg/app.ini");
    // One byte of each value from 0 to 255, so that NUL, line breaks and bytes above 127 pass
    // through the file.
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
    ASSERT_TRUE(store.WriteBinary("PelmoraTabCtrl", "State", all.data(), all.size()));
    ASSERT_TRUE(store.WriteBinary("PelmoraTabCtrl", "Empty", nullptr, 0));
    // Each text holds something a line-based file could lose: line breaks, backslashes that look
    // like escapes, blanks at the edges, a control character, bytes outside ASCII, or nothing at
    // all.
    const std::string texts[] = {"plain", "", "line\nbreak\r\n", "C:\\new\\x41 path",
                                 "tab\tand \x01 control", "  blanks kept  ", "ünïcødé"};
    for (std::size_t i = 0; i < std::size(texts); ++i)
        ASSERT_TRUE(store.WriteString("Texts", "t" + std::to_string(i), texts[i]));
    const int ints[] = {0, -1, INT_MAX, INT_MIN};
    // The same entry is overwritten four times and read back after each write, so a stale first
    // value would show at once.
    for (int v : ints) {
        ASSERT_TRUE(store.WriteInt("Numbers", "n", v));
        EXPECT_EQ(store.GetInt("Numbers", "n"), v);
    }

    EXPECT_EQ(store.GetBinary("PelmoraTabCtrl", "State"), all);
    EXPECT_EQ(store.GetBinary("pelmoratabctrl", "state"), all);  // names ignore case
    // An empty value that was stored is an empty vector, which differs from the nullopt given for
    // a missing entry.
    EXPECT_EQ(store.GetBinary("PelmoraTabCtrl", "Empty"), std::vector<std::uint8_t>{});
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(store.GetString("Texts", "t" + std::to_string(i)), texts[i]) << i;
    EXPECT_EQ(store.GetString("Texts", "missing"), std::nullopt);
    // A store with an empty path still answers reads, with no value.
    EXPECT_EQ(ProfileStore("").GetString("a", "b"), std::nullopt);
    // The binary value is readable hex in the file.
    EXPECT_NE(TempFolder::Read(store.Path()).find("State=000102"), std::string::npos);
}

TEST_F(ProfileStoreTest, WritingOneEntryKeepsEveryOtherLine) {
    const std::string path = dir / "app.ini";
    // The text mixes what a rewrite might tidy up: a comment, blanks around the equals sign, CRLF
    // endings, a line that is no entry, and a last line without a line break.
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
    // The unnamed vector lives until the end of the full expression, so the pointer from data()
    // stays valid throughout the call.
    ASSERT_TRUE(store.WriteBinary("PelmoraTabCtrl", "State", std::vector<std::uint8_t>{1, 2}.data(), 2));
    std::string expected = before;
    // Replaces just the 8 characters of "State=00", so the CRLF behind them has to survive in the
    // file as well.
    expected.replace(expected.find("State=00"), 8, "State=0102");
    EXPECT_EQ(TempFolder::Read(path), expected);
    EXPECT_EQ(store.GetInt("window", "left"), 10);
    EXPECT_EQ(store.GetString("Tail", "x"), "1");
}

TEST_F(ProfileStoreTest, AFailureAtAnyStepLeavesTheOldFileComplete) {
    const std::string path = dir / "app.ini";
    const std::string old = "[PelmoraTabCtrl]\nState=0A0B\nOther=1\n";
    // As hex this becomes 10000 characters, two for each byte.
    const std::vector<std::uint8_t> next(5000, 0x42);  // long enough for a partial write
    struct Case {
        Step step;
        int err;
        // True just for SyncFolder: by then the rename has taken effect, so the save reports
        // failure with the new text already under the profile's name.
        bool replaced;  // the new text is in place although the save reported failure
    } cases[] = {
        {Step::CreateFolder, EACCES, false}, {Step::CreateTemp, EMFILE, false},
        {Step::Write, ENOSPC, false},        {Step::Sync, EIO, false},
        {Step::Close, EIO, false},           {Step::Rename, EXDEV, false},
        {Step::SyncFolder, EIO, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        // Puts the old text back for each case, because the successful save at the end of the
        // previous round replaced it.
        TempFolder::Write(path, old);
        ProfileStore store(path);
        // The fault fires at its step even if that step has nothing to do; with CreateFolder the
        // folder already exists and the save still has to fail.
        ProfileStore::InjectFault(c.step, c.err);
        EXPECT_FALSE(store.WriteBinary("PelmoraTabCtrl", "State", next.data(), next.size()));
        if (c.replaced)
            EXPECT_EQ(store.GetBinary("PelmoraTabCtrl", "State"), next);
        else
            EXPECT_EQ(TempFolder::Read(path), old);
        // No temporary file is left behind.
        EXPECT_EQ(TempFolder::List(dir.Path()), std::vector<std::string>{"app.ini"});
        // The fault was used up: the next save goes through.
        EXPECT_TRUE(store.WriteBinary("PelmoraTabCtrl", "State", next.data(), next.size()));
        // The neighbouring entry has to come through both the failed save and the one after it.
        EXPECT_EQ(store.GetString("PelmoraTabCtrl", "Other"), "1");
    }
}

TEST_F(ProfileStoreTest, CorruptFilesReadAsNoValueAndAreNeverThrownAway) {
    const std::string path = dir / "app.ini";
    // The explicit length of 17 is needed because the literal contains NUL bytes; without it the
    // string would end after 8 characters. Change the number together with the literal.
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
    // Blanks around and between the digits are skipped, so " 0A0B " gives 10, 11. The SplitByte
    // case goes further: "0 A" is joined across the blank into the single byte 0x0A, which is 10.
    EXPECT_EQ(store.GetBinary("PelmoraTabCtrl", "Spaced"), (std::vector<std::uint8_t>{10, 11}));
    EXPECT_EQ(store.GetBinary("PelmoraTabCtrl", "ByHand"), (std::vector<std::uint8_t>{10, 11, 12}));
    EXPECT_EQ(store.GetBinary("PelmoraTabCtrl", "SplitByte"), (std::vector<std::uint8_t>{10}));
    // A number followed by other characters is no number; the leading 12 is not returned.
    EXPECT_EQ(store.GetInt("PelmoraTabCtrl", "Number"), std::nullopt);
    // Writing another entry keeps every unparsable line.
    ASSERT_TRUE(store.WriteInt("Fresh", "n", 5));
    const std::string after = TempFolder::Read(path);
    // The new section must come after the old text, whose bytes stay the same right up to the
    // unterminated header.
    EXPECT_EQ(after.substr(0, garbage.size()), garbage);
    EXPECT_EQ(store.GetInt("Fresh", "n"), 5);
}

TEST_F(ProfileStoreTest, UnreadableProfilesAreLeftAlone) {
    // A folder where the file should be, and a file too large to be a profile.
    const std::string folderPath = dir / "folder.ini";
    // Opening a folder for reading can succeed on Linux, so a store cannot count on the open call
    // alone to reject it.
    ASSERT_EQ(::mkdir(folderPath.c_str(), 0700), 0);
    ProfileStore asFolder(folderPath);
    EXPECT_EQ(asFolder.GetString("a", "b"), std::nullopt);
    EXPECT_FALSE(asFolder.WriteString("a", "b", "c"));

    const std::string big = dir / "big.ini";
    TempFolder::Write(big, "[a]\nb=c\n");
    // Extends the small file to 17 MB, one above the limit, without writing the data; the added
    // part reads as zeros. The valid entry at the front must still not be returned.
    ASSERT_EQ(::truncate(big.c_str(), 17 * 1024 * 1024), 0);
    ProfileStore tooBig(big);
    EXPECT_EQ(tooBig.GetString("a", "b"), std::nullopt);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(tooBig.WriteString("a", "b", "d"));
    // The second attempt fails like the first but must stay silent, which is why the message is
    // counted below and has to appear exactly once.
    EXPECT_FALSE(tooBig.WriteString("a", "b", "e"));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(said, "is larger than 16 MB"), 1u) << said;
    EXPECT_FALSE(tooBig.DeleteEntry("a", "b"));
    struct stat st {};
    ::stat(big.c_str(), &st);
    EXPECT_EQ(st.st_size, 17 * 1024 * 1024);
}

// Just under the limit, a file of nothing but blank lines (which once cost gigabytes):
// read, saved into and read again, every one of its lines kept.
TEST_F(ProfileStoreTest, AProfileJustUnderTheLimitIsReadAndSaved) {
    const std::string path = dir / "app.ini";
    // The 4096 bytes left free are ample for the addition: 17 for the section line, 6 for
    // "State=", 112 hex digits for 56 bytes and a line break make 136, so the saved file stays
    // under the limit and can be read again.
    const std::string blank(ProfileStore::kMaxFileBytes - 4096, '\n');
    TempFolder::Write(path, blank);
    ProfileStore store(path);
    EXPECT_EQ(store.GetBinary("PelmoraTabCtrl", "State"), std::nullopt);
    const std::vector<std::uint8_t> value(56, 0x42);
    ASSERT_TRUE(store.WriteBinary("PelmoraTabCtrl", "State", value.data(), value.size()));
    EXPECT_EQ(store.GetBinary("PelmoraTabCtrl", "State"), value);
    const std::string after = TempFolder::Read(path);
    EXPECT_EQ(after.substr(0, blank.size()), blank);
    EXPECT_EQ(after.substr(blank.size()),
              "[PelmoraTabCtrl]\nState=" + ProfileStore::EncodeHex(value.data(), value.size()) + "\n");
}

TEST_F(ProfileStoreTest, FoldersAndFileArePrivate) {
    // With an empty mask the system takes no permission bits away, so the private modes checked
    // below must come from the store itself. The mask belongs to the whole process and is put back
    // right after the save.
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
    // Writing a new value makes the store save again, and the result must be 0600 rather than the
    // 0644 of the file it replaces.
    ASSERT_TRUE(store.WriteInt("s", "e", 2));
    EXPECT_EQ(ModeOf(path), 0600u);
}

TEST_F(ProfileStoreTest, PermissionsThatForbidTheSaveMakeItFail) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    const std::string sub = dir / "locked";
    ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
    TempFolder::Write(sub + "/app.ini", "[s]\ne=1\n");
    // Mode 0500 lets the owner list and enter the folder but not create or rename files in it. The
    // save therefore fails while reading the old value still works.
    ASSERT_EQ(::chmod(sub.c_str(), 0500), 0);
    ProfileStore store(sub + "/app.ini");
    EXPECT_FALSE(store.WriteInt("s", "e", 2));
    EXPECT_EQ(store.GetInt("s", "e"), 1);

    // A file this user may not read is neither read nor replaced.
    const std::string closed = dir / "closed.ini";
    TempFolder::Write(closed, "[s]\ne=1\n");
    // Write-only, in a folder that does allow replacing files. A save that took the unreadable
    // profile for an empty one could succeed here and lose the old entry.
    ASSERT_EQ(::chmod(closed.c_str(), 0200), 0);
    ProfileStore unreadable(closed);
    EXPECT_EQ(unreadable.GetInt("s", "e"), std::nullopt);
    EXPECT_FALSE(unreadable.WriteInt("s", "x", 2));
    // The mode is restored first because the test itself could not read the file otherwise.
    ASSERT_EQ(::chmod(closed.c_str(), 0600), 0);
    EXPECT_EQ(TempFolder::Read(closed), "[s]\ne=1\n");
}

TEST_F(ProfileStoreTest, SymbolicLinksAreWrittenThrough) {
    const std::string target = dir / "real/app.ini";
    ASSERT_EQ(::mkdir((dir / "real").c_str(), 0700), 0);
    TempFolder::Write(target, "[s]\nkeep=yes\n");
    const std::string link = dir / "link.ini";
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    ProfileStore store(link);
    ASSERT_TRUE(store.WriteInt("s", "e", 7));
    struct stat st {};
    // lstat looks at the link itself; stat would follow it and report the target's type.
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));  // the link is still a link
    EXPECT_EQ(TempFolder::Read(target), "[s]\nkeep=yes\ne=7\n");
    // The folder of the real file must hold no temporary file after a save made through the link.
    EXPECT_EQ(TempFolder::List(dir / "real"), std::vector<std::string>{"app.ini"});

    // A link to nothing is not followed into creating files elsewhere.
    const std::string dangling = dir / "dangling.ini";
    ASSERT_EQ(::symlink((dir / "nowhere/app.ini").c_str(), dangling.c_str()), 0);
    EXPECT_FALSE(ProfileStore(dangling).WriteInt("s", "e", 1));
    // The listing also shows that the missing folder "nowhere" was not created on the way.
    EXPECT_EQ(TempFolder::List(dir.Path()),
              (std::vector<std::string>{"dangling.ini", "link.ini", "real"}));
}

// Folders and links other users control: the save writes nothing at all, through no
// link, and says why once however often it is tried.
TEST_F(ProfileStoreTest, FoldersAndLinksOthersControlAreNotWritten) {
    const bool root = ::geteuid() == 0;
    const std::string victim = dir / "victim/.bashrc";
    ASSERT_EQ(::mkdir((dir / "victim").c_str(), 0700), 0);
    struct Case {
        const char* name;
        bool needsRoot;
        mode_t folderMode;
        // Zero means no chown at all, so the row keeps the owner the test runs as.
        uid_t folderOwner;  // 0: this user
        bool linkToVictim;
        uid_t linkOwner;    // 0: this user
        uid_t victimOwner;  // 0: this user
        const char* reason;
    } cases[] = {
        {"folder writable by all", false, 0777, 0, false, 0, 0, "other users may write to the folder"},
        {"folder writable by the group", false, 0770, 0, false, 0, 0, "(mode 0770)"},
        {"attacker's folder with a link to the victim's file", true, 0777, kOtherUser, true, kOtherUser, 0,
         "belongs to another user (uid 65534)"},
        {"attacker's private folder", true, 0755, kOtherUser, false, 0, 0, "belongs to another user"},
        {"attacker's link in the user's folder", true, 0700, 0, true, kOtherUser, 0,
         "symbolic link made by another user"},
        {"user's link to another user's file", true, 0700, 0, true, 0, kOtherUser,
         "which belongs to another user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !root) continue;  // files of another user need the superuser to make
        // Each row uses the same path, so without this a later row's message could be held back as
        // already given.
        ProfileStore::ClearReports();
        const std::string folder = dir / "shared";
        TempFolder::Write(victim, "export PATH\n");
        ASSERT_EQ(::chmod(victim.c_str(), 0644), 0);
        if (c.victimOwner) {
            ASSERT_EQ(::chown(victim.c_str(), c.victimOwner, c.victimOwner), 0);
        }
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        const std::string path = folder + "/app.ini";
        if (c.linkToVictim) {
            ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
            if (c.linkOwner) {
                // lchown changes the owner of the link; chown would follow it and change the
                // victim file instead.
                ASSERT_EQ(::lchown(path.c_str(), c.linkOwner, c.linkOwner), 0);
            }
        }
        // Set by chmod because mkdir applies the process mask: with a mask of 022, a requested
        // 0777 would become 0755 and the row would test something else.
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        if (c.folderOwner) {
            ASSERT_EQ(::chown(folder.c_str(), c.folderOwner, c.folderOwner), 0);
        }

        ProfileStore store(path);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(store.WriteInt("PelmoraTabCtrl", "State", 1));
        // Tried twice so that the count below proves the report is not repeated.
        EXPECT_FALSE(store.WriteInt("PelmoraTabCtrl", "State", 2));
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(Count(said, "the settings are not saved in " + path), 1u) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_EQ(TempFolder::Read(victim), "export PATH\n");
        EXPECT_EQ(ModeOf(victim), 0644u);
        // What the set-up put there and nothing more: the link if the row made one, otherwise an
        // empty folder, so even a temporary file would be noticed.
        const std::vector<std::string> left =
            c.linkToVictim ? std::vector<std::string>{"app.ini"} : std::vector<std::string>{};
        EXPECT_EQ(TempFolder::List(folder), left);
        EXPECT_EQ(ModeOf(folder), c.folderMode);  // checked, never changed
        // Gives the victim back to this user, since rows with a zero victimOwner do not set the
        // owner themselves.
        ASSERT_EQ(::lchown(victim.c_str(), ::geteuid(), ::getegid()), 0);
        // The next row's mkdir needs the name to be free.
        std::filesystem::remove_all(folder);
    }
}

// The same as the attacker did it: the user's configuration folder in a shared,
// world-writable place, where another user already made the application's folder.
TEST_F(ProfileStoreTest, AnotherUsersApplicationFolderIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "making another user's folder needs the superuser";
    const std::string shared = dir / "tmp";
    ASSERT_EQ(::mkdir(shared.c_str(), 01777), 0);
    // Repeats the mode because mkdir may have lost bits to the process mask. The leading 1 is the
    // sticky bit, with which users cannot remove or rename each other's entries in a shared
    // folder.
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string appFolder = shared + "/Vendor";
    ASSERT_EQ(::mkdir(appFolder.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(appFolder.c_str(), 0777), 0);
    const std::string victim = dir / "bashrc";
    TempFolder::Write(victim, "alias ll='ls -l'\n");
    ASSERT_EQ(::chmod(victim.c_str(), 0644), 0);
    ASSERT_EQ(::symlink(victim.c_str(), (appFolder + "/demo.ini").c_str()), 0);
    ASSERT_EQ(::lchown((appFolder + "/demo.ini").c_str(), kOtherUser, kOtherUser), 0);
    ASSERT_EQ(::chown(appFolder.c_str(), kOtherUser, kOtherUser), 0);

    ProfileStore store(ProfileStore::PathIn(shared, "Vendor", "demo"));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(store.WriteBinary("PelmoraTabCtrl", "State", std::vector<std::uint8_t>{1}.data(), 1));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("belongs to another user"), std::string::npos);
    EXPECT_EQ(TempFolder::Read(victim), "alias ll='ls -l'\n");
    EXPECT_EQ(ModeOf(victim), 0644u);
    // A folder the save makes itself in the shared place is the user's own and private.
    ProfileStore own(ProfileStore::PathIn(shared, "Mine", "demo"));
    // The shared parent is writable by others too, yet this save must succeed: a sticky folder
    // above the application's own one is no reason to refuse.
    EXPECT_TRUE(own.WriteInt("s", "e", 1));
    EXPECT_EQ(ModeOf(shared + "/Mine"), 0700u);
}

TEST_F(ProfileStoreTest, ALockHeldElsewhereEndsTheWaitAndFailsTheSave) {
    const std::string path = dir / "app.ini";
    TempFolder::Write(path, "[s]\ne=1\n");
    // Any program that can open the folder can hold its lock.
    const int holder = ::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(holder, 0);
    // An flock lock belongs to the open file description, so the store's own open of the folder
    // conflicts with this one even inside the same process, and no second process is needed.
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    ProfileStore store(path);
    ::testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(store.WriteInt("s", "e", 2));
    const auto waited = std::chrono::steady_clock::now() - start;
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("kept the folder " + dir.Path() + " locked"), std::string::npos) << said;
    // The lower bound shows that the store waited its full time before giving up; the generous
    // upper bound allows for a slow machine.
    EXPECT_GE(waited, std::chrono::milliseconds(ProfileStore::kLockWaitMilliseconds));
    EXPECT_LT(waited, std::chrono::seconds(20));  // not forever
    EXPECT_EQ(TempFolder::Read(path), "[s]\ne=1\n");
    ::close(holder);  // let go: the next save goes through
    EXPECT_TRUE(store.WriteInt("s", "e", 3));
    EXPECT_EQ(store.GetInt("s", "e"), 3);
}

TEST_F(ProfileStoreTest, LeftoversOfInterruptedSavesAreRemoved) {
    const std::string path = dir / "app.ini";
    TempFolder::Write(path, "[s]\ne=1\n");
    // What killed saves leave, and look-alikes that are not ours to remove.
    for (const char* name : {".app.ini.a1B2c3", ".app.ini.ZZZZZZ", ".app.ini.000000"})
        TempFolder::Write(dir / name, "[s]\ne=half");
    // Leftovers are a dot, the profile's name, another dot and six letters or digits. These miss
    // that by one point each: a suffix of three or seven characters, a dash in it, another
    // profile's name, or no leading dot.
    const std::vector<std::string> kept = {".app.ini.bak", ".app.ini.a1B2c3d", ".app.ini.a1-2c3",
                                           ".other.ini.a1B2c3", "app.ini.a1B2c3"};
    for (const std::string& name : kept) TempFolder::Write(dir / name, "x");
    // The suffix "folder" has six letters and fits the pattern, so this entry survives because it
    // is a directory.
    ASSERT_EQ(::mkdir((dir / ".app.ini.folder").c_str(), 0700), 0);
    ProfileStore store(path);
    ASSERT_TRUE(store.WriteInt("s", "e", 2));
    std::vector<std::string> expected = kept;
    expected.push_back(".app.ini.folder");
    expected.push_back("app.ini");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(TempFolder::List(dir.Path()), expected);
    EXPECT_EQ(store.GetInt("s", "e"), 2);
}

TEST_F(ProfileStoreTest, ConcurrentSavesLoseNothing) {
    const std::string path = dir / "shared/app.ini";
    constexpr int kEach = 40;
    // Each process calls this after the fork and so builds its own store. The target folder does
    // not exist yet, which makes the two compete over creating it as well.
    auto writeAll = [&](const char* prefix) {
        ProfileStore store(path);
        bool ok = true;
        for (int i = 0; i < kEach; ++i)
            ok = store.WriteInt("s", prefix + std::to_string(i), i) && ok;
        return ok;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit ends the child without running destructors or exit handlers, so it neither removes the
    // temporary folder the parent still uses nor goes on with the remaining tests. The exit code
    // carries its result.
    if (child == 0) ::_exit(writeAll("child") ? 0 : 1);
    const bool parentOk = writeAll("parent");
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(parentOk);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ProfileStore store(path);
    // A save reads, changes and replaces the whole file, so two overlapping ones could drop an
    // entry. All 80 entries, 40 from each process, must be there.
    for (int i = 0; i < kEach; ++i) {
        EXPECT_EQ(store.GetInt("s", "parent" + std::to_string(i)), i);
        EXPECT_EQ(store.GetInt("s", "child" + std::to_string(i)), i);
    }
}

TEST_F(ProfileStoreTest, DeletingFromNoProfileCreatesNothing) {
    ProfileStore store(dir / "none/app.ini");
    // Deleting what does not exist counts as success, and it must not create the folder "none"
    // either.
    EXPECT_TRUE(store.DeleteEntry("s", "e"));
    EXPECT_TRUE(store.DeleteSection("s"));
    EXPECT_TRUE(TempFolder::List(dir.Path()).empty());
}

TEST_F(ProfileStoreTest, DefaultPathFollowsTheEnvironment) {
    struct Case {
        const char* name;
        // For the override, nullopt and an empty string are separate rows, and both fall through
        // to the next choice. The order is override, absolute XDG folder, then .config under HOME.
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The three variables are set anew for each row, so the environment the tests were started
        // in cannot decide the result.
        ScopedEnvVar profile(ProfileStore::kPathVariable, c.profile);
        ScopedEnvVar xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnvVar home("HOME", c.home);
        EXPECT_EQ(ProfileStore::DefaultPath(c.key, c.app), c.expected);
    }
}

}  // namespace
