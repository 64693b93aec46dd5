// The program on a screen with twice as many device pixels per point: the same state
// drawn at scale 1 and 2, compared picture to picture and place to place.

#include "tests/demo/DemoHarness.h"
#include "support/SurfacePixels.h"

#include "platform/core/WindowSystem.h"
#include "platform/gfx/CairoPtr.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Seen {
    std::vector<RECT> items;          // every item's rectangle (control client points)
    RECT caption{}, splitter{}, windows{}, menuButton{};
    std::vector<std::string> hits;    // what lies under each item's centre, by screen point
    POINT ctrlOrigin{};               // the control's client origin on the screen
};

class HiDpiTest : public DemoTest {
protected:
    // The program's first screen at `scale`, written to `path`, with where everything is.
    Seen Look(double scale, const std::string& path) {
        screen = std::make_unique<HeadlessBackend>(SIZE{1280, 800}, scale);
        SetBackend(screen.get());
        Seen seen;
        Run({[&] {
            PelmoraTabCtrl& c = Ctrl();
            for (int i = 0; i < c.GetItemCount(); ++i) {
                Item* item = c.GetItem(static_cast<unsigned>(i));
                seen.items.push_back(item->rect);
                if (!item->visible) continue;
                const POINT at = ItemPoint(c.GetItemText(item));
                POINT client = at;
                ::ScreenToClient(c.GetSafeHwnd(), &client);
                Item* under = ::WindowFromPoint(at) == c.GetSafeHwnd() ? c.GetItemFromPoint(client) : nullptr;
                seen.hits.push_back(under ? c.GetItemText(under) : "-");
            }
            seen.caption = c.GetCaptionRect();
            seen.splitter = c.GetSplitterRect();
            seen.windows = c.GetWindowsRect();
            seen.menuButton = c.GetMenuButtonRect();
            seen.ctrlOrigin = OnScreen(c.GetSafeHwnd(), POINT{0, 0});
            MainDialog()->UpdateWindow();
            EXPECT_TRUE(screen->SaveScreenshot(path));
        }});
        return seen;
    }
};

TEST_F(HiDpiTest, TwiceTheScaleIsTwiceThePixelsWithSharperTextAndPicturesAndTheSameLayout) {
    const std::string one = profile.Path() + "/scale1.png", two = profile.Path() + "/scale2.png";
    const Seen a = Look(1.0, one);
    const Seen b = Look(2.0, two);

    // Everything the window system and the control know is in logical pixels: the same.
    EXPECT_EQ(a.items, b.items);
    EXPECT_TRUE(EqualRect(&a.caption, &b.caption) && EqualRect(&a.splitter, &b.splitter) &&
                EqualRect(&a.windows, &b.windows) && EqualRect(&a.menuButton, &b.menuButton));
    EXPECT_EQ(a.ctrlOrigin.x, b.ctrlOrigin.x);
    EXPECT_EQ(a.ctrlOrigin.y, b.ctrlOrigin.y);
    EXPECT_EQ(a.hits, b.hits);
    EXPECT_EQ(a.hits.front(), "Mail");

    const gfx::SurfacePtr p1 = pixels::LoadPng(one);
    const gfx::SurfacePtr p2 = pixels::LoadPng(two);
    ASSERT_EQ(cairo_surface_status(p1.get()), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_surface_status(p2.get()), CAIRO_STATUS_SUCCESS);
    const int w = cairo_image_surface_get_width(p1.get()), h = cairo_image_surface_get_height(p1.get());
    ASSERT_EQ(cairo_image_surface_get_width(p2.get()), 2 * w);
    ASSERT_EQ(cairo_image_surface_get_height(p2.get()), 2 * h);

    // Against the 1x picture doubled pixel for pixel: text and glyph edges differ (drawn at
    // the finer resolution), while flat areas, lines and frames are where they were, so
    // the differences stay a small part of the picture.
    long long differing = 0;
    for (int y = 0; y < 2 * h; ++y)
        for (int x = 0; x < 2 * w; ++x) differing += pixels::Rgb(p2.get(), x, y) != pixels::Rgb(p1.get(), x / 2, y / 2);
    const long long total = 4LL * w * h;
    EXPECT_GT(differing, 20000) << "the 2x picture is the 1x one stretched";
    EXPECT_LT(differing, total / 20) << "the 2x picture is laid out differently";

    // Each area's colour is at the same logical place: the top-left device pixel of each
    // area's first logical pixel, and each item's.
    std::vector<RECT> places = {a.caption, a.splitter, a.windows, a.menuButton};
    places.insert(places.end(), a.items.begin(), a.items.end());
    for (const RECT& r : places) {
        if (IsRectEmpty(&r)) continue;
        const int x = a.ctrlOrigin.x + r.left + 1, y = a.ctrlOrigin.y + r.top + 1;
        EXPECT_EQ(pixels::Rgb(p2.get(), 2 * x, 2 * y), pixels::Rgb(p1.get(), x, y)) << r.left << "," << r.top;
    }

    // The first stripe's picture (the envelope) comes from the strip drawn at twice the
    // pixels: its outline is where the 1x one is, doubled, while its flap and stamp edges are
    // drawn finer than the 1x pixels repeated.
    const RECT& mail = a.items.front();
    const std::uint32_t ink = 0x4A5463;
    auto outline = [&](cairo_surface_t* s, int k) {
        RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (int y = (a.ctrlOrigin.y + mail.top) * k; y < (a.ctrlOrigin.y + mail.bottom) * k; ++y)
            for (int x = (a.ctrlOrigin.x + mail.left) * k; x < (a.ctrlOrigin.x + mail.left + 40) * k; ++x)
                if (pixels::Rgb(s, x, y) == ink)
                    box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                           std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
        return box;
    };
    const RECT cell1 = outline(p1.get(), 1), cell2 = outline(p2.get(), 2);
    ASSERT_FALSE(IsRectEmpty(&cell1));
    EXPECT_TRUE(cell2.left == 2 * cell1.left && cell2.top == 2 * cell1.top && cell2.right == 2 * cell1.right &&
                cell2.bottom == 2 * cell1.bottom)
        << cell1.left << "," << cell1.top << " " << cell2.left << "," << cell2.top;
    long long finer = 0;
    for (int y = cell2.top; y < cell2.bottom; ++y)
        for (int x = cell2.left; x < cell2.right; ++x) finer += pixels::Rgb(p2.get(), x, y) != pixels::Rgb(p1.get(), x / 2, y / 2);
    EXPECT_GT(finer, 40) << "the picture is the 1x strip stretched";
}

}  // namespace
