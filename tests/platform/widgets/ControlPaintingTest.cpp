// The painters on real surfaces: exact pixels where the look promises them, and a
// gallery PNG to look at, written when PELMORA_SCREENSHOT_DIR names a folder.

#include "platform/gfx/CDC.h"
#include "platform/gfx/CFont.h"
#include "platform/widgets/ButtonPainter.h"
#include "platform/widgets/ControlConstants.h"
#include "platform/widgets/ListViewPainter.h"
#include "platform/widgets/MenuPainter.h"
#include "platform/widgets/ToolTipPainter.h"
#include "platform/widgets/WidgetTheme.h"
#include "support/SurfacePixels.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using Look = WidgetTheme::Look;
using Mark = WidgetTheme::Mark;

// An off-screen surface with a DC and a font, already filled with the dialog's face colour, so
// that whatever a painter leaves alone is known. The surface is declared first and is therefore
// released last, after the DC and the font.
struct Canvas {
    Canvas(int w, int h) : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), cairo_surface_destroy) {
        // The last argument is the area open to drawing, here the whole surface as one rectangle.
        dc.AttachToSurface(surface.get(), POINT{0, 0}, {RECT{0, 0, w, h}});
        dc.FillSolidRect(0, 0, w, h, WidgetTheme::DialogFace());
        LOGFONT lf;
        // A negative height asks for the character height in pixels; a positive one would mean the
        // cell height.
        lf.lfHeight = -11;
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Tahoma");
        font.CreateFontIndirect(&lf);
    }
    // Lets go of the surface before the member destructors release it.
    ~Canvas() { dc.Detach(); }
    void Save(const char* name) {
        const char* dir = std::getenv("PELMORA_SCREENSHOT_DIR");
        if (!dir) return;
        std::string path = std::string(dir) + "/" + name;
        // Completes pending drawing before the pixels are written out.
        cairo_surface_flush(surface.get());
        cairo_surface_write_to_png(surface.get(), path.c_str());
    }
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface;
    CDC dc;
    CFont font;
};

TEST(ButtonPainter, KindFollowsTheStyle) {
    using K = ButtonPainter::Kind;
    struct Case {
        DWORD style;
        K kind;
    };
    // The button type sits in the low four bits of the style. The last row sets a bit far above
    // them, which must not change the kind.
    const Case cases[] = {{BS_PUSHBUTTON, K::Push},        {BS_DEFPUSHBUTTON, K::DefaultPush},
                          {BS_AUTOCHECKBOX, K::CheckBox},  {BS_CHECKBOX, K::CheckBox},
                          {BS_AUTORADIOBUTTON, K::Radio},  {BS_RADIOBUTTON, K::Radio},
                          {BS_GROUPBOX, K::GroupBox},      {0x10000000 | BS_AUTORADIOBUTTON, K::Radio}};
    for (const Case& c : cases) EXPECT_EQ(ButtonPainter::KindOfStyle(c.style), c.kind) << c.style;
}

TEST(ButtonPainter, FramesAndFacesByLook) {
    struct Case {
        ButtonPainter::Kind kind;
        Look look;
        COLORREF frame, face;
    };
    using K = ButtonPainter::Kind;
    // The expected colours are read from the theme, so a change of palette does not break the
    // test. The default button differs from the plain one in its frame alone.
    const Case cases[] = {
        {K::Push, Look::Normal, WidgetTheme::Frame(Look::Normal), WidgetTheme::Face(Look::Normal)},
        {K::Push, Look::Hover, WidgetTheme::Frame(Look::Hover), WidgetTheme::Face(Look::Hover)},
        {K::Push, Look::Pressed, WidgetTheme::Frame(Look::Pressed), WidgetTheme::Face(Look::Pressed)},
        {K::Push, Look::Disabled, WidgetTheme::Frame(Look::Disabled), WidgetTheme::Face(Look::Disabled)},
        {K::DefaultPush, Look::Normal, WidgetTheme::Accent(), WidgetTheme::Face(Look::Normal)},
    };
    for (const Case& c : cases) {
        Canvas canvas(60, 24);
        // The button fills its canvas, which puts its frame on the corner pixels, and its text is
        // empty, so no letter can cover the middle pixel read below.
        ButtonPainter::Paint(canvas.dc, RECT{0, 0, 60, 24}, {c.kind, "", Mark::Off, c.look, ButtonPainter::Focus::Without},
                             &canvas.font);
        EXPECT_EQ(canvas.dc.GetPixel(0, 0), c.frame);
        EXPECT_EQ(canvas.dc.GetPixel(59, 23), c.frame);  // right/bottom edges are the last pixels inside
        EXPECT_EQ(canvas.dc.GetPixel(30, 12), c.face);
    }
}

TEST(ButtonPainter, CheckedBoxKeepsItsMarkWhenDisabled) {
    for (Look look : {Look::Normal, Look::Disabled}) {
        // Two canvases that differ in the mark and in nothing else, so a differing pixel can only
        // come from the tick.
        Canvas on(80, 16), off(80, 16);
        ButtonPainter::Paint(on.dc, RECT{0, 0, 80, 16}, {ButtonPainter::Kind::CheckBox, "x", Mark::On, look}, &on.font);
        ButtonPainter::Paint(off.dc, RECT{0, 0, 80, 16}, {ButtonPainter::Kind::CheckBox, "x", Mark::Off, look}, &off.font);
        // The box's middle differs between checked and unchecked in either look.
        EXPECT_NE(on.dc.GetPixel(2, 3), off.dc.GetPixel(2, 3));
    }
}

// Every painter once, in each look: buttons, a list with a scroll bar, a menu and a tip.
// Returns the list's layout.
ListViewLayout PaintGallery(Canvas& c) {
    using K = ButtonPainter::Kind;
    using F = ButtonPainter::Focus;
    // Top of the current row of buttons: 8, 38, 68 and 98 for the four looks. The last buttons end
    // at 121, above the list, which starts at 130.
    int y = 8;
    for (Look look : {Look::Normal, Look::Hover, Look::Pressed, Look::Disabled}) {
        ButtonPainter::Paint(c.dc, RECT{8, y, 83, y + 23}, {K::Push, "Push", Mark::Off, look, F::Without}, &c.font);
        ButtonPainter::Paint(c.dc, RECT{90, y, 165, y + 23}, {K::DefaultPush, "Default", Mark::Off, look, F::With}, &c.font);
        // The mark is on in the disabled look alone and the focus is shown in the normal look
        // alone, so one column covers both.
        ButtonPainter::Paint(c.dc, RECT{172, y + 4, 262, y + 19}, {K::CheckBox, "Check box", look == Look::Disabled ? Mark::On : Mark::Off, look,
                                                             look == Look::Normal ? F::With : F::Without}, &c.font);
        ButtonPainter::Paint(c.dc, RECT{290, y + 4, 370, y + 19}, {K::Radio, "Radio", Mark::On, look}, &c.font);
        y += 30;
    }
    ListViewModel model(ListViewModel::Selection::Single);
    model.InsertColumn(0, {"Name", LVCFMT_LEFT, 150});
    model.InsertColumn(1, {"Size", LVCFMT_RIGHT, 60});
    for (int i = 0; i < 8; ++i) {
        ListViewModel::Row row;
        row.text = "Row number " + std::to_string(i);
        row.subItems = {std::to_string(i * 17)};
        // Even rows are checked. The mirrored test relies on row 0 having a tick.
        row.checked = i % 2 == 0;
        model.InsertRow(i, row);
    }
    // Both gallery tests look for the accent colour in row 2, so the selection has to stay there.
    model.SelectOnly(2);
    RECT list{8, 130, 260, 252};
    ListViewLayout::Measures m;
    // Check boxes are asked for twice, here for the geometry and in exStyle for the drawing, and
    // the two must agree.
    m.checkBoxes = ListViewLayout::CheckBoxes::On;
    ListViewLayout layout(list, m, model.GetRowCount());
    ListViewPainter::Visual v;
    v.exStyle = LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT;
    v.focus = ListViewPainter::Focus::With;
    ListViewPainter::Paint(c.dc, list, model, layout, v, &c.font);

    std::vector<MenuPainter::Entry> menu{{MenuLayout::Kind::Command, "Show more\tCtrl+M", false, false},
                                         {MenuLayout::Kind::Command, "Show less", true, false},
                                         {MenuLayout::Kind::Separator, "", false, false},
                                         {MenuLayout::Kind::Command, "Item's state...", false, true},
                                         {MenuLayout::Kind::Popup, "More", false, false}};
    std::vector<MenuLayout::Entry> entries;
    for (const auto& e : menu) {
        // The tab parts the label from the shortcut: "Show more\tCtrl+M" is measured as two
        // widths. An entry without a shortcut counts as 0 there.
        const auto [label, shortcut] = MenuPainter::Split(e.text);
        entries.push_back({e.kind, c.dc.GetTextExtent(label).cx, shortcut.empty() ? 0 : c.dc.GetTextExtent(shortcut).cx});
    }
    MenuLayout menuLayout(entries, 13);
    // Taken from the canvas's own DC, so the same gallery code serves both directions.
    const bool mirrored = (c.dc.GetLayout() & LAYOUT_RTL) != 0;
    const int width = cairo_image_surface_get_width(c.surface.get());
    {
        // Painters draw at the client origin; a DC of their own places the menu and the tip
        // (at the mirrored place, and mirrored, on a right-to-left canvas).
        auto place = [&](CDC& dc, RECT r) {
            // Reflects the rectangle about the canvas. On a width of 520, a span from 270 to 350
            // becomes 170 to 250; the old right edge gives the new left one.
            if (mirrored) r = RECT{width - r.right, r.top, width - r.left, r.bottom};
            dc.AttachToSurface(c.surface.get(), POINT{r.left, r.top}, {r});
            if (mirrored) {
                // The mirroring turns about this width, so it is that of the menu or tip and not
                // of the canvas.
                dc.SetLayoutWidth(RectWidth(r));
                dc.SetLayout(LAYOUT_RTL);
            }
        };
        CDC menuDc;
        place(menuDc, RECT{270, 130, 270 + menuLayout.Size().cx, 130 + menuLayout.Size().cy});
        MenuPainter::Paint(menuDc, menuLayout, menu, 0, &c.font);
        menuDc.Detach();
        CDC tipDc;
        // Measured with the shadow included, so the rectangle has room for it and the DC's area
        // does not cut it off.
        SIZE tip = ToolTipPainter::Measure(c.dc, "Folder List", &c.font, ToolTipPainter::Shadow::With);
        place(tipDc, RECT{270, 8, 270 + tip.cx, 8 + tip.cy});
        ToolTipPainter::Paint(tipDc, RECT{0, 0, tip.cx, tip.cy}, "Folder List", &c.font, ToolTipPainter::Shadow::With);
        tipDc.Detach();
    }
    return layout;
}

TEST(ControlPainting, Gallery) {
    Canvas c(520, 260);
    ListViewLayout layout = PaintGallery(c);
    c.Save("widgets-gallery.png");
    // The selected row carries the accent colour over its full width.
    RECT sel = layout.RowRect(2, 0);
    // Taken close to the row's right end, so a highlight that covered only the text would fail.
    EXPECT_EQ(c.dc.GetPixel(sel.right - 3, sel.top + 3), WidgetTheme::Accent());
}

TEST(ControlPainting, MirroredGalleryIsTheGalleryReflectedButForItsTexts) {
    Canvas ltr(520, 260), rtl(520, 260);
    // Only this canvas is switched. Its background was filled before that, in one colour, so it
    // needs no mirroring.
    rtl.dc.SetLayoutWidth(520);
    rtl.dc.SetLayout(LAYOUT_RTL);
    PaintGallery(ltr);
    ListViewLayout layout = PaintGallery(rtl);
    rtl.Save("widgets-gallery-rtl.png");
    // Reads the surface directly in its own coordinates, so neither DC's layout has a part in the
    // comparison.
    auto at = [](Canvas& c, int x, int y) { return pixels::Colour(c.surface.get(), x, y); };
    // Shapes land at the mirror: the push buttons' frames, the check boxes, the list's
    // scroll bar and grid, the menu's check mark and its popup arrow.
    struct Probe {
        const char* what;
        POINT p;
    };
    const RECT sel = layout.RowRect(2, 0);
    // Points chosen clear of the texts, which are not reflected. The grid line, for example, is at
    // 157 because the list starts at 8 and its first column is 150 wide: 8 + 150 - 1.
    const Probe probes[] = {
        {"push button frame", {8, 20}},        {"check box", {173, 18}},       {"radio dot", {296, 49}},
        {"selected row", {sel.right - 3, sel.top + 3}}, {"scroll bar", {255, 200}}, {"grid line", {157, 200}},
        {"menu frame", {270, 160}},
    };
    // With 520 columns, x goes to 519 - x: the push button's frame at 8 is looked for at 511.
    for (const Probe& p : probes)
        EXPECT_EQ(at(rtl, 519 - p.p.x, p.p.y), at(ltr, p.p.x, p.p.y)) << p.what;
    // A checked box sits at the mirror, but its tick reads as in the left-to-right gallery:
    // the whole box is moved, not turned.
    const RECT box = layout.CheckBoxRect(layout.RowRect(0, 0));
    // The box's last column becomes its first at the mirror. If the box began at 10 and were 13
    // wide, its last column would be 22 and the moved box would start at 519 - 22 = 497.
    const int moved = 519 - (box.left + WidgetTheme::kCheckSize - 1);
    // Counted over the whole box, with x running the same way on both canvases, so a tick that had
    // been turned round would leave a count above zero.
    int differing = 0;
    for (int y = box.top; y < box.top + WidgetTheme::kCheckSize; ++y)
        for (int x = box.left; x < box.left + WidgetTheme::kCheckSize; ++x)
            differing += at(rtl, moved + x - box.left, y) != at(ltr, x, y);
    EXPECT_EQ(differing, 0) << "the first row's tick";
    // Guards the check above: with a symmetric tick, a moved box and a turned one would look
    // alike. Columns 3 and 9 lie equally far from column 6.
    EXPECT_NE(at(ltr, box.left + 3, box.top + 6), at(ltr, box.left + 9, box.top + 6)) << "a tick that is not symmetric";
    // The tip's shadow stays at its right and bottom: the light does not turn with the text.
    SIZE tip = ToolTipPainter::Measure(ltr.dc, "Folder List", &ltr.font, ToolTipPainter::Shadow::With);
    // The tip's first column, 270, becomes its last, 249. If the tip were 80 wide, its left column
    // would be 249 - 80 + 1 = 170.
    const int tipRight = 519 - 270, tipLeft = tipRight - tip.cx + 1;
    // Right edge is compared with right edge here, not with its reflection, because the shadow
    // keeps its side.
    EXPECT_EQ(at(rtl, tipRight, 8 + tip.cy / 2), at(ltr, 270 + tip.cx - 1, 8 + tip.cy / 2)) << "shadow";
    EXPECT_EQ(at(rtl, tipLeft, 8 + tip.cy / 2), WidgetTheme::ToolTipFrame()) << "frame at the left";
}

}  // namespace
