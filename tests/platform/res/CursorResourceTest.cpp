/*
 * Checks reading and writing of cursor files and loading them from registered resources. BarCursor
 * is an image that the monochrome writer has to reduce to black, white and clear, while
 * ThirtyTwoBitCursor builds by hand a colour file that the writer does not produce. Both serve
 * first as valid input to the parser and then as starting files for mutation. In the other failure
 * tests a written file is cut short or has a single byte changed, so the refusal can be traced to
 * one cause.
 */
#include "platform/res/CursorResource.h"
#include "platform/res/ResourceStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

constexpr std::uint32_t kClear = 0x00000000u;
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// 32 x 32: a black bar with a white outline across rows 15..17, the rest clear.
CursorImage BarCursor() {
    CursorImage c;
    c.width = 32;
    c.height = 32;
    c.hotSpot = POINT{15, 15};
    c.argb.assign(32 * 32, kClear);
    // Columns 0, 1, 30 and 31 stay clear, so the round trip can probe both sides of the bar's
    // right end, at x = 29 and x = 30.
    for (int x = 2; x < 30; ++x) {
        c.argb[14 * 32 + x] = kWhite;
        c.argb[15 * 32 + x] = kBlack;
        c.argb[16 * 32 + x] = 0xFF202020u;  // dark: becomes black
        c.argb[17 * 32 + x] = 0xC0F0F0F0u;  // mostly opaque light: becomes white
        c.argb[18 * 32 + x] = 0x40FFFFFFu;  // mostly transparent: becomes clear
    }
    return c;
}

TEST(CursorResource, MonochromeFileRoundTrip) {
    const auto file = WriteMonochromeCursorFile(BarCursor());
    ASSERT_FALSE(file.empty());
    const auto img = ParseCursorFile(file);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 32);
    EXPECT_EQ(img->height, 32);
    EXPECT_EQ(img->hotSpot.x, 15);
    EXPECT_EQ(img->hotSpot.y, 15);
    // The probes at x = 5 check the reduction: dark grey in row 16 reads back black, light grey in
    // row 17 white, and the faint white of row 18 clear.
    struct Probe {
        int x, y;
        std::uint32_t argb;
    } probes[] = {{0, 0, kClear},   {2, 14, kWhite},  {29, 15, kBlack}, {30, 15, kClear},
                  {5, 16, kBlack},  {5, 17, kWhite},  {5, 18, kClear},  {31, 31, kClear}};
    for (const Probe& p : probes)
        EXPECT_EQ(img->argb[p.y * 32 + p.x], p.argb) << p.x << "," << p.y;
}

TEST(CursorResource, WriterRefusesWhatAFileCannotHold) {
    CursorImage c = BarCursor();
    // Columns run from 0 to 31, so 32 is the first hot spot outside the image.
    c.hotSpot = POINT{32, 0};
    EXPECT_TRUE(WriteMonochromeCursorFile(c).empty());
    c = BarCursor();
    // Leaves 1023 pixels for a 32 x 32 image.
    c.argb.pop_back();
    EXPECT_TRUE(WriteMonochromeCursorFile(c).empty());
    c.width = 300;
    EXPECT_TRUE(WriteMonochromeCursorFile(c).empty());
}

// A hand-made 2 x 2 cursor file with a 32-bit colour part.
std::vector<BYTE> ThirtyTwoBitCursor(bool withAlpha) {
    // Numbers are stored lowest byte first. The image starts at 22, after the 6-byte directory and
    // one 16-byte entry, and its header gives height 4 because the colour rows and mask rows are
    // counted together.
    const BYTE head[] = {0, 0, 2, 0, 1, 0,                      // directory: cursor, 1 image
                         2, 2, 0, 0, 1, 0, 0, 0,                // 2 x 2, hot spot (1, 0)
                         40 + 16 + 8, 0, 0, 0, 22, 0, 0, 0,     // size, offset
                         40, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0,  // header, width 2, height 2 x 2
                         1, 0, 32, 0};
    // With alpha 0 in all four pixels the parser falls back on the mask; 0x80 makes it use alpha
    // instead.
    const BYTE a = withAlpha ? 0x80 : 0;
    // Bottom row first: (0,1) blue, (1,1) green; top row: (0,0) red, (1,0) white.
    const BYTE colour[] = {255, 0, 0, a, 0, 255, 0, a, 0, 0, 255, a, 255, 255, 255, a};
    // Mask rows (bottom first), 4 bytes each: bottom row's second pixel transparent.
    const BYTE mask[] = {0x40, 0, 0, 0, 0x00, 0, 0, 0};
    // Sized once: the image at offset 22 is a 40-byte header (the rest of it zero), the
    // colours, the mask.
    std::vector<BYTE> f(22 + 40 + sizeof colour + sizeof mask, 0);
    std::copy(std::begin(head), std::end(head), f.begin());
    std::copy(std::begin(colour), std::end(colour), f.begin() + 22 + 40);
    std::copy(std::begin(mask), std::end(mask), f.begin() + 22 + 40 + sizeof colour);
    return f;
}

TEST(CursorResource, ThirtyTwoBitImagesUseAlphaOrTheMask) {
    auto masked = ParseCursorFile(ThirtyTwoBitCursor(false));
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->hotSpot.x, 1);
    // The masked green pixel would invert the screen: shown black.
    EXPECT_EQ(masked->argb, (std::vector<std::uint32_t>{0xFFFF0000u, kWhite, 0xFF0000FFu, kBlack}));
    auto alpha = ParseCursorFile(ThirtyTwoBitCursor(true));
    ASSERT_TRUE(alpha);
    // The mask bit on the green pixel has no effect here: it keeps its colour and alpha,
    // 0x8000FF00. The parsed pixels start with the top row, although the file starts with the
    // bottom one.
    EXPECT_EQ(alpha->argb,
              (std::vector<std::uint32_t>{0x80FF0000u, 0x80FFFFFFu, 0x800000FFu, 0x8000FF00u}));
}

TEST(CursorResource, BrokenFilesAreRefused) {
    const auto good = WriteMonochromeCursorFile(BarCursor());
    // Every proper prefix has to fail, even one that lacks only the last byte.
    for (std::size_t n = 0; n < good.size(); ++n) {
        const std::vector<BYTE> prefix(good.begin(), good.begin() + n);
        EXPECT_FALSE(ParseCursorFile(prefix)) << n;
    }
    // Offsets from 22 on lie in the image header: width at +4, height at +8, planes at +12, bit
    // depth at +14, compression at +16. Bytes 17 and 21 are the top bytes of the size and offset,
    // so 0x7F there makes them about two billion. Height 63 cannot be split evenly between colour
    // and mask.
    struct Patch {
        const char* name;
        std::size_t at;
        BYTE value;
    } patches[] = {
        {"icon not cursor", 2, 1},  {"no images", 4, 0},        {"offset past end", 21, 0x7F},
        {"size past end", 17, 0x7F}, {"hot spot outside", 10, 40}, {"4-bit colour", 22 + 14, 4},
        {"compressed", 22 + 16, 1},  {"odd height", 22 + 8, 63},  {"zero width", 22 + 4, 0},
        {"two planes", 22 + 12, 2},
    };
    for (const Patch& p : patches) {
        // A fresh copy for each patch keeps the changes from adding up.
        auto bad = good;
        bad[p.at] = p.value;
        EXPECT_FALSE(ParseCursorFile(bad)) << p.name;
    }
}

TEST(CursorResource, LoadsFromTheResourceStore) {
    const auto file = WriteMonochromeCursorFile(BarCursor());
    const BYTE junk[] = {1, 2, 3};
    // The entries only point at the bytes. file and junk are declared before reg, so they are
    // still there when it is destroyed. Entry 206 holds a good cursor under another type, so only
    // its type can make the load fail.
    const ResourceEntry table[] = {{204, kCursorResourceType, file.data(), file.size()},
                                   {205, kCursorResourceType, junk, sizeof junk},
                                   {206, "PNG", file.data(), file.size()}};
    ResourceRegistration reg(table);
    HINSTANCE module = AfxGetResourceHandle();
    auto cursor = LoadCursorResource(module, 204);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->hotSpot.y, 15);
    EXPECT_FALSE(LoadCursorResource(module, 205));  // not a cursor file
    EXPECT_FALSE(LoadCursorResource(module, 206));  // wrong type
    EXPECT_FALSE(LoadCursorResource(module, 207));
    // 204 is the number that loaded above, so the null module is what makes this fail.
    EXPECT_FALSE(LoadCursorResource(nullptr, 204));
}

}  // namespace

#include "support/ParserFuzzChecks.h"

namespace {

TEST(CursorResource, SurvivesMutationsOfValidFiles) {
    const std::vector<std::vector<BYTE>> seeds = {WriteMonochromeCursorFile(BarCursor()),
                                                  ThirtyTwoBitCursor(false), ThirtyTwoBitCursor(true)};
    std::uint32_t seed = 7;
    for (const auto& s : seeds) {
        // The unchanged file has to pass the check before its mutations are tried.
        ASSERT_TRUE(CheckCursorFile(s.data(), s.size()));
        for (const auto& m : Mutations(s, 1500, seed++)) ASSERT_TRUE(CheckCursorFile(m.data(), m.size()));
    }
}

}  // namespace
