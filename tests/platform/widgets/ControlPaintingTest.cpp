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

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using Look = WidgetTheme::Look;
using Mark = WidgetTheme::Mark;

// An in-memory surface with a device context and a font, ready for a painter without any window.
// It starts out filled with the dialog face colour, so pixels a painter leaves alone have a known
// value.
struct Canvas {
    Canvas(int w, int h) : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), cairo_surface_destroy) {
        dc.AttachToSurface(surface.get(), POINT{0, 0}, {RECT{0, 0, w, h}});
        dc.FillSolidRect(0, 0, w, h, WidgetTheme::DialogFace());
        LOGFONT lf;
        // As in Win32, a negative height asks for character height and not cell height: 11 pixels,
        // about 8 points at 96 dpi (8 * 96 / 72 = 10.67).
        lf.lfHeight = -11;
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Tahoma");
        font.CreateFontIndirect(&lf);
    }
    // Members are destroyed after this body, in reverse order of declaration. The context
    // therefore lets go of the surface while the surface still exists; keep `surface` declared
    // before `dc`.
    ~Canvas() { dc.Detach(); }
    // Does nothing unless the environment variable is set, so ordinary runs leave no files behind.
    void Save(const char* name) {
        const char* dir = std::getenv("PELMORA_SCREENSHOT_DIR");
        if (!dir) return;
        std::string path = std::string(dir) + "/" + name;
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
    // The automatic and manual variants of a button share one kind. The last case adds a bit
    // outside the button type, which must not disturb the result, so a window's whole style can be
    // passed in.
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
    // A default button differs from a plain one in its frame, which takes the accent colour; its
    // face stays the normal one.
    const Case cases[] = {
        {K::Push, Look::Normal, WidgetTheme::Frame(Look::Normal), WidgetTheme::Face(Look::Normal)},
        {K::Push, Look::Hover, WidgetTheme::Frame(Look::Hover), WidgetTheme::Face(Look::Hover)},
        {K::Push, Look::Pressed, WidgetTheme::Frame(Look::Pressed), WidgetTheme::Face(Look::Pressed)},
        {K::Push, Look::Disabled, WidgetTheme::Frame(Look::Disabled), WidgetTheme::Face(Look::Disabled)},
        {K::DefaultPush, Look::Normal, WidgetTheme::Accent(), WidgetTheme::Face(Look::Normal)},
    };
    for (const Case& c : cases) {
        Canvas canvas(60, 24);
        // Without a caption or a focus mark nothing is drawn over the middle of the button, so the
        // pixel at (30, 12) shows the plain face.
        ButtonPainter::Paint(canvas.dc, RECT{0, 0, 60, 24}, {c.kind, "", Mark::Off, c.look, ButtonPainter::Focus::Without},
                             &canvas.font);
        EXPECT_EQ(canvas.dc.GetPixel(0, 0), c.frame);
        EXPECT_EQ(canvas.dc.GetPixel(59, 23), c.frame);  // right/bottom edges are the last pixels inside
        EXPECT_EQ(canvas.dc.GetPixel(30, 12), c.face);
    }
}

TEST(ButtonPainter, CheckedBoxKeepsItsMarkWhenDisabled) {
    for (Look look : {Look::Normal, Look::Disabled}) {
        Canvas on(80, 16), off(80, 16);
        // The two calls differ only in the mark, so a difference between the canvases at the same
        // pixel can come from nothing else.
        ButtonPainter::Paint(on.dc, RECT{0, 0, 80, 16}, {ButtonPainter::Kind::CheckBox, "x", Mark::On, look}, &on.font);
        ButtonPainter::Paint(off.dc, RECT{0, 0, 80, 16}, {ButtonPainter::Kind::CheckBox, "x", Mark::Off, look}, &off.font);
        // The box's middle differs between checked and unchecked in either look.
        EXPECT_NE(on.dc.GetPixel(2, 3), off.dc.GetPixel(2, 3));
    }
}

// Puts the controls together on one 420 x 260 picture, with the button rows above and the list and
// menu side by side below. The picture is for the eye; a single pixel is checked at the end.
TEST(ControlPainting, Gallery) {
    Canvas c(420, 260);
    using K = ButtonPainter::Kind;
    using F = ButtonPainter::Focus;
    int y = 8;
    for (Look look : {Look::Normal, Look::Hover, Look::Pressed, Look::Disabled}) {
        ButtonPainter::Paint(c.dc, RECT{8, y, 83, y + 23}, {K::Push, "Push", Mark::Off, look, F::Without}, &c.font);
        ButtonPainter::Paint(c.dc, RECT{90, y, 165, y + 23}, {K::DefaultPush, "Default", Mark::Off, look, F::With}, &c.font);
        // 15 pixels high and shifted down by 4, which centres it beside the 23-pixel buttons. The
        // mark appears only in the disabled row and the focus only in the normal row, so the four
        // rows show different combinations.
        ButtonPainter::Paint(c.dc, RECT{172, y + 4, 262, y + 19}, {K::CheckBox, "Check box", look == Look::Disabled ? Mark::On : Mark::Off, look,
                                                             look == Look::Normal ? F::With : F::Without}, &c.font);
        ButtonPainter::Paint(c.dc, RECT{290, y + 4, 370, y + 19}, {K::Radio, "Radio", Mark::On, look}, &c.font);
        // Rows start at y = 8, 38, 68 and 98. The last button ends at 121, clear of the list that
        // starts at 130.
        y += 30;
    }
    ListViewModel model(ListViewModel::Selection::Single);
    model.InsertColumn(0, {"Name", LVCFMT_LEFT, 150});
    model.InsertColumn(1, {"Size", LVCFMT_RIGHT, 60});
    for (int i = 0; i < 8; ++i) {
        ListViewModel::Row row;
        row.text = "Row number " + std::to_string(i);
        // `text` fills the first column and `subItems` the ones after it, so the first sub-item
        // belongs to column 1.
        row.subItems = {std::to_string(i * 17)};
        row.checked = i % 2 == 0;
        model.InsertRow(i, row);
    }
    model.SelectOnly(2);
    RECT list{8, 130, 260, 252};
    ListViewLayout::Measures m;
    // The layout and the painter are told about check boxes separately: here, and through
    // LVS_EX_CHECKBOXES in the style below. Change both together.
    m.checkBoxes = ListViewLayout::CheckBoxes::On;
    // Built after the rows are in, because the layout is given the row count and not the model.
    ListViewLayout layout(list, m, model.GetRowCount());
    ListViewPainter::Visual v;
    v.exStyle = LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT;
    v.focus = ListViewPainter::Focus::With;
    ListViewPainter::Paint(c.dc, list, model, layout, v, &c.font);

    std::vector<MenuPainter::Entry> menu{{MenuLayout::Kind::Command, "Show more", false, false},
                                         {MenuLayout::Kind::Command, "Show less", true, false},
                                         {MenuLayout::Kind::Separator, "", false, false},
                                         {MenuLayout::Kind::Command, "Item's state...", false, true},
                                         {MenuLayout::Kind::Popup, "More", false, false}};
    // The layout gets each entry's kind and text width, not the text. Entries are pushed in menu
    // order, so an index means the same entry in both lists.
    std::vector<MenuLayout::Entry> entries;
    for (const auto& e : menu) entries.push_back({e.kind, c.dc.GetTextExtent(e.text).cx});
    MenuLayout menuLayout(entries, 13);
    {
        c.dc.SaveDC();
        // Painters draw at the client origin; shift the surface origin to place the menu.
        CDC menuDc;
        // The painter's (0, 0) lands on (270, 130) of the surface, while the rectangle is given in
        // surface coordinates and leaves the menu 150 x 130 pixels.
        menuDc.AttachToSurface(c.surface.get(), POINT{270, 130}, {RECT{270, 130, 420, 260}});
        MenuPainter::Paint(menuDc, menuLayout, menu, 0, &c.font);
        CDC tipDc;
        tipDc.AttachToSurface(c.surface.get(), POINT{270, 8}, {RECT{270, 8, 420, 40}});
        // Measuring and painting use the same font and shadow option, so the rectangle passed to
        // Paint is the size worked out for exactly that drawing.
        SIZE tip = ToolTipPainter::Measure(tipDc, "Folder List", &c.font, ToolTipPainter::Shadow::With);
        ToolTipPainter::Paint(tipDc, RECT{0, 0, tip.cx, tip.cy}, "Folder List", &c.font, ToolTipPainter::Shadow::With);
        // -1 goes back to the most recently saved state, the one from SaveDC above.
        c.dc.RestoreDC(-1);
    }
    c.Save("widgets-gallery.png");
    // The selected row carries the accent colour over its full width.
    RECT sel = layout.RowRect(2, 0);
    // The accent is expected because the visual was given the focus; a list without it shows its
    // selection in another colour or not at all.
    EXPECT_EQ(c.dc.GetPixel(sel.right - 3, sel.top + 3), WidgetTheme::Accent());
}

}  // namespace
