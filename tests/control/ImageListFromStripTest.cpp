// Converting alpha image strips into masked 24-bit image lists: blending against the
// background, the white mask, the image count, and failures leaving no list.

#include "control/PelmoraTabCtrl.h"

#include "platform/gfx/CBitmap.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/CImageList.h"
#include "platform/image/Gdiplus.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Converts small strips built from raw pixel values and looks at the result as a user would, by
// drawing list images over a known colour. Each test opens a GdiplusSession first, makes its strip
// with StripOf, calls CreateImageListFromStrip and then checks the list, its pixels or the strip
// itself. The colour underneath differs from each unmasked result in the pixel table, so reading
// it back proves that the mask let it through.
constexpr COLORREF kUnder = RGB(10, 20, 30); // what shows through masked pixels

// Keeps GDI+ running for one test. Declare it before any bitmap: locals are destroyed in reverse
// order, so the bitmaps go before the shutdown, which they must not outlive.
class GdiplusSession {
public:
    GdiplusSession() {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token_, &input, nullptr);
    }
    ~GdiplusSession() { Gdiplus::GdiplusShutdown(token_); }

private:
    ULONG_PTR token_ = 0;
};

// `argb` holds width * height values of the form 0xAARRGGBB, row after row from the top. Four
// bytes a pixel need no row padding, hence the stride of width * 4.
std::unique_ptr<Gdiplus::Bitmap> StripOf(int width, int height, const std::vector<std::uint32_t>& argb) {
    return std::make_unique<Gdiplus::Bitmap>(width, height, width * 4, PixelFormat32bppARGB,
                                             reinterpret_cast<const BYTE*>(argb.data()));
}

// Image `index` drawn with its mask over kUnder; the colour at (x, y).
COLORREF ListPixel(CImageList& list, int index, int x, int y) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap target;
    const CSize size = list.GetImageSize();
    target.CreateCompatibleBitmap(&dc, size.cx, size.cy);
    CBitmap* old = dc.SelectObject(&target);
    // Must come before Draw, since masked pixels leave the target as it is.
    dc.FillSolidRect(0, 0, size.cx, size.cy, kUnder);
    list.Draw(&dc, index, POINT{0, 0}, ILD_TRANSPARENT);
    const COLORREF c = dc.GetPixel(x, y);
    // A bitmap still selected into a DC cannot be deleted, so the old one goes back before
    // `target` is destroyed.
    dc.SelectObject(old);
    return c;
}

struct PixelCase {
    const char* name;
    std::uint32_t argb;
    COLORREF background;
    COLORREF expected; // kUnder = masked out
};

// Blending is (colour * alpha + background * (255 - alpha)) / 255 for each channel. Red 200 at
// alpha 128 over white gives (25600 + 32385) / 255 = 227, and over black 100. The mask goes by the
// blended colour: whatever ends up white is masked, even an opaque white pixel. Without a
// background, alpha 0 masks the pixel and the half-transparent one keeps its colour unblended.
const PixelCase kPixels[] = {
    {"halfAlphaOverWhite", 0x80C86400, RGB(255, 255, 255), RGB(227, 177, 127)},
    {"halfAlphaOverBlackDarkens", 0x80C86400, RGB(0, 0, 0), RGB(100, 50, 0)},
    {"halfAlphaOverColourUsesItsChannels", 0x80000000, RGB(255, 0, 0), RGB(127, 0, 0)},
    {"halfAlphaWithoutBackgroundKeepsColour", 0x80C86400, CLR_NONE, RGB(200, 100, 0)},
    {"transparentRedMasked", 0x00FF0000, RGB(255, 255, 255), kUnder},
    {"transparentWithoutBackgroundMasked", 0x0012ABCD, CLR_NONE, kUnder},
    {"opaqueKeepsColour", 0xFF123456, RGB(255, 255, 255), RGB(0x12, 0x34, 0x56)},
    {"opaqueWhiteMasked", 0xFFFFFFFF, RGB(0, 0, 0), kUnder},
    {"blendedToWhiteMasked", 0x01FFFFFF, RGB(255, 255, 255), kUnder},
    {"almostOpaque", 0xFE000000, RGB(255, 255, 255), RGB(1, 1, 1)},
};

class StripPixels : public testing::TestWithParam<PixelCase> {};

TEST_P(StripPixels, ConvertAsTheListShowsThem) {
    GdiplusSession gdiplus;
    const PixelCase& c = GetParam();
    // One 2 x 1 image: the pixel under test and an opaque black reference.
    auto strip = StripOf(2, 1, {c.argb, 0xFF000000});
    CImageList list;
    ASSERT_TRUE(PelmoraTabCtrl::CreateImageListFromStrip(strip.get(), 2, c.background, &list));
    ASSERT_EQ(list.GetImageCount(), 1);
    EXPECT_EQ(ListPixel(list, 0, 0, 0), c.expected);
    // The black neighbour must survive in its own column, which rules out a list that is masked as
    // a whole or has its pixels swapped.
    EXPECT_EQ(ListPixel(list, 0, 1, 0), RGB(0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Table, StripPixels, testing::ValuesIn(kPixels),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImageListFromStrip, SplitsIntoWholeImagesOnly) {
    GdiplusSession gdiplus;
    // Pairs of strip width and expected image count. Images are 24 wide except for the 127-pixel
    // strip, which is cut at 16: seven images use 112 pixels and the remaining 15 are dropped. A
    // strip of 23 has no whole image, which counts as failure and not as an empty list.
    const std::pair<int, int> cases[] = {{168, 7}, {112 + 15, 7}, {24, 1}, {23, 0}};
    for (auto [width, images] : cases) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * 24, 0xFF336699);
        auto strip = StripOf(width, 24, pixels);
        CImageList list;
        const bool ok = PelmoraTabCtrl::CreateImageListFromStrip(strip.get(), width == 127 ? 16 : 24, CLR_NONE, &list);
        if (images == 0) {
            EXPECT_FALSE(ok) << width;
            EXPECT_EQ(list.GetSafeHandle(), nullptr) << width;
            continue;
        }
        ASSERT_TRUE(ok) << width;
        EXPECT_EQ(list.GetImageCount(), images) << width;
        EXPECT_EQ(list.GetImageSize().cx, width == 127 ? 16 : 24);
        EXPECT_EQ(list.GetImageSize().cy, 24);
    }
}

// Each image of the list is its own slice of the strip.
TEST(ImageListFromStrip, ImagesKeepTheirColumns) {
    GdiplusSession gdiplus;
    const int w = 4, count = 3;
    std::vector<std::uint32_t> pixels;
    // The red channel tells the slices apart: 0x40 for columns 0 to 3, 0x80 for 4 to 7 and 0xC0
    // for 8 to 11. ARGB keeps red at bit 16, while a COLORREF has it in the lowest byte.
    for (int x = 0; x < w * count; ++x) pixels.push_back(0xFF000000u | static_cast<std::uint32_t>((x / w + 1) * 0x40) << 16);
    auto strip = StripOf(w * count, 1, pixels);
    CImageList list;
    ASSERT_TRUE(PelmoraTabCtrl::CreateImageListFromStrip(strip.get(), w, CLR_NONE, &list));
    // The last column is read because a slice shifted by one to the right would show its
    // neighbour's colour there.
    for (int i = 0; i < count; ++i) EXPECT_EQ(ListPixel(list, i, w - 1, 0), RGB((i + 1) * 0x40, 0, 0)) << i;
}

TEST(ImageListFromStrip, LeavesTheStripUntouched) {
    GdiplusSession gdiplus;
    // Both pixels would change if the conversion worked in place, one by blending and the other by
    // turning into the white mask colour.
    auto strip = StripOf(2, 1, {0x80C86400, 0x00FF0000});
    CImageList list;
    ASSERT_TRUE(PelmoraTabCtrl::CreateImageListFromStrip(strip.get(), 2, RGB(255, 255, 255), &list));
    Gdiplus::Color c;
    ASSERT_EQ(strip->GetPixel(0, 0, &c), Gdiplus::Ok);
    EXPECT_EQ(c.GetValue(), 0x80C86400u);
    ASSERT_EQ(strip->GetPixel(1, 0, &c), Gdiplus::Ok);
    EXPECT_EQ(c.GetValue(), 0x00FF0000u);
}

TEST(ImageListFromStrip, FailuresLeaveNoList) {
    GdiplusSession gdiplus;
    const std::vector<BYTE> notPng = {'n', 'o', 't', ' ', 'p', 'n', 'g'};
    Gdiplus::Bitmap broken{std::span<const BYTE>(notPng)};
    // The constructor cannot report failure, so the bitmap exists as an object and its status
    // alone tells that it is unusable.
    ASSERT_NE(broken.GetLastStatus(), Gdiplus::Ok);
    auto good = StripOf(2, 1, {0xFF000000, 0xFF000000});

    struct Case {
        const char* name;
        Gdiplus::Bitmap* strip;
        int imageWidth;
    };
    const Case cases[] = {{"broken strip", &broken, 24}, {"null strip", nullptr, 24},
                          {"zero width", good.get(), 0}, {"negative width", good.get(), -3}};
    for (const Case& c : cases) {
        CImageList list;
        EXPECT_FALSE(PelmoraTabCtrl::CreateImageListFromStrip(c.strip, c.imageWidth, CLR_NONE, &list)) << c.name;
        EXPECT_EQ(list.GetSafeHandle(), nullptr) << c.name;
    }
    // Strip and width are valid here, so the missing target list is the one reason to fail.
    EXPECT_FALSE(PelmoraTabCtrl::CreateImageListFromStrip(good.get(), 2, CLR_NONE, nullptr));
}

} // namespace
