// The paint sequence seen through a recording painter: which Draw calls are made, in
// which order, with which font selected and which clip in effect; the separator flag;
// and, on real pixels, that stripes and buttons cannot paint outside their clips.

#include "tests/control/CtrlWindowHarness.h"

#include "platform/gfx/CBrush.h"
#include "platform/gfx/CPen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using ctrltest::CtrlWindowHarness;
using ctrltest::RecordingDraw;
using Strings = std::vector<std::string>;

Strings Paint(CtrlWindowHarness& h, RecordingDraw& draw) {
    draw.calls.clear();
    h.ctrl.SetDraw(&draw);
    h.ctrl.Update();
    h.ctrl.UpdateWindow();
    return draw.calls;
}

// Only the calls whose text starts with `prefix`.
Strings Only(const Strings& calls, const std::string& prefix) {
    Strings out;
    for (const auto& c : calls)
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

TEST(Paint, FullSequenceWithFontsAndClips) {
    CtrlWindowHarness h; // six stripes, two buttons, Item 0 selected
    RecordingDraw draw;
    const Strings expected = {
        "Begin font=other clip=0,0,200,400",
        "Border 0,0,200,400 font=other clip=0,0,200,400",
        "Caption 1,1,199,22 font=caption clip=0,0,200,400",
        "Splitter 1,185,199,191 font=other clip=0,0,200,400",
        "MenuButton 177,377,199,399 font=other clip=0,0,200,400",
        "ButtonBar 1,377,177,399 font=other clip=0,0,200,400",
        "Stripe Item 0 sep font=stripe clip=1,191,199,222",
        "Stripe Item 1 sep font=stripe clip=1,222,199,253",
        "Stripe Item 2 sep font=stripe clip=1,253,199,284",
        "Stripe Item 3 sep font=stripe clip=1,284,199,315",
        "Stripe Item 4 sep font=stripe clip=1,315,199,346",
        "Stripe Item 5 sep font=stripe clip=1,346,199,377",
        "Button Item 6 font=button clip=1,377,177,399",
        "Button Item 7 font=button clip=1,377,177,399",
        "End font=other clip=0,0,200,400",
    };
    EXPECT_EQ(Paint(h, draw), expected);
}

TEST(Paint, WindowsAreaOnlyWithoutSelection) {
    CtrlWindowHarness h;
    RecordingDraw draw;
    EXPECT_TRUE(Only(Paint(h, draw), "WindowsArea").empty());

    for (int i = 0; i < h.ctrl.GetItemCount(); ++i) h.Item(i)->disabled = true;
    const Strings calls = Paint(h, draw);
    ASSERT_EQ(h.ctrl.GetSelected(), nullptr);
    const Strings names = draw.Names();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[names.size() - 2], "WindowsArea 1,22,199,185");
    EXPECT_EQ(names.back(), "End");
}

TEST(Paint, EmptyControlPaintsFramesOnly) {
    CtrlWindowHarness h(0, 0);
    RecordingDraw draw;
    Paint(h, draw);
    const Strings names = draw.Names();
    EXPECT_EQ(names, (Strings{"Begin", "Border 0,0,200,400", "Caption 1,1,199,22", "Splitter 1,371,199,377",
                              "MenuButton 177,377,199,399", "ButtonBar 1,377,177,399", "WindowsArea 1,22,199,371",
                              "End"}));
    EXPECT_TRUE(Only(draw.calls, "End font=other clip=0,0,200,400").size() == 1);
}

struct ConditionCase {
    const char* name;
    void (*setup)(CtrlWindowHarness&);
    Strings present; // call-name prefixes that must appear
    Strings absent;  // and that must not
};

const ConditionCase kConditions[] = {
    {"noBorderOption", [](CtrlWindowHarness& h) { h.ctrl.SetShowBorder(false); }, {"Caption"}, {"Border"}},
    {"zeroBorderWidth", [](CtrlWindowHarness& h) { h.metrics.border = 0; }, {"Caption"}, {"Border"}},
    {"negativeBorderWidth", [](CtrlWindowHarness& h) { h.metrics.border = -2; }, {"Caption"}, {"Border"}},
    {"positiveBorderGetsWholeClient", [](CtrlWindowHarness& h) { h.metrics.border = 3; },
     {"Border 0,0,200,400"}, {}},
    {"noCaption", [](CtrlWindowHarness& h) { h.ctrl.SetShowCaption(false); }, {"Splitter"}, {"Caption"}},
    {"inactiveSplitterStillPainted", [](CtrlWindowHarness& h) { h.ctrl.SetActiveSplitter(false); },
     {"Splitter"}, {}},
    {"noMenuButtonBarStays", [](CtrlWindowHarness& h) { h.ctrl.SetShowMenuButton(false); },
     {"ButtonBar", "Button Item 6"}, {"MenuButton"}},
    {"emptyBarHidden",
     [](CtrlWindowHarness& h) {
         h.ctrl.SetShowMenuButton(false);
         h.ctrl.SetHideEmptyButtonBar(true);
         h.ctrl.SetStripeCount(8);
     },
     {"Stripe Item 7"}, {"MenuButton", "ButtonBar", "Button "}},
    {"emptyBarKeptByMenuButton",
     [](CtrlWindowHarness& h) {
         h.ctrl.SetHideEmptyButtonBar(true);
         h.ctrl.SetStripeCount(8);
     },
     {"MenuButton", "ButtonBar"}, {"Button "}},
    {"hiddenItemsGetNoCall",
     [](CtrlWindowHarness& h) {
         h.Item(2)->visible = false;
         h.Item(7)->visible = false;
     },
     {"Stripe Item 3", "Button Item 6"}, {"Stripe Item 2", "Button Item 7"}},
};

class PaintConditions : public testing::TestWithParam<ConditionCase> {};

TEST_P(PaintConditions, CallsFollowTheirConditions) {
    const ConditionCase& c = GetParam();
    CtrlWindowHarness h;
    c.setup(h);
    RecordingDraw draw;
    const Strings calls = Paint(h, draw);
    for (const auto& p : c.present) EXPECT_FALSE(Only(calls, p).empty()) << "missing " << p;
    for (const auto& a : c.absent) EXPECT_TRUE(Only(calls, a).empty()) << "unexpected " << a;
    // Whatever is left out, the order of what remains is fixed.
    const Strings order = {"Begin", "Border", "Caption", "Splitter", "MenuButton", "ButtonBar",
                           "Stripe", "Button ", "WindowsArea", "End"};
    std::size_t at = 0;
    for (const auto& call : calls) {
        while (at < order.size() && call.rfind(order[at], 0) != 0) ++at;
        ASSERT_LT(at, order.size()) << "out of order: " << call;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PaintConditions, testing::ValuesIn(kConditions),
                         [](const auto& info) { return std::string(info.param.name); });

struct SeparatorCase {
    const char* name;
    PelmoraTabCtrl::Layout layout;
    bool barShown;
    Strings stripes;
};

// Three visible stripes (Item 0 ... 2) and, when the bar is shown, one button.
const SeparatorCase kSeparators[] = {
    {"layout0BarHidden", PelmoraTabCtrl::WindowsSplitterStripesButtons, false,
     {"Stripe Item 0 sep", "Stripe Item 1 sep", "Stripe Item 2 nosep"}},
    {"layout3BarHidden", PelmoraTabCtrl::StripesButtonsSplitterWindows, false,
     {"Stripe Item 0 sep", "Stripe Item 1 sep", "Stripe Item 2 nosep"}},
    {"layout1BarHidden", PelmoraTabCtrl::WindowsSplitterButtonsStripes, false,
     {"Stripe Item 0 nosep", "Stripe Item 1 sep", "Stripe Item 2 sep"}},
    {"layout2BarHidden", PelmoraTabCtrl::ButtonsStripesSplitterWindows, false,
     {"Stripe Item 0 nosep", "Stripe Item 1 sep", "Stripe Item 2 sep"}},
    {"layout0BarShown", PelmoraTabCtrl::WindowsSplitterStripesButtons, true,
     {"Stripe Item 0 sep", "Stripe Item 1 sep", "Stripe Item 2 sep"}},
    {"layout1BarShown", PelmoraTabCtrl::WindowsSplitterButtonsStripes, true,
     {"Stripe Item 0 sep", "Stripe Item 1 sep", "Stripe Item 2 sep"}},
    {"layout2BarShown", PelmoraTabCtrl::ButtonsStripesSplitterWindows, true,
     {"Stripe Item 0 sep", "Stripe Item 1 sep", "Stripe Item 2 sep"}},
    {"layout3BarShown", PelmoraTabCtrl::StripesButtonsSplitterWindows, true,
     {"Stripe Item 0 sep", "Stripe Item 1 sep", "Stripe Item 2 sep"}},
};

class PaintSeparators : public testing::TestWithParam<SeparatorCase> {};

TEST_P(PaintSeparators, FlagFacesTheBar) {
    const SeparatorCase& c = GetParam();
    CtrlWindowHarness h(c.barShown ? 4 : 3, 3);
    h.ctrl.SetLayout(c.layout);
    h.ctrl.SetShowMenuButton(false);
    h.ctrl.SetHideEmptyButtonBar(true);
    RecordingDraw draw;
    Paint(h, draw);
    Strings stripes;
    for (const auto& n : draw.Names())
        if (n.rfind("Stripe", 0) == 0) stripes.push_back(n);
    EXPECT_EQ(stripes, c.stripes);
}

INSTANTIATE_TEST_SUITE_P(Table, PaintSeparators, testing::ValuesIn(kSeparators),
                         [](const auto& info) { return std::string(info.param.name); });

// A hidden last stripe hands the missing separator to the visible one before it.
TEST(Paint, HiddenLastStripeMovesTheUnseparatedStripe) {
    CtrlWindowHarness h(4, 4);
    h.ctrl.SetShowMenuButton(false);
    h.ctrl.SetHideEmptyButtonBar(true);
    h.Item(3)->visible = false;
    h.Item(1)->visible = false;
    RecordingDraw draw;
    Paint(h, draw);
    EXPECT_EQ(Only(draw.Names(), "Stripe"), (Strings{"Stripe Item 0 sep", "Stripe Item 2 nosep"}));
}

TEST(Paint, NoPainterDrawsNothingAndValidates) {
    CtrlWindowHarness h;
    RecordingDraw draw;
    Paint(h, draw);
    h.ctrl.SetDraw(nullptr);
    draw.calls.clear();
    h.ctrl.InvalidateRect(nullptr, FALSE);
    h.ctrl.UpdateWindow();
    EXPECT_TRUE(draw.calls.empty());
    RECT pending{};
    EXPECT_FALSE(::GetUpdateRect(h.ctrl.GetSafeHwnd(), &pending, FALSE));
}

TEST(Paint, PainterValidatesToo) {
    CtrlWindowHarness h;
    RecordingDraw draw;
    Paint(h, draw);
    RECT pending{};
    EXPECT_FALSE(::GetUpdateRect(h.ctrl.GetSafeHwnd(), &pending, FALSE));
}

// Paints the whole client in one colour from inside one kind of call, to show that
// the clip holds on real pixels.
class FloodDraw : public RecordingDraw {
public:
    void DrawBegin(PelmoraTabCtrl* c, CDC* dc) override {
        RECT all{0, 0, 200, 400};
        dc->FillSolidRect(&all, RGB(255, 255, 255));
        RecordingDraw::DrawBegin(c, dc);
    }
    void DrawStripe(PelmoraTabCtrl*, CDC* dc, PelmoraTabCtrl::Item* item, bool) override {
        RECT all{0, 0, 200, 400};
        dc->FillSolidRect(&all, item->text == "Item 1" ? RGB(255, 0, 0) : RGB(255, 255, 255));
    }
    void DrawButton(PelmoraTabCtrl*, CDC* dc, PelmoraTabCtrl::Item* item) override {
        RECT all{0, 0, 200, 400};
        if (item->text == "Item 7") dc->FillSolidRect(&all, RGB(0, 0, 255));
    }
};

TEST(Paint, StripesAreClippedToThemselvesButtonsToTheBar) {
    CtrlWindowHarness h;
    FloodDraw draw;
    Paint(h, draw);
    const RECT s1 = h.Item(1)->rect; // 1,222,199,253
    const RECT bar = h.ctrl.GetButtonBarRect();
    struct Probe {
        POINT at;
        COLORREF expected;
    };
    const Probe probes[] = {
        {{s1.left, s1.top}, RGB(255, 0, 0)},
        {{s1.right - 1, s1.bottom - 1}, RGB(255, 0, 0)},
        {{s1.left, s1.top - 1}, RGB(255, 255, 255)},
        {{s1.left, s1.bottom}, RGB(255, 255, 255)},
        {{s1.right, s1.top}, RGB(255, 255, 255)},
        {{bar.left, bar.top}, RGB(0, 0, 255)},            // Item 6's place: the bar clip, not the button's
        {{bar.right - 1, bar.bottom - 1}, RGB(0, 0, 255)},
        {{bar.right, bar.top}, RGB(255, 255, 255)},       // the menu button
        {{bar.left, bar.top - 1}, RGB(255, 255, 255)},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(h.ClientPixel(p.at), p.expected) << p.at.x << "," << p.at.y;
}

} // namespace

namespace {

// The buffer is kept between paints, so a paint draws only the elements reaching into its
// update area: a stripe's own rectangle brings its stripe and the border (which spans the
// client area) and nothing else; a part of the bar brings the bar and the buttons there.
TEST(Paint, OnlyElementsInTheUpdateAreaAreDrawn) {
    CtrlWindowHarness h;
    RecordingDraw draw;
    Paint(h, draw);
    struct Case {
        RECT area;
        Strings names;
    };
    const RECT stripe2 = h.Item(2)->rect;
    const RECT button7 = h.Item(7)->rect;
    const Case cases[] = {
        {stripe2, {"Begin", "Border 0,0,200,400", "Stripe Item 2 sep", "End"}},
        {RECT{button7.left + 2, button7.top, button7.right - 2, button7.bottom},
         {"Begin", "Border 0,0,200,400", "ButtonBar 1,377,177,399", "Button Item 7", "End"}},
        {RECT{150, 10, 160, 20}, {"Begin", "Border 0,0,200,400", "Caption 1,1,199,22", "End"}},
    };
    for (const Case& c : cases) {
        draw.calls.clear();
        h.ctrl.InvalidateRect(&c.area, FALSE);
        h.ctrl.UpdateWindow();
        EXPECT_EQ(draw.Names(), c.names) << c.names[2];
    }
}

// The DC a paint draws on is kept from one paint to the next, but each paint finds it as a
// new memory DC would be (transparent text added), whatever the paint before left in it, and
// it cannot touch anything outside the paint's update area.
class StateLeavingDraw : public RecordingDraw {
public:
    std::vector<std::string> states;
    CPen pen{PS_SOLID, 3, RGB(1, 2, 3)};
    CBrush brush{RGB(4, 5, 6)};

    // The clip as it is with the clip region removed: what the DC may touch at all.
    static std::string StateText(CDC* dc) {
        RECT clip{};
        dc->SelectClipRgn(nullptr);
        dc->GetClipBox(&clip);
        const CPoint at = dc->GetCurrentPosition();
        const CPoint org = dc->GetBrushOrg();
        return std::to_string(dc->GetTextColor()) + " " + std::to_string(dc->GetBkColor()) + " " +
               std::to_string(dc->GetBkMode()) + " " + std::to_string(at.x) + "," + std::to_string(at.y) + " " +
               std::to_string(org.x) + "," + std::to_string(org.y) + " " +
               std::to_string(reinterpret_cast<std::uintptr_t>(dc->GetCurrentPen()->GetSafeHandle())) + " " +
               std::to_string(reinterpret_cast<std::uintptr_t>(dc->GetCurrentBrush()->GetSafeHandle())) + " " +
               std::to_string(reinterpret_cast<std::uintptr_t>(dc->GetCurrentFont()->GetSafeHandle())) + " clip " +
               ctrltest::RectText(clip);
    }
    void DrawBegin(PelmoraTabCtrl* c, CDC* dc) override {
        states.push_back(StateText(dc));
        dc->SetTextColor(RGB(9, 9, 9));
        dc->SetBkColor(RGB(8, 8, 8));
        dc->SetBkMode(OPAQUE);
        dc->SelectObject(&pen);
        dc->SelectObject(&brush);
        dc->MoveTo(7, 7);
        dc->SetBrushOrg(3, 3);
        dc->SaveDC();
        dc->IntersectClipRect(0, 0, 5, 5);
        dc->SaveDC();
        RecordingDraw::DrawBegin(c, dc);
    }
};

TEST(Paint, EachPaintStartsFromANewDcsStateWithinItsArea) {
    CtrlWindowHarness h;
    StateLeavingDraw draw;
    Paint(h, draw);
    CDC fresh;
    ASSERT_TRUE(fresh.CreateCompatibleDC(nullptr));
    fresh.SetBkMode(TRANSPARENT);
    const std::string freshState = StateLeavingDraw::StateText(&fresh);
    const std::string freshPart = freshState.substr(0, freshState.find(" clip "));
    const RECT stripe2 = h.Item(2)->rect;
    const RECT areas[] = {stripe2, RECT{150, 10, 160, 20}, stripe2};
    for (const RECT& area : areas) {
        h.ctrl.InvalidateRect(&area, FALSE);
        h.ctrl.UpdateWindow();
    }
    ASSERT_EQ(draw.states.size(), 4u);
    EXPECT_EQ(draw.states[0], freshPart + " clip 0,0,200,400");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(draw.states[i + 1], freshPart + " clip " + ctrltest::RectText(areas[i])) << i;
}

// Items the layout pushes out of the client area (more stripes than fit) are not drawn.
TEST(Paint, ItemsOutsideTheClientAreaAreNotDrawn) {
    CtrlWindowHarness h(40, 38);
    RecordingDraw draw;
    Paint(h, draw);
    const Strings drawn = draw.Names();
    RECT client{};
    h.ctrl.GetClientRect(&client);
    int shownCount = 0;
    for (int i = 0; i < 38; ++i) {
        RECT common;
        const bool shown = IntersectRect(&common, &h.Item(i)->rect, &client) != FALSE;
        shownCount += shown;
        const std::string stripe = "Stripe Item " + std::to_string(i);
        const bool painted = std::any_of(drawn.begin(), drawn.end(),
                                         [&](const std::string& n) { return n.rfind(stripe + " ", 0) == 0; });
        EXPECT_EQ(painted, shown) << i;
    }
    EXPECT_GT(shownCount, 0);
    EXPECT_LT(shownCount, 38);
    EXPECT_EQ(Only(drawn, "Button Item").size(), 2u);
}

// Without a bitmap for the buffer the sequence still runs, nothing reaches the window,
// and the window is still counted as painted.
TEST(Paint, ZeroSizedControlPaintsSafely) {
    CtrlWindowHarness h;
    h.ctrl.MoveWindow(20, 20, 0, 0, TRUE);
    RecordingDraw draw;
    h.ctrl.SetDraw(&draw);
    h.ctrl.SendMessage(WM_PAINT); // nothing is visible, so nothing would ask for it
    const Strings names = draw.Names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Begin");
    EXPECT_EQ(names.back(), "End");
    RECT pending{};
    EXPECT_FALSE(::GetUpdateRect(h.ctrl.GetSafeHwnd(), &pending, FALSE));
}

} // namespace
