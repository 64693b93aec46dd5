/*
 * Checks resource lookup through the Win32-style calls: FindResource gives a handle, LoadResource
 * and LockResource turn it into bytes, and SizeofResource gives the length. The program's tables
 * are added by ResourceRegistration and last as long as that object; a library's go through
 * RegisterModule and get a handle of their own. The tests share one ResourceStore instance, so
 * each must drop its program tables before the next one runs.
 */
#include "platform/res/ResourceStore.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The three arrays differ in length, so a size alone tells which one was found.
const BYTE kPng200[] = {1, 2, 3};
const BYTE kPng201[] = {4, 5};
const BYTE kDialog[] = {9};

TEST(ResourceStore, NoModuleWhileNothingIsRegistered) {
    // Needs a store with no program table left over from another test; otherwise the null checks
    // below would mean nothing.
    ASSERT_TRUE(ResourceStore::Instance().Empty());
    EXPECT_EQ(AfxGetResourceHandle(), nullptr);
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(200), "PNG"), nullptr);
    {
        const ResourceEntry table[] = {{200, "PNG", kPng200, sizeof kPng200}};
        // Declared after the table, so it is destroyed first and the entries outlive their
        // registration.
        ResourceRegistration reg(table);
        EXPECT_NE(AfxGetResourceHandle(), nullptr);
    }
    EXPECT_EQ(AfxGetResourceHandle(), nullptr);
}

TEST(ResourceStore, LooksUpByNumberAndTypeName) {
    // Number 200 appears under two types, so a lookup must match both parts of the key. The type
    // "#14" is a number written as text and must be found through MAKEINTRESOURCE(14).
    const ResourceEntry table[] = {{200, "PNG", kPng200, sizeof kPng200},
                                   {201, "PNG", kPng201, sizeof kPng201},
                                   {200, "DIALOG", kDialog, sizeof kDialog},
                                   {5, "#14", kDialog, sizeof kDialog}};
    ResourceRegistration reg(table);
    HMODULE module = AfxGetResourceHandle();
    ASSERT_NE(module, nullptr);

    struct Case {
        const char* what;
        LPCSTR name;
        LPCSTR type;
        // No value means that FindResource itself must return null; an empty vector would mean a
        // resource of zero bytes.
        std::optional<std::vector<BYTE>> bytes;
    } cases[] = {
        {"png 200", MAKEINTRESOURCE(200), "PNG", std::vector<BYTE>{1, 2, 3}},
        {"png 201", MAKEINTRESOURCE(201), "PNG", std::vector<BYTE>{4, 5}},
        {"type case", MAKEINTRESOURCE(201), "png", std::vector<BYTE>{4, 5}},
        {"same id other type", MAKEINTRESOURCE(200), "DIALOG", std::vector<BYTE>{9}},
        {"number as text", "#201", "PNG", std::vector<BYTE>{4, 5}},
        {"numeric type", MAKEINTRESOURCE(5), MAKEINTRESOURCE(14), std::vector<BYTE>{9}},
        {"missing id", MAKEINTRESOURCE(202), "PNG", std::nullopt},
        {"missing type", MAKEINTRESOURCE(200), "CURSOR", std::nullopt},
        {"name text", "LOGO", "PNG", std::nullopt},
        {"bad number text", "#20x", "PNG", std::nullopt},
        {"null type", MAKEINTRESOURCE(200), nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HRSRC r = FindResource(module, c.name, c.type);
        if (!c.bytes) {
            EXPECT_EQ(r, nullptr);
            continue;
        }
        ASSERT_NE(r, nullptr);
        HGLOBAL loaded = LoadResource(module, r);
        ASSERT_NE(loaded, nullptr);
        auto* p = static_cast<const BYTE*>(LockResource(loaded));
        ASSERT_NE(p, nullptr);
        const DWORD n = SizeofResource(module, r);
        // Compares length and content together, since n comes from SizeofResource.
        EXPECT_EQ(std::vector<BYTE>(p, p + n), *c.bytes);
    }
    // The program's own module may also be named by a null handle; others are unknown.
    EXPECT_NE(FindResource(nullptr, MAKEINTRESOURCE(200), "PNG"), nullptr);
    EXPECT_EQ(FindResource(reinterpret_cast<HMODULE>(0x10000), MAKEINTRESOURCE(200), "PNG"),
              nullptr);
}

TEST(ResourceStore, LaterTablesShadowAndStaleHandlesDie) {
    const ResourceEntry base[] = {{200, "PNG", kPng200, sizeof kPng200}};
    ResourceRegistration reg(base);
    HRSRC stale = nullptr;
    {
        const ResourceEntry over[] = {{200, "PNG", kPng201, sizeof kPng201}};
        ResourceRegistration shadow(over);
        // The size tells the tables apart: 2 bytes is the shadowing entry, 3 the base one.
        stale = FindResource(nullptr, MAKEINTRESOURCE(200), "PNG");
        EXPECT_EQ(SizeofResource(nullptr, stale), 2u);
    }
    // The shadowing table is gone: its handle no longer loads, the base one shows again.
    EXPECT_EQ(LoadResource(nullptr, stale), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, stale), 0u);
    // The dead handle is passed straight to LockResource, skipping LoadResource, so locking has to
    // refuse it by itself.
    EXPECT_EQ(LockResource(reinterpret_cast<HGLOBAL>(stale)), nullptr);
    HRSRC now = FindResource(nullptr, MAKEINTRESOURCE(200), "PNG");
    EXPECT_EQ(SizeofResource(nullptr, now), 3u);
    // Memory block handles are not resources.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 3);
    EXPECT_EQ(LockResource(block), nullptr);
    GlobalFree(block);
    EXPECT_EQ(LockResource(nullptr), nullptr);
    EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
}

// A library's own resources answer only to its module handle, and the program's only to its
// own: neither a lookup nor a handle crosses over.
TEST(ResourceStore, LibraryModulesStayApartFromTheProgram) {
    // Static because nothing in this test undoes RegisterModule: the module stays registered after
    // the test returns, and its entries must still exist then.
    static const ResourceEntry library[] = {{200, "PNG", kPng201, sizeof kPng201},
                                            {7, "DIALOG", kDialog, sizeof kDialog}};
    const HINSTANCE module = ResourceStore::Instance().RegisterModule(library);
    ASSERT_NE(module, nullptr);
    // Empty() counts program tables only, so this lasting library module does not upset the test
    // that requires an empty store.
    EXPECT_TRUE(ResourceStore::Instance().Empty()) << "a library's module is not the program's";
    EXPECT_EQ(AfxGetResourceHandle(), nullptr);
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(7), "DIALOG"), nullptr);

    const ResourceEntry program[] = {{200, "PNG", kPng200, sizeof kPng200}};
    ResourceRegistration reg(program);
    ASSERT_NE(AfxGetResourceHandle(), module);
    // Both modules hold a PNG numbered 200; the sizes below, 2 for the library and 3 for the
    // program, show that each lookup stayed in its own table.
    HRSRC own = FindResource(module, MAKEINTRESOURCE(200), "png");
    HRSRC programs = FindResource(nullptr, MAKEINTRESOURCE(200), "PNG");
    ASSERT_NE(own, nullptr);
    ASSERT_NE(programs, nullptr);
    EXPECT_EQ(SizeofResource(module, own), 2u);
    EXPECT_EQ(SizeofResource(nullptr, programs), 3u);
    EXPECT_NE(FindResource(module, "#7", "DIALOG"), nullptr);
    EXPECT_EQ(FindResource(module, MAKEINTRESOURCE(201), "PNG"), nullptr);

    // A handle is good only with the module it came from.
    EXPECT_EQ(LoadResource(nullptr, own), nullptr);
    EXPECT_EQ(SizeofResource(AfxGetResourceHandle(), own), 0u);
    EXPECT_EQ(LoadResource(module, programs), nullptr);
    HGLOBAL loaded = LoadResource(module, own);
    ASSERT_NE(loaded, nullptr);
    // 4 is the first byte of kPng201, the library's data; the program's would start with 1.
    EXPECT_EQ(static_cast<const BYTE*>(LockResource(loaded))[0], 4);

    // This module has its own PNG 200, yet a handle from the first library must not load through
    // it: matching number and type are not enough.
    static const ResourceEntry second[] = {{200, "PNG", kPng200, sizeof kPng200}};
    const HINSTANCE other = ResourceStore::Instance().RegisterModule(second);
    EXPECT_NE(other, module) << "every registration is a module of its own";
    EXPECT_EQ(LoadResource(other, own), nullptr);
}

TEST(ResourceStore, IntResourceMacros) {
    EXPECT_TRUE(IS_INTRESOURCE(MAKEINTRESOURCE(204)));
    // 0xFFFF is the largest number that fits in 16 bits. One bit higher is cut off, so 0x10001
    // becomes 1.
    EXPECT_TRUE(IS_INTRESOURCE(MAKEINTRESOURCE(0xFFFF)));
    EXPECT_FALSE(IS_INTRESOURCE("PNG"));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(MAKEINTRESOURCE(0x10001)), 1u);  // 16 bits only
}

}  // namespace
