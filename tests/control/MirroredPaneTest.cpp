// The pane in a right-to-left window beside the same pane left to right, with the
// demonstration's eight items and pictures: for every layout, button alignment, caption place
// and collapse state, every element shows on the screen at the mirror of its left-to-right
// place about the control's centre line, its pictures read as they are, a press at the
// mirrored point holds the mirrored element, and clicks, a splitter drag and a rest for a
// tooltip there do what they do left to right. Then the keys: Left and Right go where they
// point on the screen; and the overflow menu and the flyout open toward the mirrored side.

#include "tests/control/CtrlRecorders.h"
#include "tests/support/DemoItems.h"
#include "tests/support/SurfacePixels.h"

#include "control/PelmoraTabCtrl.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/CWnd.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Messages.h"
#include "platform/core/WindowApi.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/GdiFunctions.h"
#include "platform/gfx/SysColors.h"
#include "platform/image/GdiplusBitmap.h"
#include "platform/image/Graphics.h"
#include "platform/widgets/CToolTipCtrl.h"
#include "platform/widgets/ToolTipControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
    return os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

using Ctrl = PelmoraTabCtrl;
using HitResult = PelmoraTabCtrl::HitResult;
using ctrltest::FixedMetrics;
using ctrltest::RecordingOwner;

constexpr int kStripes = 5;

// Each element in a flat colour, with its picture at the start and its text after it as a
// style paints them; it keeps where the last paint put every picture and text box.
class PicturePainter : public Ctrl::Draw {
public:
    std::map<std::string, RECT> cells;

    void DrawBegin(Ctrl*, CDC*) override {}
    void DrawEnd(Ctrl*, CDC*) override {}
    void DrawBorder(Ctrl*, CDC* dc, const RECT* r) override { dc->Draw3dRect(r, RGB(40, 40, 40), RGB(40, 40, 40)); }
    void DrawCaption(Ctrl* c, CDC* dc, const RECT* r) override {
        dc->FillSolidRect(r, RGB(30, 60, 120));
        RECT text = *r;
        text.left += 7;
        Text(dc, "caption text", c->GetSelected() ? c->GetSelected()->text : "", text, RGB(255, 255, 255));
    }
    void DrawWindowsArea(Ctrl*, CDC* dc, const RECT* r) override { dc->FillSolidRect(r, RGB(230, 230, 230)); }
    void DrawSplitter(Ctrl*, CDC* dc, const RECT* r) override {
        dc->FillSolidRect(r, RGB(240, 160, 40));
        // A mark off the centre, so that a splitter drawn unmirrored shows.
        dc->FillSolidRect(r->left + 10, r->top + 1, 30, 2, RGB(90, 40, 0));
    }
    void DrawStripe(Ctrl* c, CDC* dc, Ctrl::Item* item, bool) override {
        RECT r = item->rect;
        dc->FillSolidRect(&r, c->GetSelected() == item ? RGB(255, 220, 150) : RGB(180, 210, 245));
        dc->FillSolidRect(r.left, r.bottom - 1, r.right - r.left, 1, RGB(60, 90, 140));
        r.left += 4;
        r.left += Picture(c, dc, item, c->GetLargeImages(), c->GetLargeImageWidth(), c->GetLargeImageHeight(), r);
        Text(dc, "text " + item->text, item->text, r, RGB(0, 0, 0));
    }
    void DrawButton(Ctrl* c, CDC* dc, Ctrl::Item* item) override {
        RECT r = item->rect;
        dc->FillSolidRect(&r, RGB(200, 235, 200));
        // The separator on the side of the bar's start, as the styles have it.
        dc->FillSolidRect(r.left, r.top + 4, 1, r.bottom - r.top - 8, RGB(60, 120, 60));
        r.left += 3;
        Picture(c, dc, item, c->GetSmallImages(), c->GetSmallImageWidth(), c->GetSmallImageHeight(), r);
    }
    void DrawButtonBar(Ctrl*, CDC* dc, const RECT* r) override { dc->FillSolidRect(r, RGB(200, 235, 200)); }
    void DrawMenuButton(Ctrl*, CDC* dc, const RECT* r) override {
        dc->FillSolidRect(r, RGB(150, 90, 170));
        dc->FillSolidRect(r->left + 3, r->top + 3, 4, r->bottom - r->top - 6, RGB(255, 255, 255));
    }

private:
    // The picture's width and the gap after it, 0 without one.
    int Picture(Ctrl*, CDC* dc, Ctrl::Item* item, Gdiplus::Bitmap* strip, int w, int h, const RECT& r) {
        const int index = item->inButtonBar ? item->imageSmall : item->image;
        if (!strip || index < 0 || w <= 0) return 0;
        const RECT cell{r.left, (r.top + r.bottom - h) / 2, r.left + w, (r.top + r.bottom - h) / 2 + h};
        Gdiplus::Graphics graphics(dc->GetSafeHdc());
        graphics.DrawImage(strip, cell.left, cell.top, index * w, 0, w, h, Gdiplus::UnitPixel);
        cells["picture " + item->text] = cell;
        return w + 5;
    }
    void Text(CDC* dc, const std::string& key, const std::string& text, const RECT& box, COLORREF colour) {
        RECT r = box;
        dc->SetTextColor(colour);
        dc->SetBkMode(TRANSPARENT);
        dc->DrawText(text, &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        cells[key] = box;
    }
};

// One real tooltip control; every button has its tip.
class EveryButtonTip : public Ctrl::ToolTip {
public:
    std::unique_ptr<CToolTipCtrl> tip;

    CToolTipCtrl* CreateToolTip(Ctrl* ctrl) override {
        tip = std::make_unique<CToolTipCtrl>();
        if (!tip->Create(ctrl, TTS_ALWAYSTIP)) tip.reset();
        return tip.get();
    }
    void DestroyToolTip(CToolTipCtrl* t) override {
        if (t == tip.get()) tip.reset();
    }
    bool HasToolTip(Ctrl*, Ctrl::Item*) override { return true; }
};

enum class Caption { Top, Bottom, Hidden };
enum class Collapse { Off, Expanded, Collapsed };

struct Case {
    Ctrl::Layout layout;
    Ctrl::ButtonsAlign align;
    Caption caption;
    Collapse collapse;
    Ctrl::CollapseEdge edge;
};

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    const Case& c = info.param;
    static const char* layouts[] = {"WindowsSplitterStripesButtons", "WindowsSplitterButtonsStripes",
                                    "ButtonsStripesSplitterWindows", "StripesButtonsSplitterWindows"};
    std::string name = layouts[c.layout];
    name += c.align == Ctrl::ButtonsAlignRight ? "_AlignRight" : "_AlignLeft";
    name += c.caption == Caption::Top ? "_CaptionTop" : c.caption == Caption::Bottom ? "_CaptionBottom" : "_NoCaption";
    if (c.collapse != Collapse::Off) {
        name += c.collapse == Collapse::Expanded ? "_Collapsible" : "_Collapsed";
        name += c.edge == Ctrl::CollapseToLeft ? "ToLeft" : "ToRight";
    }
    return name;
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (Ctrl::Layout layout : {Ctrl::WindowsSplitterStripesButtons, Ctrl::WindowsSplitterButtonsStripes,
                                Ctrl::ButtonsStripesSplitterWindows, Ctrl::StripesButtonsSplitterWindows})
        for (Ctrl::ButtonsAlign align : {Ctrl::ButtonsAlignRight, Ctrl::ButtonsAlignLeft})
            for (Caption caption : {Caption::Top, Caption::Bottom, Caption::Hidden})
                cases.push_back({layout, align, caption, Collapse::Off, Ctrl::CollapseToLeft});
    // The collapse button in the caption or the bar, and the collapsed bar, from either edge.
    for (Collapse collapse : {Collapse::Expanded, Collapse::Collapsed})
        for (Ctrl::CollapseEdge edge : {Ctrl::CollapseToLeft, Ctrl::CollapseToRight})
            for (Caption caption : {Caption::Top, Caption::Hidden})
                cases.push_back({Ctrl::WindowsSplitterStripesButtons, Ctrl::ButtonsAlignRight, caption, collapse, edge});
    return cases;
}

// A parent window at `x` holding the pane at (20, 20), 200 x 400, off the parent's centre so
// that a pane placed unmirrored shows in the wrong place.
class Pane {
public:
    static constexpr int kParentWidth = 280;

    Pane(bool rtl, int x, const Case& c) {
        parent.CreateEx(rtl ? WS_EX_LAYOUTRTL : 0, AfxRegisterWndClass(0, nullptr, ::GetSysColorBrush(COLOR_BTNFACE)),
                        "pane", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{x, 0, x + kParentWidth, 460}, nullptr, 0);
        ctrl.Create(&parent, WS_CHILD | WS_VISIBLE, RECT{20, 20, 220, 420}, 1000);
        ctrl.SetRecalc(&metrics);
        ctrl.SetAbility(&owner);
        ctrl.SetNotify(&owner);
        ctrl.SetDraw(&painter);
        ctrl.SetToolTip(&tips);
        ctrl.LoadLargeImages();
        ctrl.LoadSmallImages();
        ctrl.SetLayout(c.layout);
        ctrl.SetButtonsAlign(c.align);
        ctrl.SetShowCaption(c.caption != Caption::Hidden);
        ctrl.SetCaptionAlign(c.caption == Caption::Bottom ? Ctrl::CaptionAlignBottom : Ctrl::CaptionAlignTop);
        for (const DemoItem& d : kDemoItems) {
            auto w = std::make_unique<CWnd>();
            w->Create(AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))), "", WS_CHILD,
                      RECT{0, 0, 10, 10}, &ctrl, static_cast<UINT>(100 + windows.size()));
            Ctrl::Item* item = ctrl.AddItem(w->GetSafeHwnd(), d.text, d.image, d.image);
            item->disabled = d.disabled;
            windows.push_back(std::move(w));
        }
        ctrl.SetStripeCount(kStripes);
        if (c.collapse != Collapse::Off) {
            ctrl.SetCollapsible(true);
            ctrl.SetCollapseEdge(c.edge);
        }
        ctrl.Update();
        if (c.collapse == Collapse::Collapsed) ctrl.SetCollapsed(true);
        owner.calls.clear();
    }
    ~Pane() {
        ctrl.SetDraw(nullptr);
        ctrl.DestroyWindow();
        for (auto& w : windows) w->DestroyWindow();
        parent.DestroyWindow();
    }
    Pane(const Pane&) = delete;
    Pane& operator=(const Pane&) = delete;

    RECT Window() const {
        RECT r{};
        ::GetWindowRect(ctrl.GetSafeHwnd(), &r);
        return r;
    }
    // A client rectangle of the control on the screen, relative to the control's window.
    RECT Placed(RECT r) const {
        ::MapWindowPoints(ctrl.GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&r), 2);
        const RECT w = Window();
        ::OffsetRect(&r, -w.left, -w.top);
        return r;
    }
    // Every element's rectangle on the screen (relative to the control), by name.
    std::map<std::string, RECT> Elements() const {
        std::map<std::string, RECT> out;
        if (ctrl.GetShowCaption() && !ctrl.IsCollapsed()) out["caption"] = Placed(ctrl.GetCaptionRect());
        if (!ctrl.IsCollapsed()) {
            out["splitter"] = Placed(ctrl.GetSplitterRect());
            out["stripes"] = Placed(ctrl.GetStripesRect());
            out["button bar"] = Placed(ctrl.GetButtonBarRect());
        }
        out["menu button"] = Placed(ctrl.GetMenuButtonRect());
        if (ctrl.GetCollapsible()) out["collapse button"] = Placed(ctrl.GetCollapseButtonRect());
        if (ctrl.IsCollapsed()) out["band"] = Placed(ctrl.GetBandRect());
        for (int i = 0; i < ctrl.GetItemCount(); ++i) {
            const Ctrl::Item* item = ctrl.GetItem(static_cast<unsigned>(i));
            out["item " + item->text] = Placed(item->rect);
        }
        if (const Ctrl::Item* s = ctrl.GetSelected(); s && ::IsWindowVisible(s->wnd)) {
            RECT r{};
            ::GetWindowRect(s->wnd, &r);
            const RECT w = Window();
            ::OffsetRect(&r, -w.left, -w.top);
            out["selected window"] = r;
        }
        for (const auto& [name, cell] : painter.cells) out[name] = Placed(cell);
        return out;
    }
    // A point of the control on the screen; `rel` relative to the control's window.
    POINT OnScreen(POINT rel) const {
        const RECT w = Window();
        return POINT{w.left + rel.x, w.top + rel.y};
    }

    CWnd parent;
    FixedMetrics metrics;
    RecordingOwner owner;
    PicturePainter painter;
    EveryButtonTip tips;
    Ctrl ctrl;
    std::vector<std::unique_ptr<CWnd>> windows;
};

// The mirror of `r` in a width of `w`: edges reflect.
RECT Reflect(const RECT& r, int w) { return RECT{w - r.right, r.top, w - r.left, r.bottom}; }

std::string Named(HitResult hit) {
    if (hit == Ctrl::HitSplitter) return "splitter";
    if (hit == Ctrl::HitMenuButton) return "menu button";
    if (hit == Ctrl::HitCollapseButton) return "collapse button";
    if (hit == Ctrl::HitBand) return "band";
    if (const Ctrl::Item* item = hit.GetItem()) return "item " + item->text;
    return hit.IsNone() ? "none" : "?";
}

class MirroredPane : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        MessageLoop::Instance().Reset();
        screen = std::make_unique<HeadlessBackend>();
        SetBackend(screen.get());
        // Room on both sides of both panes for a flyout.
        ltr = std::make_unique<Pane>(false, 220, GetParam());
        rtl = std::make_unique<Pane>(true, 700, GetParam());
        screen->Pump();
    }
    void TearDown() override {
        ltr.reset();
        rtl.reset();
        screen.reset();
        MessageLoop::Instance().Reset();
    }
    int Width() const { return ltr->Window().right - ltr->Window().left; }
    // The pixel a user sees at the mirror of `rel` (a pixel relative to the left-to-right
    // control) in the right-to-left one.
    POINT MirrorPixel(POINT rel) const { return POINT{Width() - 1 - rel.x, rel.y}; }

    // A point beside the control at the height of `rel`, on no element.
    static POINT Beside(const Pane& pane, POINT rel) {
        const RECT w = pane.Window();
        RECT parent{};
        ::GetWindowRect(pane.parent.GetSafeHwnd(), &parent);
        const LONG outside = w.left - parent.left > 10 ? parent.left + 5 : parent.right - 5;
        return POINT{outside, w.top + rel.y};
    }

    // Presses at `rel` of a pane, reads what it holds, lets go away from every element.
    std::string PressAt(Pane& pane, POINT rel) {
        screen->MoveMouse(pane.OnScreen(rel));
        screen->Press();
        const std::string held = Named(pane.ctrl.GetPushed());
        // Beside the control at the same height: a splitter held there does not move.
        screen->MoveMouse(Beside(pane, rel));
        screen->Release();
        return held;
    }

    std::unique_ptr<HeadlessBackend> screen;
    std::unique_ptr<Pane> ltr;
    std::unique_ptr<Pane> rtl;
};

TEST_P(MirroredPane, ElementsSitMirroredAndAPressAtTheMirroredPointHoldsTheMirroredElement) {
    ASSERT_EQ(rtl->ctrl.GetExStyle() & WS_EX_LAYOUTRTL, WS_EX_LAYOUTRTL) << "the pane inherits its parent's layout";
    ASSERT_EQ(ltr->ctrl.GetExStyle() & WS_EX_LAYOUTRTL, 0u);
    const int w = Width();
    const std::map<std::string, RECT> before = ltr->Elements();
    const std::map<std::string, RECT> mirrored = rtl->Elements();
    ASSERT_FALSE(before.empty());
    for (const auto& [name, r] : before) {
        const auto it = mirrored.find(name);
        ASSERT_NE(it, mirrored.end()) << name << " is not seen right to left";
        EXPECT_EQ(it->second, Reflect(r, w)) << name << " left to right at " << r;
    }
    EXPECT_EQ(mirrored.size(), before.size());

    // Pictures are placed mirrored but keep their pixels' order.
    gfx::SurfacePtr shot = screen->ScreenPicture();
    ASSERT_TRUE(shot);
    const RECT lw = ltr->Window(), rw = rtl->Window();
    int pictures = 0;
    for (const auto& [name, r] : before) {
        if (name.rfind("picture ", 0) != 0) continue;
        ++pictures;
        const RECT m = Reflect(r, w);
        int differing = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = 0; x < r.right - r.left; ++x)
                differing += pixels::Colour(shot.get(), lw.left + r.left + x, lw.top + y) !=
                             pixels::Colour(shot.get(), rw.left + m.left + x, rw.top + y);
        EXPECT_EQ(differing, 0) << name << " reads otherwise right to left";
    }
    if (GetParam().collapse != Collapse::Collapsed) {
        EXPECT_GE(pictures, 7);
    }

    // A press at the mirror of each element's middle pixel.
    for (const auto& [name, r] : before) {
        if (name.rfind("picture ", 0) == 0 || name.rfind("text ", 0) == 0 || name == "stripes" || name == "caption" ||
            name == "selected window" || name == "caption text" || ::IsRectEmpty(&r))
            continue;
        const POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        const std::string held = PressAt(*ltr, at);
        EXPECT_EQ(PressAt(*rtl, MirrorPixel(at)), held) << "pressed at the mirror of " << name;
    }
}

TEST_P(MirroredPane, ClicksAndASplitterDragAtTheMirroredPointsActAsLeftToRight) {
    const std::map<std::string, RECT> before = ltr->Elements();
    // Clicks at `rel`; the flyout's place relative to the control when one opened.
    const auto click = [&](Pane& pane, POINT rel) {
        screen->Click(pane.OnScreen(rel));
        screen->Pump();
        RECT flyout{};
        if (!pane.ctrl.IsFlyoutOpen()) return flyout;
        ::GetWindowRect(pane.ctrl.GetFlyoutWindow(), &flyout);
        ::OffsetRect(&flyout, -pane.Window().left, -pane.Window().top);
        pane.ctrl.CloseFlyout();
        return flyout;
    };
    for (const char* name : {"item Shortcuts", "item Notes", "item Tasks", "menu button"}) {
        const RECT r = before.at(name);
        if (::IsRectEmpty(&r)) continue;
        const POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        const RECT flyout = click(*ltr, at);
        // Beside the bar on the side of the content, which is the other side right to left.
        EXPECT_EQ(click(*rtl, MirrorPixel(at)), ::IsRectEmpty(&flyout) ? flyout : Reflect(flyout, Width()))
            << "the flyout after a click on " << name;
        ASSERT_NE(ltr->ctrl.GetSelected(), nullptr);
        ASSERT_NE(rtl->ctrl.GetSelected(), nullptr);
        EXPECT_EQ(rtl->ctrl.GetSelected()->text, ltr->ctrl.GetSelected()->text) << "after a click on " << name;
    }
    EXPECT_EQ(rtl->owner.calls, ltr->owner.calls);
    EXPECT_FALSE(ltr->owner.calls.empty());

    // The splitter dragged up by two stripes from the mirrored point moves the same way.
    if (ltr->ctrl.IsCollapsed()) return;
    const RECT s = before.at("splitter");
    const POINT grip{(s.left + s.right) / 2, (s.top + s.bottom) / 2};
    const auto drag = [&](Pane& pane, POINT rel) {
        screen->MoveMouse(pane.OnScreen(rel));
        screen->Press();
        screen->MoveMouse(pane.OnScreen(POINT{rel.x, rel.y - 2 * (ltr->metrics.stripe + 1)}));
        screen->Release();
        screen->Pump();
        return pane.ctrl.GetStripeCount();
    };
    const int stripes = ltr->ctrl.GetStripeCount();
    EXPECT_EQ(drag(*rtl, MirrorPixel(grip)), drag(*ltr, grip));
    EXPECT_NE(ltr->ctrl.GetStripeCount(), stripes) << "the drag moved the splitter";
}

TEST_P(MirroredPane, ARestAtTheMirrorOfAButtonShowsItsTipMirrored) {
    // The text shown and where, relative to the control, after a rest at `rel`.
    const auto rest = [&](Pane& pane, POINT rel) {
        screen->MoveMouse(pane.OnScreen(rel));
        screen->Advance(1000);
        const HWND tipWindow = pane.tips.tip ? pane.tips.tip->GetSafeHwnd() : nullptr;
        const ToolTipControl* control = ToolTipControl::Find(tipWindow);
        std::string text = control && control->GetShownText() ? control->GetShownText() : "none";
        RECT r{};
        if (tipWindow && ::IsWindowVisible(tipWindow)) ::GetWindowRect(tipWindow, &r);
        ::OffsetRect(&r, -pane.Window().left, -pane.Window().top);
        screen->MoveMouse(Beside(pane, rel));
        screen->Advance(1000);
        return std::make_pair(text, r);
    };
    int tips = 0;
    for (int i = 0; i < ltr->ctrl.GetItemCount(); ++i) {
        const Ctrl::Item* item = ltr->ctrl.GetItem(static_cast<unsigned>(i));
        if (!(item->inButtonBar || ltr->ctrl.IsCollapsed()) || ::IsRectEmpty(&item->rect)) continue;
        const RECT r = ltr->Placed(item->rect);
        const POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        const auto [text, place] = rest(*ltr, at);
        ASSERT_EQ(text, item->text);
        const auto [mirroredText, mirroredPlace] = rest(*rtl, MirrorPixel(at));
        EXPECT_EQ(mirroredText, text);
        EXPECT_EQ(mirroredPlace, Reflect(place, Width())) << item->text << "'s tip left to right at " << place;
        ++tips;
    }
    EXPECT_GE(tips, 3);
}

TEST_P(MirroredPane, APaneTurnedRightToLeftLooksAsOneMadeSo) {
    for (HWND hwnd : {ltr->parent.GetSafeHwnd(), ltr->ctrl.GetSafeHwnd()})
        ::SetWindowLong(hwnd, GWL_EXSTYLE, ::GetWindowLong(hwnd, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_LAYOUTRTL));
    ltr->ctrl.Update();
    screen->Pump();
    gfx::SurfacePtr shot = screen->ScreenPicture();
    ASSERT_TRUE(shot);
    const RECT turned = ltr->Window(), made = rtl->Window();
    int differing = 0;
    for (int y = 0; y < turned.bottom - turned.top; ++y)
        for (int x = 0; x < turned.right - turned.left; ++x)
            differing += pixels::Colour(shot.get(), turned.left + x, turned.top + y) !=
                         pixels::Colour(shot.get(), made.left + x, made.top + y);
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, MirroredPane, testing::ValuesIn(AllCases()), CaseName);

// --- Keys and menus, on one pane at a time ---

class MirroredKeys : public testing::TestWithParam<std::tuple<bool, Ctrl::ButtonsAlign>> {
protected:
    void SetUp() override {
        MessageLoop::Instance().Reset();
        screen = std::make_unique<HeadlessBackend>();
        SetBackend(screen.get());
        const auto [rtl, align] = GetParam();
        pane = std::make_unique<Pane>(rtl, 220, Case{Ctrl::WindowsSplitterStripesButtons, align, Caption::Top,
                                                     Collapse::Off, Ctrl::CollapseToLeft});
        ASSERT_EQ((pane->ctrl.GetExStyle() & WS_EX_LAYOUTRTL) != 0, rtl);
        screen->Pump();
    }
    void TearDown() override {
        pane.reset();
        screen.reset();
        MessageLoop::Instance().Reset();
    }
    // Where the user sees the element: its left edge on the screen.
    LONG SeenLeft(HitResult e) const {
        const RECT r = e == Ctrl::HitMenuButton ? pane->ctrl.GetMenuButtonRect() : e.GetItem()->rect;
        return pane->Placed(r).left;
    }
    void Chord(UINT key) {
        screen->KeyDown(VK_MENU);
        screen->KeyDown(VK_SHIFT);
        screen->Key(key);
        screen->KeyUp(VK_SHIFT);
        screen->KeyUp(VK_MENU);
        screen->Pump();
    }

    std::unique_ptr<HeadlessBackend> screen;
    std::unique_ptr<Pane> pane;
};

TEST_P(MirroredKeys, LeftAndRightWalkTheBarTowardWhereTheyPointOnTheScreen) {
    Ctrl& ctrl = pane->ctrl;
    ctrl.SetFocus();
    // The bar's elements as the user sees them, left to right.
    std::vector<HitResult> bar{Ctrl::HitMenuButton};
    for (int i = kStripes; i < ctrl.GetItemCount(); ++i) bar.push_back(ctrl.GetItem(static_cast<unsigned>(i)));
    std::sort(bar.begin(), bar.end(), [&](HitResult a, HitResult b) { return SeenLeft(a) < SeenLeft(b); });
    ASSERT_TRUE(ctrl.SetFocusElement(bar.front()));
    for (std::size_t k = 1; k < bar.size(); ++k) {
        screen->Key(VK_RIGHT);
        EXPECT_EQ(ctrl.GetFocusElement(), bar[k]) << "Right, step " << k;
    }
    screen->Key(VK_RIGHT);
    EXPECT_EQ(ctrl.GetFocusElement(), bar.back()) << "the walk stops at the right end";
    for (std::size_t k = bar.size() - 1; k-- > 0;) {
        screen->Key(VK_LEFT);
        EXPECT_EQ(ctrl.GetFocusElement(), bar[k]) << "Left, to " << k;
    }
}

TEST_P(MirroredKeys, TheReorderChordMovesAButtonTowardWhereTheArrowPoints) {
    Ctrl& ctrl = pane->ctrl;
    ctrl.SetReorder(true);
    ctrl.SetFocus();
    Ctrl::Item* moved = ctrl.GetItem(kStripes + 1); // the middle one of three buttons
    ASSERT_TRUE(moved->inButtonBar);
    ASSERT_TRUE(ctrl.SetFocusElement(moved));
    const LONG start = SeenLeft(moved);
    Chord(VK_RIGHT);
    EXPECT_GT(SeenLeft(moved), start) << "Alt+Shift+Right moves it right on the screen";
    Chord(VK_LEFT);
    EXPECT_EQ(SeenLeft(moved), start);
    Chord(VK_LEFT);
    EXPECT_LT(SeenLeft(moved), start) << "Alt+Shift+Left moves it left on the screen";
    EXPECT_EQ(ctrl.GetFocusElement(), HitResult(moved));
}

INSTANTIATE_TEST_SUITE_P(Table, MirroredKeys,
                         testing::Combine(testing::Bool(), testing::Values(Ctrl::ButtonsAlignRight, Ctrl::ButtonsAlignLeft)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "RightToLeft" : "LeftToRight") +
                                    (std::get<1>(info.param) == Ctrl::ButtonsAlignRight ? "_AlignRight" : "_AlignLeft");
                         });

// In the collapsed bar's column the key that points along the reading goes on down it: Right
// left to right, Left right to left.
TEST(MirroredCollapsedBar, TheArrowAlongTheReadingStepsDownTheColumn) {
    for (bool rtl : {false, true}) {
        MessageLoop::Instance().Reset();
        HeadlessBackend screen;
        SetBackend(&screen);
        {
            Pane pane(rtl, 220, Case{Ctrl::WindowsSplitterStripesButtons, Ctrl::ButtonsAlignRight, Caption::Top,
                                     Collapse::Collapsed, Ctrl::CollapseToLeft});
            pane.ctrl.SetFocus();
            ASSERT_TRUE(pane.ctrl.SetFocusElement(pane.ctrl.GetItem(3)));
            const UINT forward = rtl ? VK_LEFT : VK_RIGHT, back = rtl ? VK_RIGHT : VK_LEFT;
            screen.Key(forward);
            EXPECT_EQ(pane.ctrl.GetFocusElement(), HitResult(pane.ctrl.GetItem(4))) << (rtl ? "right to left" : "left to right");
            screen.Key(back);
            screen.Key(back);
            EXPECT_EQ(pane.ctrl.GetFocusElement(), HitResult(pane.ctrl.GetItem(2))) << (rtl ? "right to left" : "left to right");
        }
        SetBackend(nullptr);
        MessageLoop::Instance().Reset();
    }
}

// The collapsed bar's menu of the buttons that found no room opens beside the menu button on
// the side of the content, on the screen's other side right to left.
TEST(MirroredMenus, TheOverflowMenuOpensMirrored) {
    MessageLoop::Instance().Reset();
    HeadlessBackend screen;
    SetBackend(&screen);
    const Case c{Ctrl::WindowsSplitterStripesButtons, Ctrl::ButtonsAlignRight, Caption::Top, Collapse::Collapsed,
                 Ctrl::CollapseToLeft};
    RECT menus[2]{};
    RECT panes[2]{};
    for (bool rtl : {false, true}) {
        Pane pane(rtl, 220, c);
        // Buttons 40 high leave room for seven of the eight.
        pane.metrics.bar = 40;
        pane.ctrl.Update();
        screen.Pump();
        ASSERT_EQ(pane.ctrl.GetOverflowItems().size(), 1u);
        const HWND parent = pane.parent.GetSafeHwnd();
        RECT& menu = menus[rtl];
        screen.SetIdleHandler([&] {
            for (const HeadlessBackend::TopLevel* t : screen.TopLevels())
                if (t->visible && t->hwnd != parent && ::IsRectEmpty(&menu)) ::GetWindowRect(t->hwnd, &menu);
            screen.Key(VK_ESCAPE);
        });
        const RECT button = pane.Placed(pane.ctrl.GetMenuButtonRect());
        screen.Click(pane.OnScreen(POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2}));
        screen.SetIdleHandler(nullptr);
        panes[rtl] = pane.Window();
        ASSERT_FALSE(::IsRectEmpty(&menu)) << (rtl ? "right to left" : "left to right");
        ::OffsetRect(&menu, -panes[rtl].left, 0);
    }
    EXPECT_EQ(menus[1], Reflect(menus[0], panes[0].right - panes[0].left));
    SetBackend(nullptr);
    MessageLoop::Instance().Reset();
}

} // namespace
