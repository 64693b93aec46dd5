#pragma once
// Runs the demonstration program's own start-up (App::InitInstance and the modal main
// dialog) on a headless screen and drives it as a user would: each step runs at one
// moment when the loop that is waiting (the dialog's, a message box's, a menu's) has
// nothing left to do, and its input is handled by that loop after the step returns.
// After the last step the main dialog is asked to close, which saves the arrangement.

#include "demo/App.h"
#include "demo/Dialog.h"
#include "demo/ManageDialog.h"
#include "demo/ResourceIds.h"
#include "platform/core/WindowApi.h"
#include "platform/widgets/MessageBoxLog.h"
#include "platform/widgets/PopupMenuWindow.h"
#include "support/HeadlessTest.h"
#include "support/TempFolder.h"

#include <functional>
#include <string>
#include <vector>

class DemoTest : public HeadlessTest {
protected:
    using Item = PelmoraTabCtrl::Item;
    using Step = std::function<void()>;

    void SetUp() override {
        HeadlessTest::SetUp();
        MessageBoxLog::Clear();
    }
    void TearDown() override {
        screen->SetIdleHandler({});
        MessageBoxLog::Clear();
        HeadlessTest::TearDown();
    }

    // One run of the program with its profile below `profile`. Every step must run;
    // a step left over means the program ended (or hung in a loop) before it.
    void Run(std::vector<Step> steps) {
        App app;
        app.SetProfileFolder(profile.Path());
        if (!profileFile.empty())
            app.SetProfilePath(profileFile);
        std::size_t next = 0;
        int idleAfterClose = -1;
        screen->SetIdleHandler([&] {
            if (next < steps.size()) {
                repeat_ = false;
                steps[next]();
                if (!repeat_ || ++repeats_ > kMaxRepeats) {
                    next++;
                    repeats_ = 0;
                }
            } else if (idleAfterClose < 0) {
                idleAfterClose = 0;
                if (MainDialog() && closeWhenDone)
                    screen->RequestClose(MainDialog()->GetSafeHwnd());
            } else if (++idleAfterClose > (closeWhenDone ? 20 : kMaxRepeats)) {
                // Still open (a box left open by a failing step?): end every loop.
                ADD_FAILURE() << "the program did not close";
                ::PostQuitMessage(0);
            }
        });
        // A step need not cause input: a ticking timer keeps the loops waiting (and
        // asking for the next step) instead of finding nothing will ever come.
        const UINT_PTR keepAlive = ::SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {});
        app.InitInstance();
        ::KillTimer(nullptr, keepAlive);
        screen->SetIdleHandler({});
        EXPECT_EQ(next, steps.size()) << "steps run before the program ended";
    }

    // A step that waits: it runs again at every idle moment until `done` holds.
    Step WaitUntil(std::function<bool()> done) {
        return [this, done] {
            if (done())
                return;
            if (repeats_ >= kMaxRepeats)
                ADD_FAILURE() << "waited in vain";
            else
                repeat_ = true;
        };
    }

    static Dialog* MainDialog() {
        CWinApp* app = AfxGetApp();
        return app ? dynamic_cast<Dialog*>(app->m_pMainWnd) : nullptr;
    }
    static PelmoraTabCtrl& Ctrl() { return MainDialog()->GetTabCtrl(); }

    static Item* ItemNamed(const std::string& text) {
        PelmoraTabCtrl& c = Ctrl();
        for (int i = 0; i < c.GetItemCount(); ++i)
            if (c.GetItemText(c.GetItem(static_cast<unsigned>(i))) == text)
                return c.GetItem(static_cast<unsigned>(i));
        ADD_FAILURE() << "no item " << text;
        return nullptr;
    }
    static std::string SelectedText() {
        Item* s = Ctrl().GetSelected();
        return s ? Ctrl().GetItemText(s) : std::string("(none)");
    }
    // The centre of an item's stripe or button on the screen.
    static POINT ItemPoint(const std::string& text) {
        Item* item = ItemNamed(text);
        const RECT& r = item->rect;
        return OnScreen(Ctrl().GetSafeHwnd(), POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    void ClickItem(const std::string& text, MouseButton button = MouseButton::Left) {
        screen->Click(ItemPoint(text), button);
    }
    // The centre of control `id` of dialog `owner` (the main dialog by default).
    static POINT ControlPoint(int id, CWnd* owner = nullptr) {
        CWnd* parent = owner ? owner : MainDialog();
        CWnd* control = parent->GetDlgItem(id);
        RECT r{};
        control->GetWindowRect(&r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void ClickControl(int id, CWnd* owner = nullptr) { screen->Click(ControlPoint(id, owner)); }
    static bool Checked(int id) {
        return MainDialog()->SendDlgItemMessage(id, BM_GETCHECK) == static_cast<LRESULT>(BST_CHECKED);
    }
    static bool Enabled(int id) { return MainDialog()->GetDlgItem(id)->IsWindowEnabled() != FALSE; }

    // The open "Item's state" dialog, or null.
    static ManageDialog* OpenManageDialog() {
        return dynamic_cast<ManageDialog*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
    }
    // The centre of the control's caption on the screen.
    static POINT CaptionPoint() {
        const RECT& r = Ctrl().GetCaptionRect();
        return OnScreen(Ctrl().GetSafeHwnd(), POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    // Opens the popup menu with a right click on the caption and picks its `index`th
    // command with the keyboard; two steps.
    std::vector<Step> ChooseFromMenu(int index) {
        return {[this] { screen->Click(CaptionPoint(), MouseButton::Right); },
                [this, index] {
                    ASSERT_NE(PopupMenuWindow::Current(), nullptr) << "no popup menu";
                    for (int i = 0; i <= index; ++i)
                        screen->Key(VK_DOWN);
                    screen->Key(VK_RETURN);
                }};
    }

    static std::vector<std::string> MessageTexts() {
        std::vector<std::string> out;
        for (const MessageBoxLog::Record& r : MessageBoxLog::Records())
            out.push_back(r.caption + ": " + r.text);
        return out;
    }

    static std::vector<Step> Join(std::initializer_list<std::vector<Step>> parts) {
        std::vector<Step> all;
        for (const auto& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    }

    TempFolder profile;
    static constexpr int kMaxRepeats = 200;
    // False: after the last step the program is left to end by itself.
    bool closeWhenDone = true;
    bool repeat_ = false;
    int repeats_ = 0;
    // When set, the profile file itself (another program's, for instance).
    std::string profileFile;
};
