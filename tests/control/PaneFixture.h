#pragma once
// A control on the headless window system with real child windows as its items, and
// metric providers for deterministic layouts.

#include "control/PelmoraTabCtrl.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/CWnd.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/WindowApi.h"
#include "platform/gfx/SysColors.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
    return os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace pane_test {

using Ctrl = PelmoraTabCtrl;
using Item = PelmoraTabCtrl::Item;

// Fixed metrics, what 24 x 24 and 16 x 16 pictures and 13-pixel fonts give, so that every
// rectangle can be worked out by hand.
struct Metrics {
    int border = 1;
    int caption = 21;
    int splitter = 6;
    int stripe = 30;
    int button = 22;
    int buttonWidth = 28;
    int menuButtonWidth = 22;
};

class FixedRecalc : public Ctrl::IRecalc {
public:
    Metrics m;
    int GetBorderWidth(Ctrl*, IRecalc*) override { return m.border; }
    int GetCaptionHeight(Ctrl*, IRecalc*) override { return m.caption; }
    int GetSplitterHeight(Ctrl*, IRecalc*) override { return m.splitter; }
    int GetStripeHeight(Ctrl*, IRecalc*) override { return m.stripe; }
    int GetButtonHeight(Ctrl*, IRecalc*) override { return m.button; }
    int GetButtonWidth(Ctrl*, IRecalc*) override { return m.buttonWidth; }
    int GetMenuButtonWidth(Ctrl*, IRecalc*) override { return m.menuButtonWidth; }
};

// An item's child window that counts how often it was moved or resized and shown or
// hidden.
class ItemWindow : public CWnd {
public:
    int moves = 0; // WM_MOVE and WM_SIZE
    int shows = 0;
    int hides = 0;
    std::function<void()> onShow; // run when the window is being shown

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MOVE || message == WM_SIZE) {
            ++moves;
        } else if (message == WM_SHOWWINDOW) {
            ++(wParam ? shows : hides);
            if (wParam && onShow) onShow();
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A fresh headless screen for each test, so that no test sees another's windows.
inline std::unique_ptr<HeadlessBackend> InstallScreen() {
    MessageLoop::Instance().Reset();
    auto screen = std::make_unique<HeadlessBackend>();
    SetBackend(screen.get());
    return screen;
}

// Items are given as letters, one per item in display order: 'S' a stripe, 'B' a button,
// lower case the same but hidden.
class PaneTest : public ::testing::Test {
protected:
    static constexpr RECT kCtrlRect{0, 0, 200, 400};
    // Item windows are filled with these colours in turn, so that pixels show which one
    // sits where.
    static constexpr int kItemColours[] = {COLOR_HIGHLIGHT, COLOR_INFOBK, COLOR_WINDOW};

    void SetUp() override {
        const LPCTSTR cls = AfxRegisterWndClass(0, nullptr, nullptr, nullptr);
        ASSERT_TRUE(parent.CreateEx(0, cls, "parent", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 600},
                                    nullptr, 0));
        // The fixed metrics from the start, so that no layout measures fonts.
        ctrl.SetRecalc(&recalc);
        ASSERT_TRUE(ctrl.Create(&parent, WS_CHILD | WS_VISIBLE, kCtrlRect, 1000));
    }

    // The item's window gets the id 100 + its number unless `id` is given.
    Item* Add(const char* text = "item", int id = -1) {
        auto wnd = std::make_unique<ItemWindow>();
        const int colour = kItemColours[windows.size() % std::size(kItemColours)];
        const LPCTSTR cls = AfxRegisterWndClass(0, nullptr, ::GetSysColorBrush(colour), nullptr);
        const UINT windowId = id >= 0 ? static_cast<UINT>(id) : 100 + static_cast<UINT>(windows.size());
        EXPECT_TRUE(wnd->Create(cls, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, &ctrl, windowId));
        const int index = static_cast<int>(windows.size());
        Item* item = ctrl.AddItem(wnd->GetSafeHwnd(), text, index, index);
        windows.push_back(std::move(wnd));
        return item;
    }

    // Adds one item per letter and sets its flags; no layout runs.
    std::vector<Item*> AddItems(const std::string& letters) {
        std::vector<Item*> added;
        for (char c : letters) {
            Item* item = Add(("item " + std::to_string(windows.size())).c_str());
            item->inButtonBar = c == 'B' || c == 'b';
            item->visible = c == 'S' || c == 'B';
            added.push_back(item);
        }
        return added;
    }

    ItemWindow& WindowOf(const Item* item) {
        for (auto& w : windows)
            if (w->GetSafeHwnd() == item->wnd) return *w;
        ADD_FAILURE() << "no window for item";
        return *windows.front();
    }

    // The item's window in the control's client coordinates.
    RECT PlaceOf(const Item* item) {
        RECT r{};
        ::GetWindowRect(item->wnd, &r);
        ::MapWindowPoints(nullptr, ctrl.GetSafeHwnd(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    std::string Flags() {
        std::string s;
        for (int i = 0; i < ctrl.GetItemCount(); ++i) {
            const Item* item = ctrl.GetItem(static_cast<unsigned>(i));
            const char c = item->inButtonBar ? 'B' : 'S';
            s += item->visible ? c : static_cast<char>(c - 'A' + 'a');
        }
        return s;
    }

    std::unique_ptr<HeadlessBackend> screen = InstallScreen();
    CWnd parent;
    Ctrl ctrl;
    FixedRecalc recalc;
    std::vector<std::unique_ptr<ItemWindow>> windows;
};

} // namespace pane_test
