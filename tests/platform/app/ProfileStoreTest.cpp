#include "platform/app/ProfileStore.h"

#include "support/ScopedEnvVar.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Step = ProfileStore::SaveStep;

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class ProfileStoreTest : public ::testing::Test {
protected:
    void TearDown() override { ProfileStore::ClearFaults(); }
    TempFolder dir;
};

TEST_F(ProfileStoreTest, ValuesRoundTrip) {
    ProfileStore store(dir / "cfg/app.ini");
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
    ASSERT_TRUE(store.WriteBinary("PelmoraTabCtrl", "State", all.data(), all.size()));
    ASSERT_TRUE(store.WriteBinary("PelmoraTabCtrl", "Empty", nullptr, 0));
    const std::string texts[] = {"plain", "", "line\nbreak\r\n", "C:\\new\\x41 path",
                                 "tab\tand \x01 control", "  blanks kept  ", "ünïcødé"};
    for (std::size_t i = 0; i < std::size(texts); ++i)
        ASSERT_TRUE(store.WriteString("Texts", "t" + std::to_string(i), texts[i]));
    const int ints[] = {0, -1, INT_MAX, INT_MIN};
    for (int v : ints) {
        ASSERT_TRUE(store.WriteInt("Numbers", "n", v));
        EXPECT_EQ(store.GetInt("Numbers", "n"), v);
    }

    EXPECT_EQ(store.GetBinary("PelmoraTabCtrl", "State"), all);
    EXPECT_EQ(store.GetBinary("pelmoratabctrl", "state"), all);  // names ignore case
    EXPECT_EQ(store.GetBinary("PelmoraTabCtrl", "Empty"), std::vector<std::uint8_t>{});
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(store.GetString("Texts", "t" + std::to_string(i)), texts[i]) << i;
    EXPECT_EQ(store.GetString("Texts", "missing"), std::nullopt);
    EXPECT_EQ(ProfileStore("").GetString("a", "b"), std::nullopt);
    // The binary value is readable hex in the file.
    EXPECT_NE(TempFolder::Read(store.Path()).find("State=000102"), std::string::npos);
}

TEST_F(ProfileStoreTest, WritingOneEntryKeepsEveryOtherLine) {
    const std::string path = dir / "app.ini";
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
    expected.replace(expected.find("State=00"), 8, "State=0102");
    EXPECT_EQ(TempFolder::Read(path), expected);
    EXPECT_EQ(store.GetInt("window", "left"), 10);
    EXPECT_EQ(store.GetString("Tail", "x"), "1");
}

TEST_F(ProfileStoreTest, AFailureAtAnyStepLeavesTheOldFileComplete) {
    const std::string path = dir / "app.ini";
    const std::string old = "[PelmoraTabCtrl]\nState=0A0B\nOther=1\n";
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
        TempFolder::Write(path, old);
        ProfileStore store(path);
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
        EXPECT_EQ(store.GetString("PelmoraTabCtrl", "Other"), "1");
    }
}

TEST_F(ProfileStoreTest, CorruptFilesReadAsNoValueAndAreNeverThrownAway) {
    const std::string path = dir / "app.ini";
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
    EXPECT_EQ(store.GetBinary("PelmoraTabCtrl", "Spaced"), (std::vector<std::uint8_t>{10, 11}));
    EXPECT_EQ(store.GetBinary("PelmoraTabCtrl", "ByHand"), (std::vector<std::uint8_t>{10, 11, 12}));
    EXPECT_EQ(store.GetBinary("PelmoraTabCtrl", "SplitByte"), (std::vector<std::uint8_t>{10}));
    EXPECT_EQ(store.GetInt("PelmoraTabCtrl", "Number"), std::nullopt);
    // Writing another entry keeps every unparsable line.
    ASSERT_TRUE(store.WriteInt("Fresh", "n", 5));
    const std::string after = TempFolder::Read(path);
    EXPECT_EQ(after.substr(0, garbage.size()), garbage);
    EXPECT_EQ(store.GetInt("Fresh", "n"), 5);
}

TEST_F(ProfileStoreTest, UnreadableProfilesAreLeftAlone) {
    // A folder where the file should be, and a file too large to be a profile.
    const std::string folderPath = dir / "folder.ini";
    ASSERT_EQ(::mkdir(folderPath.c_str(), 0700), 0);
    ProfileStore asFolder(folderPath);
    EXPECT_EQ(asFolder.GetString("a", "b"), std::nullopt);
    EXPECT_FALSE(asFolder.WriteString("a", "b", "c"));

    const std::string big = dir / "big.ini";
    TempFolder::Write(big, "[a]\nb=c\n");
    ASSERT_EQ(::truncate(big.c_str(), 17 * 1024 * 1024), 0);
    ProfileStore tooBig(big);
    EXPECT_EQ(tooBig.GetString("a", "b"), std::nullopt);
    EXPECT_FALSE(tooBig.WriteString("a", "b", "d"));
    EXPECT_FALSE(tooBig.DeleteEntry("a", "b"));
    struct stat st {};
    ::stat(big.c_str(), &st);
    EXPECT_EQ(st.st_size, 17 * 1024 * 1024);
}

TEST_F(ProfileStoreTest, FoldersAndFileArePrivate) {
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
    ASSERT_TRUE(store.WriteInt("s", "e", 2));
    EXPECT_EQ(ModeOf(path), 0600u);
}

TEST_F(ProfileStoreTest, PermissionsThatForbidTheSaveMakeItFail) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    const std::string sub = dir / "locked";
    ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
    TempFolder::Write(sub + "/app.ini", "[s]\ne=1\n");
    ASSERT_EQ(::chmod(sub.c_str(), 0500), 0);
    ProfileStore store(sub + "/app.ini");
    EXPECT_FALSE(store.WriteInt("s", "e", 2));
    EXPECT_EQ(store.GetInt("s", "e"), 1);

    // A file this user may not read is neither read nor replaced.
    const std::string closed = dir / "closed.ini";
    TempFolder::Write(closed, "[s]\ne=1\n");
    ASSERT_EQ(::chmod(closed.c_str(), 0200), 0);
    ProfileStore unreadable(closed);
    EXPECT_EQ(unreadable.GetInt("s", "e"), std::nullopt);
    EXPECT_FALSE(unreadable.WriteInt("s", "x", 2));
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
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));  // the link is still a link
    EXPECT_EQ(TempFolder::Read(target), "[s]\nkeep=yes\ne=7\n");
    EXPECT_EQ(TempFolder::List(dir / "real"), std::vector<std::string>{"app.ini"});

    // A link to nothing is not followed into creating files elsewhere.
    const std::string dangling = dir / "dangling.ini";
    ASSERT_EQ(::symlink((dir / "nowhere/app.ini").c_str(), dangling.c_str()), 0);
    EXPECT_FALSE(ProfileStore(dangling).WriteInt("s", "e", 1));
    EXPECT_EQ(TempFolder::List(dir.Path()),
              (std::vector<std::string>{"dangling.ini", "link.ini", "real"}));
}

TEST_F(ProfileStoreTest, ConcurrentSavesLoseNothing) {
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
    if (child == 0) ::_exit(writeAll("child") ? 0 : 1);
    const bool parentOk = writeAll("parent");
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(parentOk);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ProfileStore store(path);
    for (int i = 0; i < kEach; ++i) {
        EXPECT_EQ(store.GetInt("s", "parent" + std::to_string(i)), i);
        EXPECT_EQ(store.GetInt("s", "child" + std::to_string(i)), i);
    }
}

TEST_F(ProfileStoreTest, DeletingFromNoProfileCreatesNothing) {
    ProfileStore store(dir / "none/app.ini");
    EXPECT_TRUE(store.DeleteEntry("s", "e"));
    EXPECT_TRUE(store.DeleteSection("s"));
    EXPECT_TRUE(TempFolder::List(dir.Path()).empty());
}

TEST_F(ProfileStoreTest, DefaultPathFollowsTheEnvironment) {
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnvVar profile(ProfileStore::kPathVariable, c.profile);
        ScopedEnvVar xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnvVar home("HOME", c.home);
        EXPECT_EQ(ProfileStore::DefaultPath(c.key, c.app), c.expected);
    }
}

}  // namespace
