// The order of the calls that make a save durable, seen at the system-call boundary:
// this test program puts its own fsync and renameat in front of the C library's, and
// they record what they were called on while a recording is on.

#include "platform/app/ProfileStore.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct Call {
    std::string what;  // "sync file", "sync folder", "rename"
    ino_t inode = 0;   // of what was synced; the renamed file's for a rename
    off_t size = 0;    // of a synced file
    friend bool operator==(const Call&, const Call&) = default;
};

std::vector<Call>* g_recording = nullptr;

template <class F>
F Next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

ino_t InodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

extern "C" int fsync(int fd) {
    static const auto real = Next<int (*)(int)>("fsync");
    if (g_recording) {
        struct stat st {};
        ::fstat(fd, &st);
        g_recording->push_back({S_ISDIR(st.st_mode) ? "sync folder" : "sync file", st.st_ino,
                                S_ISDIR(st.st_mode) ? 0 : st.st_size});
    }
    return real(fd);
}

extern "C" int renameat(int fromDir, const char* from, int toDir, const char* to) {
    static const auto real = Next<int (*)(int, const char*, int, const char*)>("renameat");
    struct stat st {};
    const bool known = ::fstatat(fromDir, from, &st, AT_SYMLINK_NOFOLLOW) == 0;
    const int result = real(fromDir, from, toDir, to);
    if (g_recording && result == 0) g_recording->push_back({"rename", known ? st.st_ino : 0, 0});
    return result;
}

namespace {

TEST(ProfileStoreSyncTest, FileSyncedBeforeTheRenameAndEveryFolderAfterIt) {
    TempFolder dir;
    const std::string path = dir / "Vendor/app/demo.ini";
    ProfileStore store(path);
    const std::string text = "[s]\ne=1\n";
    std::vector<Call> calls;
    g_recording = &calls;
    const bool saved = store.WriteInt("s", "e", 1);
    g_recording = nullptr;
    ASSERT_TRUE(saved);
    const ino_t file = InodeOf(path);
    // Each folder the save made is synced into its parent, the file's data before it
    // takes the profile's name, and the folder holding the name after.
    const std::vector<Call> first = {
        {"sync folder", InodeOf(dir.Path()), 0},
        {"sync folder", InodeOf(dir / "Vendor"), 0},
        {"sync file", file, static_cast<off_t>(text.size())},
        {"rename", file, 0},
        {"sync folder", InodeOf(dir / "Vendor/app"), 0},
    };
    EXPECT_EQ(calls, first);

    calls.clear();
    g_recording = &calls;
    ASSERT_TRUE(store.WriteInt("s", "e", 2));
    g_recording = nullptr;
    const ino_t second = InodeOf(path);
    const std::vector<Call> again = {
        {"sync file", second, static_cast<off_t>(text.size())},
        {"rename", second, 0},
        {"sync folder", InodeOf(dir / "Vendor/app"), 0},
    };
    EXPECT_EQ(calls, again);
}

}  // namespace
