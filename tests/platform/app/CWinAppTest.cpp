/*
 * Exercises the application object: how it works out the path of its profile, how values written
 * to that profile are read back, and how AfxWinMain drives the start and exit hooks. Constructing
 * a CWinApp registers it as the current application unless an earlier one is still alive, so the
 * tests share process-wide state and depend on object lifetimes. Temporary folders and scoped
 * environment variables keep the profiles away from the user's own configuration.
 */
#include "platform/app/CWinApp.h"

#include "support/ScopedEnvVar.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(CWinApp, NamesTheProfileAfterKeyAndApplication) {
    TempFolder dir;
    // Unsets the path override for this test, since it would win over the XDG folder that the
    // first path check relies on.
    ScopedEnvVar profile(ProfileStore::kPathVariable, std::nullopt);
    ScopedEnvVar xdg("XDG_CONFIG_HOME", dir.Path());
    CWinApp unnamed;
    EXPECT_STREQ(unnamed.m_pszAppName, "platform_tests");  // the executable's name
    EXPECT_EQ(AfxGetApp(), &unnamed);
    CWinApp app("Demo");
    EXPECT_EQ(AfxGetApp(), &unnamed);  // the first one stays the application
    EXPECT_STREQ(app.m_pszAppName, "Demo");
    app.SetRegistryKey("Local AppWizard-Generated Applications");
    EXPECT_STREQ(app.m_pszRegistryKey, "Local AppWizard-Generated Applications");
    EXPECT_EQ(app.GetProfilePath(), dir / "Local AppWizard-Generated Applications/Demo.ini");
    {
        // The API wins over the environment's override.
        ScopedEnvVar over(ProfileStore::kPathVariable, "/from/env.ini");
        // The app was constructed before the variable was set, so the environment is consulted
        // when the path is asked for.
        EXPECT_EQ(app.GetProfilePath(), "/from/env.ini");
        // A folder replaces only the base: the registry key and application name are still
        // appended. A path, set next, replaces the whole and wins although the folder is still
        // set.
        app.SetProfileFolder(dir / "home");
        EXPECT_EQ(app.GetProfilePath(), dir / "home/Local AppWizard-Generated Applications/Demo.ini");
        app.SetProfilePath(dir / "elsewhere.ini");
        EXPECT_EQ(app.GetProfilePath(), dir / "elsewhere.ini");
    }
    app.SetProfilePath("");
    app.SetProfileFolder("");
    // With both settings given up and the inner variable out of scope, the path is built from the
    // XDG folder again.
    EXPECT_EQ(app.GetProfilePath(), dir / "Local AppWizard-Generated Applications/Demo.ini");
}

TEST(CWinApp, ProfileValues) {
    TempFolder dir;
    CWinApp app("Demo");
    app.SetProfilePath(dir / "p.ini");

    // Starts from a non-null pointer and a non-zero count, so the checks prove that a failed read
    // resets both outputs.
    BYTE* data = reinterpret_cast<BYTE*>(1);
    UINT bytes = 99;
    EXPECT_FALSE(app.GetProfileBinary("PelmoraTabCtrl", "State", &data, &bytes));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(bytes, 0u);

    // The zero and 0xFF bytes show that the data is neither cut at a zero nor changed on its way
    // through the text file.
    const BYTE state[] = {3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    ASSERT_TRUE(app.WriteProfileBinary("PelmoraTabCtrl", "State", state, sizeof state));
    ASSERT_TRUE(app.GetProfileBinary("PelmoraTabCtrl", "State", &data, &bytes));
    std::unique_ptr<BYTE[]> owned(data);  // the caller owns the new[] array
    ASSERT_EQ(bytes, sizeof state);
    EXPECT_EQ(std::vector<BYTE>(data, data + bytes), std::vector<BYTE>(state, state + 8));

    EXPECT_EQ(app.GetProfileInt("Options", "Style", 2), 2u);
    ASSERT_TRUE(app.WriteProfileInt("Options", "Style", 4));
    EXPECT_EQ(app.GetProfileInt("Options", "Style", 2), 4u);
    ASSERT_TRUE(app.WriteProfileString("Options", "Name", "x=y"));
    EXPECT_EQ(app.GetProfileString("Options", "Name"), "x=y");
    EXPECT_EQ(app.GetProfileString("Options", "Missing", "dflt"), "dflt");

    // Null value deletes the entry, null entry the section.
    ASSERT_TRUE(app.WriteProfileString("Options", "Name", nullptr));
    EXPECT_EQ(app.GetProfileString("Options", "Name", "gone"), "gone");
    // Deleting Name leaves its neighbour Style at 4. Once the section is gone, the same call
    // returns its default, 0.
    EXPECT_EQ(app.GetProfileInt("Options", "Style", 0), 4u);
    ASSERT_TRUE(app.WriteProfileString("Options", nullptr, nullptr));
    EXPECT_EQ(app.GetProfileInt("Options", "Style", 0), 0u);
    // Another section survives the deletion of Options. This read hands out a second array, freed
    // by hand below, while the smart pointer still owns the first.
    EXPECT_TRUE(app.GetProfileBinary("PelmoraTabCtrl", "State", &data, &bytes));
    delete[] data;

    EXPECT_FALSE(app.WriteProfileBinary(nullptr, "State", state, 1));
    EXPECT_FALSE(app.GetProfileBinary("PelmoraTabCtrl", "State", nullptr, &bytes));
    EXPECT_FALSE(app.WriteProfileBinary("Bad]Name", "State", state, 1));
}

// Records the calls in decimal digits: InitInstance adds 1, ExitInstance 10 and Run 100, so one
// number tells which hooks ran and how often.
struct CountingApp : CWinApp {
    explicit CountingApp(BOOL init) : CWinApp("Counting"), init(init) {}
    BOOL InitInstance() override {
        ++calls;
        // Copied during the call, which proves that the arguments are in place before InitInstance
        // runs.
        seenArgc = m_argc;
        return init;
    }
    int ExitInstance() override {
        calls += 10;
        return 3;
    }
    int Run() override {
        calls += 100;
        return CWinApp::Run();
    }
    BOOL init;
    int calls = 0;
    int seenArgc = 0;
};

TEST(CWinApp, WinMainRunsInitThenExit) {
    char arg0[] = "demo";
    char* argv[] = {arg0, nullptr};
    {
        CountingApp app(FALSE);
        EXPECT_EQ(AfxWinMain(1, argv), 3);
        EXPECT_EQ(app.calls, 11);  // InitInstance, no Run, ExitInstance
        EXPECT_EQ(app.seenArgc, 1);
    }
    {
        CountingApp app(TRUE);
        EXPECT_EQ(AfxWinMain(1, argv), 3);
        // 1 + 100 + 10: a successful InitInstance lets Run go ahead, and the result is still the 3
        // from ExitInstance.
        EXPECT_EQ(app.calls, 111);
    }
    // Both apps were destroyed at the end of their blocks, so none is registered and AfxWinMain
    // returns 1.
    EXPECT_EQ(AfxGetApp(), nullptr);
    EXPECT_EQ(AfxWinMain(1, argv), 1);
}

}  // namespace
