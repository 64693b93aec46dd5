#pragma once
// A control without a window whose state (items, rectangles, hover, pushed, strips) the style
// tests set as they need it, and the solid-cell image strips they give it.

#include "styles/StyleCanvas.h"

#include "control/PelmoraTabCtrl.h"
#include "platform/gfx/CFont.h"
#include "platform/image/GdiplusBitmap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace styletest {

// Three solid cells of 16 x 16, for tests that only need some small image.
inline constexpr COLORREF DefaultSmallCells[] = {RGB(210, 0, 0), RGB(0, 210, 0), RGB(0, 0, 210)};

// A strip of three opaque cells of one colour each.
inline std::unique_ptr<Gdiplus::Bitmap> MakeStrip(const COLORREF* cells, int cellWidth,
                                                  int cellHeight) {
    const int count = 3;
    auto strip = std::make_unique<Gdiplus::Bitmap>(cellWidth * count, cellHeight,
                                                   Gdiplus::PixelFormat32bppARGB);
    for (int i = 0; i < count; ++i)
        for (int y = 0; y < cellHeight; ++y)
            for (int x = 0; x < cellWidth; ++x)
                strip->SetPixel(i * cellWidth + x, y,
                                Gdiplus::Color(255, GetRValue(cells[i]), GetGValue(cells[i]),
                                               GetBValue(cells[i])));
    return strip;
}

// A control without a window: the styles read only its model, its options and the item
// rectangles, which a test sets as it needs them.
class Pane {
public:
    PelmoraTabCtrl ctrl;

    // The state a style paints from, each leaving the other two as they are.
    void SetSelected(PelmoraTabCtrl::Item* item) { Preview(item, ctrl.GetHover(), ctrl.GetPushed()); }
    void SetHover(PelmoraTabCtrl::HitResult hover) { Preview(ctrl.GetSelected(), hover, ctrl.GetPushed()); }
    void SetPushed(PelmoraTabCtrl::HitResult pushed) { Preview(ctrl.GetSelected(), ctrl.GetHover(), pushed); }

    PelmoraTabCtrl::Item* AddStripe(const char* text, int image = -1, int imageSmall = -1,
                                    RECT rect = {}) {
        return Add(text, image, imageSmall, rect, false);
    }
    PelmoraTabCtrl::Item* AddButton(const char* text, int image = -1, int imageSmall = -1,
                                    RECT rect = {}) {
        return Add(text, image, imageSmall, rect, true);
    }

    // The demonstration's fonts: bold caption and stripes, normal buttons, 11 pixels high.
    // Tests that read text colours use large ones, whose stems cover whole pixels.
    void SetFonts(int height = -11) {
        LOGFONT normal{};
        normal.lfHeight = height;
        normal.lfWeight = FW_NORMAL;
        std::snprintf(normal.lfFaceName, sizeof normal.lfFaceName, "%s", "Tahoma");
        LOGFONT bold = normal;
        bold.lfWeight = FW_BOLD;
        ctrl.SetCaptionFont(&bold);
        ctrl.SetStripeFont(&bold);
        ctrl.SetButtonFont(&normal);
    }

    // Strips of three solid cells; a null colour table leaves that strip unloaded.
    void SetLargeStrips(const COLORREF* normal, const COLORREF* disabled) {
        EXPECT_TRUE(ctrl.SetLargeImages(normal ? MakeStrip(normal, 24, 24) : nullptr,
                                        disabled ? MakeStrip(disabled, 24, 24) : nullptr, SIZE{24, 24}));
    }
    void SetSmallStrips(const COLORREF* normal, const COLORREF* disabled) {
        EXPECT_TRUE(ctrl.SetSmallImages(normal ? MakeStrip(normal, 16, 16) : nullptr,
                                        disabled ? MakeStrip(disabled, 16, 16) : nullptr, SIZE{16, 16}));
    }

private:
    void Preview(PelmoraTabCtrl::Item* selected, PelmoraTabCtrl::HitResult hover,
                 PelmoraTabCtrl::HitResult pushed) {
        EXPECT_TRUE(ctrl.PreviewState(selected, hover, pushed)) << "a state the control can show";
    }

    PelmoraTabCtrl::Item* Add(const char* text, int image, int imageSmall, RECT rect, bool button) {
        PelmoraTabCtrl::Item* item = ctrl.AddItem(nullptr, text, image, imageSmall);
        item->inButtonBar = button;
        item->rect = rect;
        return item;
    }
};

} // namespace styletest
