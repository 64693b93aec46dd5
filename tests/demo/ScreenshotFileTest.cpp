// The file for a screenshot nobody named: which folder it is made in, and that the
// picture reaches it only through its descriptor, whatever its name leads to meanwhile.

#include "demo/ScreenshotFile.h"

#include "platform/gfx/CairoPtr.h"
#include "support/ScopedEnvVar.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

bool IsPng(const std::string& text) { return text.rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

gfx::SurfacePtr Picture() {
    gfx::SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 40, 30));
    gfx::ContextPtr cr(cairo_create(s.get()));
    cairo_set_source_rgb(cr.get(), 0.2, 0.4, 0.8);
    cairo_paint(cr.get());
    return s;
}

TEST(ScreenshotFileTest, AFolderOthersMayChangeIsPassedOverForTheNext) {
    TempFolder runtime, temp;
    struct Case {
        const char* name;
        mode_t runtimeMode;
        bool used;  // the runtime folder; else the temporary folder
    } cases[] = {
        {"private", 0700, true},
        {"readable by all", 0755, true},
        {"writable by all", 0777, false},
        {"writable by the group", 0770, false},
        {"writable by all, sticky", 01777, true},
        {"writable by the group, sticky", 01770, true},
    };
    ScopedEnvVar tmpdir("TMPDIR", temp.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::chmod(runtime.Path().c_str(), c.runtimeMode), 0);
        ScopedEnvVar xdg("XDG_RUNTIME_DIR", runtime.Path());
        std::string error;
        std::vector<std::string> passedOver;
        const std::optional<ScreenshotFile> file = ScreenshotFile::Create(&error, &passedOver);
        ASSERT_TRUE(file) << error;
        EXPECT_EQ(fs::path(file->Path()).parent_path(), fs::path(c.used ? runtime.Path() : temp.Path()));
        if (c.used) {
            EXPECT_TRUE(passedOver.empty()) << passedOver.front();
        } else {
            ASSERT_EQ(passedOver.size(), 1u);
            char mode[16];
            std::snprintf(mode, sizeof mode, "(mode %04o)", static_cast<unsigned>(c.runtimeMode));
            EXPECT_EQ(passedOver[0], "not making the screenshot in '" + runtime.Path() +
                                         "': other users may write to it and it is not sticky " + mode);
        }
        struct stat st {};
        ASSERT_EQ(::lstat(file->Path().c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        file->Remove();
        EXPECT_FALSE(fs::exists(file->Path()));
    }
    // Nowhere to go: the last candidate refused too, the reason for each.
    ASSERT_EQ(::chmod(runtime.Path().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(temp.Path().c_str(), 0777), 0);
    ScopedEnvVar xdg("XDG_RUNTIME_DIR", runtime.Path());
    std::vector<std::string> passedOver;
    std::string error;
    const std::optional<ScreenshotFile> file = ScreenshotFile::Create(&error, &passedOver);
    ASSERT_TRUE(file) << error;  // /tmp, sticky, is the last resort
    EXPECT_EQ(fs::path(file->Path()).parent_path(), fs::path("/tmp"));
    EXPECT_EQ(passedOver.size(), 2u);
    file->Remove();
}

TEST(ScreenshotFileTest, AFolderOfAnotherUserIsPassedOver) {
    if (::geteuid() != 0) GTEST_SKIP() << "making a folder of another user needs the superuser";
    TempFolder runtime, temp;
    ASSERT_EQ(::chmod(runtime.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chown(runtime.Path().c_str(), 65534, 65534), 0);
    ScopedEnvVar xdg("XDG_RUNTIME_DIR", runtime.Path());
    ScopedEnvVar tmpdir("TMPDIR", temp.Path());
    std::vector<std::string> passedOver;
    std::string error;
    const std::optional<ScreenshotFile> file = ScreenshotFile::Create(&error, &passedOver);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(fs::path(file->Path()).parent_path(), fs::path(temp.Path()));
    ASSERT_EQ(passedOver.size(), 1u);
    EXPECT_NE(passedOver[0].find("belongs to another user (uid 65534)"), std::string::npos) << passedOver[0];
}

// Whoever swaps the name for a link to someone's file between the file's making and
// the picture's writing gets nothing written through the link: the picture goes into
// the file that was made, and the write says the name no longer leads there.
TEST(ScreenshotFileTest, ThePictureGoesThroughTheDescriptorNeverTheName) {
    TempFolder runtime;
    ScopedEnvVar xdg("XDG_RUNTIME_DIR", runtime.Path());
    const std::string victim = runtime / "victim.txt";
    TempFolder::Write(victim, "keep");
    std::string error;
    std::optional<ScreenshotFile> file = ScreenshotFile::Create(&error, nullptr);
    ASSERT_TRUE(file) << error;
    const gfx::SurfacePtr picture = Picture();

    ASSERT_TRUE(file->Write(picture.get()));
    const std::string first = TempFolder::Read(file->Path());
    EXPECT_TRUE(IsPng(first));
    ASSERT_TRUE(file->Write(picture.get()));  // written again from the start, not appended
    EXPECT_EQ(TempFolder::Read(file->Path()), first);

    const std::string moved = runtime / "moved.png";
    ASSERT_EQ(::rename(file->Path().c_str(), moved.c_str()), 0);
    ASSERT_EQ(::symlink(victim.c_str(), file->Path().c_str()), 0);
    ::truncate(moved.c_str(), 0);
    EXPECT_FALSE(file->IsStillOurs());
    EXPECT_FALSE(file->Write(picture.get()));
    EXPECT_EQ(TempFolder::Read(victim), "keep");
    EXPECT_EQ(TempFolder::Read(moved), first);
    // Nor does taking the file away take away what is at its name now.
    file->Remove();
    struct stat st {};
    EXPECT_EQ(::lstat(file->Path().c_str(), &st), 0);
    EXPECT_EQ(TempFolder::Read(victim), "keep");
}

} // namespace
