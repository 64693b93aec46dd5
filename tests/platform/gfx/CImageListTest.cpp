/*
 * Builds small 32-bit bitmaps in memory, adds them to image lists and checks the cell count and
 * the drawn pixels. Strip gives each cell its own shade of red and one white pixel, so a drawn
 * pixel tells which cell it came from and whether the mask colour was applied. The tests go from
 * splitting a bitmap into cells, through the drawing styles, to copying lists and to lists made
 * without a mask.
 */
#include "GfxTestSurface.h"

#include "platform/gfx/Gdi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using gfxtest::TestSurface;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBack = RGB(0, 100, 0);

// A 32-bit strip: cell i is filled with colour (i * 30, 0, 0), with one white pixel at (1, 1).
std::vector<std::uint32_t> Strip(int cells, int cell, int height, int extraColumns = 0) {
    const int w = cells * cell + extraColumns;
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w * height));
    // Bitmap pixels hold red in bits 16 to 23, while a COLORREF holds it in the lowest byte. Cell
    // 2 is stored as 60 << 16 and read back as RGB(60, 0, 0).
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y * w + x)] = static_cast<std::uint32_t>((x / cell) * 30) << 16;
    // Needs cells at least 2 wide and 2 high. In a strip 12 wide with cells of 4, the white pixel
    // of cell 2 is at index 12 + 8 + 1 = 21.
    for (int i = 0; i < cells; ++i) px[static_cast<std::size_t>(1 * w + i * cell + 1)] = 0x00FFFFFF;
    return px;
}

TEST(CImageList, WideBitmapSplitsIntoCellsOfTheListWidth) {
    struct Case {
        int stripWidth, cell, expected;
    };
    // Only whole cells count: 50 / 24 gives 2 and drops 2 columns, and 23 / 24 gives none, so Add
    // returns -1.
    const Case cases[] = {{168, 24, 7}, {112, 16, 7}, {50, 24, 2}, {23, 24, 0}};
    for (const Case& c : cases) {
        const int h = 4;
        std::vector<std::uint32_t> px(static_cast<std::size_t>(c.stripWidth * h), 0x00112233);
        CBitmap bmp;
        ASSERT_TRUE(bmp.CreateBitmap(c.stripWidth, h, 1, 32, px.data()));
        CImageList list;
        // The initial size is 1 and the growth 0, yet seven cells must fit.
        ASSERT_TRUE(list.Create(c.cell, h, ILC_COLOR24 | ILC_MASK, 1, 0));
        const int first = list.Add(&bmp, kWhite);
        EXPECT_EQ(first, c.expected ? 0 : -1) << c.stripWidth;
        EXPECT_EQ(list.GetImageCount(), c.expected) << c.stripWidth;
    }
}

TEST(CImageList, MaskColourBecomesTransparentWhenDrawn) {
    const auto px = Strip(3, 4, 3);
    CBitmap bmp;
    bmp.CreateBitmap(12, 3, 1, 32, px.data());
    CImageList list;
    list.Create(4, 3, ILC_COLOR24 | ILC_MASK, 1, 0);
    ASSERT_EQ(list.Add(&bmp, kWhite), 0);
    IMAGEINFO info;
    ASSERT_TRUE(list.GetImageInfo(2, &info));
    // The rectangle is relative to the image's own cell; in the strip, cell 2 starts at x = 8.
    EXPECT_EQ(info.rcImage, (RECT{0, 0, 4, 3}));
    EXPECT_FALSE(list.GetImageInfo(3, &info));

    // One pixel larger than the cell on each side, so drawing outside it would show.
    TestSurface s(6, 5, kBack);
    ASSERT_TRUE(list.Draw(&s.dc, 2, CPoint(1, 1), ILD_NORMAL));
    EXPECT_EQ(s.At(1, 1), RGB(60, 0, 0));
    EXPECT_EQ(s.At(2, 2), kBack);  // the white pixel of the cell is masked out
    EXPECT_EQ(s.At(4, 3), RGB(60, 0, 0));
    EXPECT_EQ(s.At(5, 3), kBack);  // nothing outside the cell
    EXPECT_EQ(s.At(1, 4), kBack);

    // With a background colour, masked pixels show it.
    list.SetBkColor(RGB(0, 0, 200));
    list.Draw(&s.dc, 0, CPoint(1, 1), ILD_NORMAL);
    EXPECT_EQ(s.At(2, 2), RGB(0, 0, 200));
    // ILD_TRANSPARENT leaves masked pixels alone, so (2, 2) still holds the blue of the drawing
    // before.
    list.Draw(&s.dc, 1, CPoint(1, 1), ILD_TRANSPARENT);
    EXPECT_EQ(s.At(2, 2), RGB(0, 0, 200));
    EXPECT_EQ(s.At(1, 1), RGB(30, 0, 0));
    // The mask: black where the image is, white where it is masked.
    list.Draw(&s.dc, 1, CPoint(1, 1), ILD_MASK);
    EXPECT_EQ(s.At(1, 1), RGB(0, 0, 0));
    EXPECT_EQ(s.At(2, 2), kWhite);
    EXPECT_FALSE(list.Draw(&s.dc, 7, CPoint(0, 0), ILD_NORMAL));
}

TEST(CImageList, DuplicateIsIndependent) {
    const auto px = Strip(2, 4, 3);
    CBitmap bmp;
    bmp.CreateBitmap(8, 3, 1, 32, px.data());
    CImageList original;
    original.Create(4, 3, ILC_COLOR24 | ILC_MASK, 1, 0);
    original.Add(&bmp, kWhite);
    CImageList copy;
    ASSERT_TRUE(copy.Create(&original));
    EXPECT_EQ(copy.GetImageCount(), 2);
    EXPECT_EQ(copy.GetImageSize(), CSize(4, 3));
    // The source goes before the copy is drawn, so a copy that shared its images would fail below.
    original.DeleteImageList();
    EXPECT_EQ(original.GetImageCount(), 0);
    TestSurface s(4, 3, kBack);
    ASSERT_TRUE(copy.Draw(&s.dc, 1, CPoint(0, 0), ILD_NORMAL));
    EXPECT_EQ(s.At(0, 0), RGB(30, 0, 0));
    EXPECT_EQ(s.At(1, 1), kBack);

    HIMAGELIST dup = ImageList_Duplicate(copy.GetSafeHandle());
    EXPECT_EQ(ImageList_GetImageCount(dup), 2);
    EXPECT_TRUE(ImageList_Destroy(dup));
    // The handle is stale from here on, and each later call must report that by its own failure
    // value.
    EXPECT_FALSE(ImageList_Destroy(dup));
    EXPECT_EQ(ImageList_Duplicate(dup), nullptr);
    EXPECT_EQ(ImageList_AddMasked(dup, bmp.GetSafeHandle(), kWhite), -1);
}

TEST(CImageList, ListWithoutMaskKeepsEveryPixel) {
    const auto px = Strip(1, 4, 3);
    CBitmap bmp;
    bmp.CreateBitmap(4, 3, 1, 32, px.data());
    CImageList list;
    list.Create(4, 3, ILC_COLOR24, 1, 0);
    // The mask colour is passed as before, but without ILC_MASK it has no effect and the white
    // pixel stays.
    list.Add(&bmp, kWhite);
    TestSurface s(4, 3, kBack);
    list.Draw(&s.dc, 0, CPoint(0, 0), ILD_NORMAL);
    EXPECT_EQ(s.At(1, 1), kWhite);
    CImageList bad;
    EXPECT_FALSE(bad.Create(0, 16, ILC_COLOR24, 1, 0));
    EXPECT_EQ(bad.Add(&bmp, kWhite), -1);
}

}  // namespace
