/*
 * Checks the life of GDI handles: creation, selection, ownership by wrapper objects, deletion, and
 * use after deletion. Calls on stale, made-up or null handles must return their failure value
 * instead of reaching another object. The wrapper tests cover both directions: a wrapper deletes
 * the handle it owns, and deleting the handle empties the wrapper.
 */
#include "GfxTestSurface.h"

#include "platform/gfx/Gdi.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kInk = RGB(9, 8, 7);

TEST(GdiHandle, DeletedAndMadeUpHandlesFailQuietly) {
    HBRUSH brush = ::CreateSolidBrush(kInk);
    ASSERT_NE(brush, nullptr);
    EXPECT_GT(::GetObject(brush, 0, nullptr), 0);  // looked up once, so recently seen
    EXPECT_TRUE(::DeleteObject(brush));
    EXPECT_FALSE(::DeleteObject(brush));
    // The next object may take the deleted one's room; the old handle still finds nothing.
    HBRUSH next = ::CreateSolidBrush(kInk);
    // Looking up the new object first makes it the recently seen one before the old handle is
    // tried.
    EXPECT_GT(::GetObject(next, 0, nullptr), 0);
    EXPECT_EQ(::GetObject(brush, 0, nullptr), 0);
    ::DeleteObject(next);
    gfxtest::TestSurface s(2, 2);
    const HGDIOBJ fake = reinterpret_cast<HGDIOBJ>(0xDEAD0);
    // Three kinds of bad handle: one that was valid, one that never was, and null. The casts give
    // the list a single element type.
    for (HGDIOBJ h : {static_cast<HGDIOBJ>(brush), fake, static_cast<HGDIOBJ>(nullptr)}) {
        EXPECT_EQ(::SelectObject(s.dc.GetSafeHdc(), h), nullptr);
        EXPECT_EQ(::GetObject(h, 0, nullptr), 0);
        EXPECT_EQ(CGdiObject::FromHandle(h), nullptr);
    }
    const HDC fakeDc = reinterpret_cast<HDC>(0xBEEF0);
    EXPECT_EQ(::SetTextColor(fakeDc, 0), CLR_INVALID);
    EXPECT_FALSE(::BitBlt(fakeDc, 0, 0, 1, 1, s.dc.GetSafeHdc(), 0, 0, SRCCOPY));
    EXPECT_FALSE(::SetBrushOrgEx(fakeDc, 0, 0, nullptr));
    EXPECT_EQ(::SelectClipRgn(fakeDc, nullptr), RGN_ERROR);
    EXPECT_FALSE(::SetRectRgn(fake, 0, 0, 1, 1));
}

TEST(GdiHandle, StockObjectsSurviveDeletion) {
    const HGDIOBJ white = ::GetStockObject(WHITE_BRUSH);
    EXPECT_EQ(::GetStockObject(WHITE_BRUSH), white);
    // Deleting a stock object reports success but leaves it in place, so code that deletes
    // whatever it holds keeps working.
    EXPECT_TRUE(::DeleteObject(white));
    LOGBRUSH lb;
    EXPECT_EQ(::GetObject(white, sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
    EXPECT_EQ(lb.lbColor, RGB(255, 255, 255));
    EXPECT_EQ(::GetStockObject(12345), nullptr);
    CBrush wrapper;
    EXPECT_TRUE(wrapper.CreateStockObject(BLACK_BRUSH));
    // The wrapper lets go of the stock brush, and the lookup below shows that the brush itself is
    // still there.
    wrapper.DeleteObject();
    EXPECT_NE(CGdiObject::FromHandle(::GetStockObject(BLACK_BRUSH)), nullptr);
}

TEST(GdiHandle, SelectObjectReturnsThePreviousObjectOfEachKind) {
    gfxtest::TestSurface s(2, 2);
    CFont font;
    LOGFONT lf;
    lf.lfHeight = -13;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    CPen pen(PS_SOLID, 1, kInk);
    CBrush brush(kInk);

    CFont* oldFont = s.dc.SelectObject(&font);
    ASSERT_NE(oldFont, nullptr);
    // A fresh DC starts with the system font, and further down with the black pen and the white
    // brush.
    EXPECT_EQ(oldFont->GetSafeHandle(), ::GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(s.dc.GetCurrentFont(), &font);
    // The pointer returned is the very wrapper that was selected, not a temporary one for the same
    // handle.
    EXPECT_EQ(s.dc.SelectObject(oldFont), &font);

    CPen* oldPen = s.dc.SelectObject(&pen);
    EXPECT_EQ(CPen::FromHandle(::GetStockObject(BLACK_PEN)), oldPen);
    EXPECT_EQ(s.dc.SelectObject(oldPen), &pen);

    // The brush goes through the handle function, so the previous object comes back as a handle
    // and not as a wrapper.
    const HGDIOBJ oldBrush = ::SelectObject(s.dc.GetSafeHdc(), brush.GetSafeHandle());
    EXPECT_EQ(oldBrush, ::GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(::SelectObject(s.dc.GetSafeHdc(), oldBrush), brush.GetSafeHandle());

    // A wrapper from FromHandle is of the object's own class.
    EXPECT_EQ(CFont::FromHandle(::GetStockObject(DEFAULT_GUI_FONT)) != nullptr, true);
    EXPECT_EQ(CPen::FromHandle(::GetStockObject(DEFAULT_GUI_FONT)), nullptr);
}

TEST(GdiHandle, WrappersOwnAttachAndDetach) {
    HPEN raw = ::CreatePen(PS_SOLID, 1, kInk);
    {
        CPen pen;
        ASSERT_TRUE(pen.Attach(raw));
        CPen other;
        // A handle has one owner at a time; a second would delete it again at the end of the
        // scope.
        EXPECT_FALSE(other.Attach(raw));  // already owned
        EXPECT_EQ(CPen::FromHandle(raw), &pen);
    }
    EXPECT_EQ(::GetObject(raw, 0, nullptr), 0);  // the owner deleted it

    HPEN kept = ::CreatePen(PS_DOT, 1, kInk);
    {
        CPen pen;
        pen.Attach(kept);
        // Detach gives up ownership, so the pen survives the end of this scope and can be read and
        // adopted below.
        EXPECT_EQ(pen.Detach(), kept);
    }
    LOGPEN lp;
    EXPECT_EQ(::GetObject(kept, sizeof(lp), &lp), static_cast<int>(sizeof(lp)));
    EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DOT));
    CPen adopted;
    adopted.Attach(kept);
    EXPECT_TRUE(::DeleteObject(kept));  // deleting the handle clears the wrapper
    EXPECT_EQ(adopted.GetSafeHandle(), nullptr);
}

TEST(GdiHandle, LooseMemoryDcsAndStaleDcHandles) {
    HDC mem = ::CreateCompatibleDC(nullptr);
    ASSERT_NE(mem, nullptr);
    HBITMAP bmp = ::CreateCompatibleBitmap(mem, 2, 2);
    const HGDIOBJ old = ::SelectObject(mem, bmp);
    EXPECT_NE(old, nullptr);
    EXPECT_EQ(::SetPixel(mem, 1, 1, kInk), kInk);
    EXPECT_EQ(::GetPixel(mem, 1, 1), kInk);
    // The DC is deleted with the bitmap still selected. It does not own the bitmap, which is why
    // deleting that separately succeeds at the end.
    EXPECT_TRUE(::DeleteDC(mem));
    EXPECT_FALSE(::DeleteDC(mem));
    EXPECT_EQ(::GetPixel(mem, 1, 1), CLR_INVALID);
    EXPECT_TRUE(::DeleteObject(bmp));
}

}  // namespace
