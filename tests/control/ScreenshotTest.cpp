// A headless screenshot of the control painted by a plain area painter, to look at
// where the layout puts every area (control-areas.png in the test's temporary folder); also
// checks a few of its pixels.

#include "tests/control/CtrlWindowHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ctrltest::CtrlWindowHarness;

// The colours all differ, so a single pixel is enough to tell which area was painted there.
constexpr COLORREF kBorder = RGB(40, 40, 40);
constexpr COLORREF kCaption = RGB(30, 60, 120);
constexpr COLORREF kWindows = RGB(230, 230, 230);
constexpr COLORREF kSplitter = RGB(240, 160, 40);
constexpr COLORREF kStripe = RGB(180, 210, 245);
// For items with an odd index, so that the edge between two neighbouring stripes can be seen and
// probed.
constexpr COLORREF kStripeAlt = RGB(150, 190, 235);
constexpr COLORREF kSeparator = RGB(60, 90, 140);
constexpr COLORREF kBar = RGB(200, 235, 200);
constexpr COLORREF kButton = RGB(120, 190, 120);
constexpr COLORREF kMenu = RGB(150, 90, 170);

// Each area in one flat colour with its name or item text.
class AreaPainter : public PelmoraTabCtrl::Draw {
public:
    void DrawBegin(PelmoraTabCtrl*, CDC*) override {}
    void DrawBorder(PelmoraTabCtrl*, CDC* dc, const RECT* r) override { dc->FillSolidRect(r, kBorder); }
    // Shows the selected item's text, or a fixed word when nothing is selected, so a missing
    // selection is not dereferenced.
    void DrawCaption(PelmoraTabCtrl* c, CDC* dc, const RECT* r) override {
        dc->FillSolidRect(r, kCaption);
        Label(dc, *r, c->GetSelected() ? c->GetSelected()->text : "caption", RGB(255, 255, 255));
    }
    void DrawWindowsArea(PelmoraTabCtrl*, CDC* dc, const RECT* r) override {
        dc->FillSolidRect(r, kWindows);
        Label(dc, *r, "windows area", RGB(0, 0, 0));
    }
    void DrawSplitter(PelmoraTabCtrl*, CDC* dc, const RECT* r) override { dc->FillSolidRect(r, kSplitter); }
    void DrawStripe(PelmoraTabCtrl* c, CDC* dc, PelmoraTabCtrl::Item* item, bool withSeparator) override {
        // A copy, since the separator row is cut off below and the item's own rectangle must stay
        // as the layout set it.
        RECT r = item->rect;
        const bool below = c->GetLayout() == PelmoraTabCtrl::WindowsSplitterStripesButtons ||
                           c->GetLayout() == PelmoraTabCtrl::StripesButtonsSplitterWindows;
        if (withSeparator) {
            RECT line = r;
            if (below) {
                // Moves the stripe's bottom up a pixel and starts the line there: for rows 0 to 32
                // the line covers 31 to 32 and the stripe 0 to 31, with no overlap.
                line.top = --r.bottom;
            } else {
                // The mirror case: the line takes the first row and the stripe begins one pixel
                // lower.
                line.bottom = ++r.top;
            }
            dc->FillSolidRect(&line, kSeparator);
        }
        dc->FillSolidRect(&r, c->GetItemIndex(item) % 2 ? kStripeAlt : kStripe);
        Label(dc, r, item->text, RGB(0, 0, 0));
    }
    void DrawButton(PelmoraTabCtrl*, CDC* dc, PelmoraTabCtrl::Item* item) override {
        RECT r = item->rect;
        // Leaves a two-pixel rim in which the bar's colour shows between the buttons; one of the
        // probes reads it.
        InflateRect(&r, -2, -2);
        dc->FillSolidRect(&r, kButton);
        // The last character alone, "7" for "Item 7", because a button is narrow. The text must
        // not be empty.
        Label(dc, r, item->text.substr(item->text.size() - 1), RGB(0, 0, 0));
    }
    void DrawButtonBar(PelmoraTabCtrl*, CDC* dc, const RECT* r) override { dc->FillSolidRect(r, kBar); }
    void DrawMenuButton(PelmoraTabCtrl*, CDC* dc, const RECT* r) override {
        dc->FillSolidRect(r, kMenu);
        Label(dc, *r, ">", RGB(255, 255, 255));
    }
    void DrawEnd(PelmoraTabCtrl*, CDC*) override {}

private:
    // The rectangle comes by value, so the six-pixel indent does not reach the caller.
    static void Label(CDC* dc, RECT r, const std::string& text, COLORREF colour) {
        r.left += 6;
        dc->SetTextColor(colour);
        dc->DrawText(text, &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    }
};

TEST(Screenshot, AreasSitWhereTheLayoutPutsThem) {
    // Five stripes out of eight items, so Item 5 is the first button.
    CtrlWindowHarness h(8, 5);
    AreaPainter painter;
    h.ctrl.SetDraw(&painter);
    h.ctrl.Update();
    // Paints at once instead of waiting for the message loop, so the picture is complete before it
    // is saved.
    h.ctrl.UpdateWindow();
    // Into the test's temporary folder: the test may run from a source checkout.
    const std::string file = ::testing::TempDir() + "control-areas.png";
    ASSERT_TRUE(h.Screenshot(file));

    struct Probe {
        const char* what;
        POINT at;
        COLORREF colour;
    };
    // Points are client coordinates, taken from the layout where it can vary and placed clear of
    // the labels. A button spans left + 2 to bottom - 3 after its inset, so left + 1 still hits
    // the bar and left + 3, bottom - 3 the button.
    const Probe probes[] = {
        {"border", {0, 0}, kBorder},
        {"border bottom right", {199, 399}, kBorder},
        {"caption", {150, 5}, kCaption},
        {"splitter", {150, h.ctrl.GetSplitterRect().top}, kSplitter},
        {"first stripe", {190, h.Item(0)->rect.top}, kStripe},
        {"first stripe's separator", {190, h.Item(0)->rect.bottom - 1}, kSeparator},
        {"second stripe", {190, h.Item(1)->rect.top}, kStripeAlt},
        {"bar between buttons", {h.Item(5)->rect.left + 1, h.Item(5)->rect.top}, kBar},
        {"button", {h.Item(5)->rect.left + 3, h.Item(5)->rect.bottom - 3}, kButton},
        {"menu button", {h.ctrl.GetMenuButtonRect().right - 2, 397}, kMenu},
    };
    for (const Probe& p : probes) EXPECT_EQ(h.ClientPixel(p.at), p.colour) << p.what;
}

} // namespace
