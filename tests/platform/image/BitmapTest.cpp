/*
 * Exercises bitmaps from creation through pixel access to copying, with PNG data fed in through
 * memory streams. Ramp makes pixels whose value tells their index, and StreamOver wraps encoded
 * bytes in a stream that owns its memory. The library must be running before a bitmap is made, so
 * the bitmap tests hold a ScopedGdiplus declared ahead of their bitmaps, which are then destroyed
 * first. Pixel access follows a strict lock, edit, unlock order, and the tests check both the
 * results and the status left by refused calls.
 */
#include "platform/image/Gdiplus.h"
#include "platform/res/HGlobalStream.h"

#include "GdiplusTestEnv.h"
#include "support/PngEncoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace Gdiplus;

namespace {

// Pixel i is opaque and carries i in both green and blue, so a wrong row or column shows in the
// value: pixel 14 is 0xFF000E0E.
std::vector<std::uint32_t> Ramp(int w, int h) {
    std::vector<std::uint32_t> p(static_cast<std::size_t>(w) * h);
    for (int i = 0; i < w * h; ++i) p[i] = 0xFF000000u | std::uint32_t(i) << 8 | std::uint32_t(i);
    return p;
}

// A stream over a block holding `bytes`; the block is freed with the stream.
IStream* StreamOver(const std::vector<std::uint8_t>& bytes) {
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    // An empty vector may have a null data pointer, which memcpy must not be given. The block is
    // locked in both branches to pair with the GlobalUnlock below.
    if (!bytes.empty()) std::memcpy(GlobalLock(mem), bytes.data(), bytes.size());
    else GlobalLock(mem);
    GlobalUnlock(mem);
    IStream* s = nullptr;
    // TRUE hands the block over to the stream. The caller receives one reference and has to
    // release it.
    CreateStreamOnHGlobal(mem, TRUE, &s);
    return s;
}

TEST(GdiplusStartup, TokensAreDistinctAndImagesNeedTheLibraryRunning) {
    GdiplusStartupInput input;
    ULONG_PTR a = 0, b = 0;
    ASSERT_EQ(GdiplusStartup(&a, &input, nullptr), Ok);
    ASSERT_EQ(GdiplusStartup(&b, &input, nullptr), Ok);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    // Each successful start needs its own shutdown: the library keeps running until the last token
    // is given back.
    GdiplusShutdown(a);
    EXPECT_TRUE(IsGdiplusRunning());
    GdiplusShutdown(b);
    EXPECT_FALSE(IsGdiplusRunning());

    Bitmap stopped(4, 4);
    EXPECT_EQ(stopped.GetLastStatus(), GdiplusNotInitialized);
    EXPECT_EQ(stopped.GetWidth(), 0u);

    // Starts at 7 so that the failed call is seen to write 0 into the token.
    ULONG_PTR t = 7;
    EXPECT_EQ(GdiplusStartup(&t, nullptr, nullptr), InvalidParameter);
    EXPECT_EQ(t, 0u);
    input.GdiplusVersion = 3;
    EXPECT_EQ(GdiplusStartup(&t, &input, nullptr), UnsupportedGdiplusVersion);
}

TEST(Bitmap, DecodesFromAStreamAndKeepsItAlive) {
    ScopedGdiplus gdiplus;
    const auto pixels = Ramp(5, 3);
    IStream* stream = StreamOver(EncodeRgbaPng(5, 3, pixels));
    ASSERT_NE(stream, nullptr);
    std::unique_ptr<Bitmap> bmp(Bitmap::FromStream(stream));
    // The bitmap holds its own reference: this Release leaves the stream alive.
    EXPECT_EQ(stream->Release(), 1u);
    ASSERT_EQ(bmp->GetLastStatus(), Ok);
    EXPECT_EQ(bmp->GetWidth(), 5u);
    EXPECT_EQ(bmp->GetHeight(), 3u);
    EXPECT_EQ(bmp->GetPixelFormat(), PixelFormat32bppARGB);
    Color c;
    ASSERT_EQ(bmp->GetPixel(4, 2, &c), Ok);
    // Pixel (4, 2) of a 5-wide image is index 2 * 5 + 4 = 14.
    EXPECT_EQ(c.GetValue(), pixels[14]);
    EXPECT_EQ(bmp->GetPixel(5, 0, &c), InvalidParameter);
    // Counted while the bitmap still holds the stream, so the drop of one is exactly the block
    // made in StreamOver.
    const std::size_t before = GlobalLiveBlockCount();
    bmp.reset();
    EXPECT_EQ(GlobalLiveBlockCount(), before - 1);  // last reference gone: block freed
}

TEST(Bitmap, UndecodableDataGivesAFailedStatus) {
    ScopedGdiplus gdiplus;
    const std::vector<std::uint8_t> notPng = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    auto png = EncodeRgbaPng(2, 2, Ramp(2, 2));
    // Half the file still begins with the PNG signature, so it is recognised as PNG and fails
    // later, with GenericError rather than UnknownImageFormat.
    png.resize(png.size() / 2);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        Status expected;
    } cases[] = {{"not-png", notPng, UnknownImageFormat},
                 {"truncated", png, GenericError},
                 {"empty", {}, UnknownImageFormat}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IStream* stream = StreamOver(c.bytes);
        ASSERT_NE(stream, nullptr);
        Bitmap bmp(stream);
        stream->Release();
        EXPECT_EQ(bmp.GetLastStatus(), c.expected);
        EXPECT_EQ(bmp.GetLastStatus(), Ok);  // reading the status resets it
        // After the status has been read back to Ok, the zero width still marks the bitmap as
        // having no pixels, and locking or cloning it keeps failing.
        EXPECT_EQ(bmp.GetWidth(), 0u);
        BitmapData data;
        EXPECT_EQ(bmp.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data),
                  InvalidParameter);
        EXPECT_EQ(bmp.Clone(0, 0, 1, 1, PixelFormat32bppARGB), nullptr);
    }
    // The cast gives the null a stream type, so that overload resolution picks the stream
    // constructor.
    Bitmap nullStream(static_cast<IStream*>(nullptr));
    EXPECT_EQ(nullStream.GetLastStatus(), InvalidParameter);
}

TEST(Bitmap, LockBitsReadsAndWritesStraightOrPremultiplied) {
    ScopedGdiplus gdiplus;
    Bitmap bmp(3, 2);
    ASSERT_EQ(bmp.GetLastStatus(), Ok);
    ASSERT_EQ(bmp.SetPixel(1, 1, Color(128, 200, 100, 0)), Ok);

    BitmapData data;
    // Covers columns 1 and 2 of row 1, so px[0] below is pixel (1, 1) and px[1] is pixel (2, 1).
    Rect r(1, 1, 2, 1);
    ASSERT_EQ(bmp.LockBits(&r, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, &data),
              Ok);
    EXPECT_EQ(data.Width, 2u);
    EXPECT_EQ(data.Height, 1u);
    // The stride is that of the locked area, 2 pixels * 4 bytes, not the 12 bytes of a full bitmap
    // row.
    EXPECT_EQ(data.Stride, 8);
    auto* px = static_cast<std::uint32_t*>(data.Scan0);
    EXPECT_EQ(px[0], 0x80C86400u);
    EXPECT_EQ(px[1], 0u);
    // A second lock while the first is held is refused.
    BitmapData other;
    EXPECT_EQ(bmp.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &other), WrongState);
    px[1] = 0xFF010203u;
    ASSERT_EQ(bmp.UnlockBits(&data), Ok);
    // The first unlock ended the lock, so a second one has nothing to release and is refused.
    EXPECT_EQ(bmp.UnlockBits(&data), WrongState);
    Color c;
    bmp.GetPixel(2, 1, &c);
    EXPECT_EQ(c.GetValue(), 0xFF010203u);

    // Premultiplied view, and a read-only lock whose changes are dropped.
    ASSERT_EQ(bmp.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppPARGB, &data), Ok);
    px = static_cast<std::uint32_t*>(data.Scan0);
    // Index 4 is pixel (1, 1) in the 3-wide view. Its colours are scaled by alpha 128/255: 200
    // becomes 100 (0x64) and 100 becomes 50 (0x32).
    EXPECT_EQ(px[4], 0x80643200u);
    px[0] = 0xFFFFFFFFu;
    ASSERT_EQ(bmp.UnlockBits(&data), Ok);
    bmp.GetPixel(0, 0, &c);
    EXPECT_EQ(c.GetValue(), 0u);

    // Writing premultiplied pixels stores them straight.
    ASSERT_EQ(bmp.LockBits(nullptr, ImageLockModeWrite, PixelFormat32bppPARGB, &data), Ok);
    // Unlocking divides by alpha: 0x40 is 64, and 64 * 255 / 128 rounds to 128 (0x80), while 32
    // gives 64 (0x40). Hence 0x80804000 below.
    static_cast<std::uint32_t*>(data.Scan0)[0] = 0x80402000u;
    ASSERT_EQ(bmp.UnlockBits(&data), Ok);
    bmp.GetPixel(0, 0, &c);
    EXPECT_EQ(c.GetValue(), 0x80804000u);
}

TEST(Bitmap, LockBitsRefusesBadRequests) {
    ScopedGdiplus gdiplus;
    Bitmap bmp(4, 4);
    BitmapData data;
    // Each case breaks one rule on a 4 x 4 bitmap. For "outside-right", 2 + 3 = 5 passes the right
    // edge. For "overflowing-size", 1 + 0x7FFFFFFF does not fit in an int, so a bounds check that
    // simply adds the two could not be relied on.
    struct Case {
        const char* name;
        Rect rect;
        UINT flags;
        PixelFormat format;
    } cases[] = {
        {"outside-right", Rect(2, 0, 3, 1), ImageLockModeRead, PixelFormat32bppARGB},
        {"negative-origin", Rect(-1, 0, 2, 2), ImageLockModeRead, PixelFormat32bppARGB},
        {"empty", Rect(0, 0, 0, 2), ImageLockModeRead, PixelFormat32bppARGB},
        {"overflowing-size", Rect(1, 1, 0x7FFFFFFF, 1), ImageLockModeRead, PixelFormat32bppARGB},
        {"no-mode", Rect(0, 0, 1, 1), 0, PixelFormat32bppARGB},
        {"unknown-mode-bit", Rect(0, 0, 1, 1), ImageLockModeRead | 0x100, PixelFormat32bppARGB},
        {"24-bit", Rect(0, 0, 1, 1), ImageLockModeRead, PixelFormat24bppRGB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bmp.LockBits(&c.rect, c.flags, c.format, &data), InvalidParameter);
    }
    EXPECT_EQ(bmp.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, nullptr),
              InvalidParameter);
    // A caller's own buffer must be large enough.
    std::uint32_t buffer[4] = {};
    // With ImageLockModeUserInputBuf, Scan0 and Stride are inputs. A full row of the 4-wide bitmap
    // needs 16 bytes, so a stride of 8 is too small.
    data.Scan0 = buffer;
    data.Stride = 8;
    EXPECT_EQ(bmp.LockBits(nullptr, ImageLockModeRead | ImageLockModeUserInputBuf,
                           PixelFormat32bppARGB, &data),
              InvalidParameter);
    // Two rows of 8 bytes fill the 16-byte buffer exactly. The refused call must have left Scan0
    // and Stride alone, as they are used again here.
    Rect two(0, 0, 2, 2);
    bmp.SetPixel(1, 1, Color(1, 2, 3));
    ASSERT_EQ(bmp.LockBits(&two, ImageLockModeRead | ImageLockModeUserInputBuf,
                           PixelFormat32bppARGB, &data),
              Ok);
    // Entry 3 is row 1, column 1 of the 2-wide area. The three-value Color is opaque, hence the
    // 0xFF on top.
    EXPECT_EQ(buffer[3], 0xFF010203u);
    EXPECT_EQ(bmp.UnlockBits(&data), Ok);
}

TEST(Bitmap, CloneCopiesAnAreaAndFailsOutside) {
    ScopedGdiplus gdiplus;
    const auto pixels = Ramp(6, 4);
    // The stride of 24 is 6 pixels * 4 bytes, with no padding between rows.
    Bitmap src(6, 4, 24, PixelFormat32bppARGB, reinterpret_cast<const BYTE*>(pixels.data()));
    ASSERT_EQ(src.GetLastStatus(), Ok);
    std::unique_ptr<Bitmap> part(src.Clone(Rect(2, 1, 3, 2), PixelFormat32bppARGB));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetWidth(), 3u);
    EXPECT_EQ(part->GetHeight(), 2u);
    Color c;
    part->GetPixel(2, 1, &c);
    // The area starts at (2, 1), so its pixel (2, 1) is source pixel (4, 2).
    EXPECT_EQ(c.GetValue(), pixels[2 * 6 + 4]);
    // The copy is independent of its source.
    part->SetPixel(0, 0, Color(0u));
    src.GetPixel(2, 1, &c);
    EXPECT_EQ(c.GetValue(), pixels[1 * 6 + 2]);

    // One column too wide, empty, starting left of the image, and a width that overflows when
    // added to x = 5.
    const Rect bad[] = {Rect(0, 0, 7, 4), Rect(0, 0, 0, 1), Rect(-1, 0, 2, 2),
                        Rect(5, 3, 0x7FFFFFFF, 1)};
    for (const Rect& r : bad) {
        EXPECT_EQ(src.Clone(r, PixelFormat32bppARGB), nullptr);
        EXPECT_EQ(src.GetLastStatus(), InvalidParameter);
    }
    EXPECT_EQ(src.Clone(Rect(0, 0, 1, 1), PixelFormat24bppRGB), nullptr);
    // The request that follows is valid, so its failure comes from the injected fault alone.
    InjectFault(Fault::Clone);
    EXPECT_EQ(src.Clone(Rect(0, 0, 1, 1), PixelFormat32bppARGB), nullptr);
    EXPECT_EQ(src.GetLastStatus(), OutOfMemory);
    InjectFault(Fault::LockBits);
    BitmapData data;
    EXPECT_EQ(src.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data), OutOfMemory);
    // The same call now succeeds: the fault was used up by one call, and the failed attempt left
    // no lock behind, which would have given WrongState.
    EXPECT_EQ(src.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data), Ok);
    EXPECT_EQ(src.UnlockBits(&data), Ok);
}

}  // namespace
