/*
 * Opens message boxes from a window's mouse handler and checks how they are answered, what the log
 * records and what happens to the owner meanwhile. A click on the owner enters the box's own
 * message loop and comes back once the box is answered, so a test cannot act on the box after the
 * click. It installs an idle handler or an observer beforehand, which runs while the box is up,
 * and reads the owner's answer after the click.
 */
#include "platform/widgets/MessageBoxDialog.h"

#include "platform/gfx/CDC.h"
#include "platform/gfx/CFont.h"
#include "platform/gfx/GdiFunctions.h"
#include "platform/widgets/MessageBoxLog.h"
#include "WidgetFixture.h"

#include <string>

namespace {

// A window that opens a message box from inside its mouse handler while its own timer
// keeps ticking and its paints keep coming.
class BusyOwner : public HostWindow {
public:
    int ticks = 0;
    int paints = 0;
    // Not a value a message box returns, so a box that was never answered shows up in a
    // comparison.
    int answer = -99;
    UINT type = MB_OK;

protected:
    // MessageBox returns here only after the box has ended. Ticks and paints counted before that
    // were dispatched by the box's loop, inside this handler.
    void OnLButtonDown(UINT, CPoint) override {
        answer = MessageBox("You can not select this item.", "PelmoraTabCtrl::Ability", type);
    }
    void OnTimer(UINT_PTR) override { ++ticks; }
    void OnPaint() override {
        ++paints;
        CWnd::OnPaint();
    }
};

class MessageBoxTest : public WidgetFixture {
protected:
    // The timer runs before a test starts, and the pump deals with the owner's first messages so
    // that they are not taken for ones that came during a box.
    void SetUp() override {
        WidgetFixture::SetUp();
        ASSERT_TRUE(owner.Make(RECT{300, 200, 700, 500}));
        owner.SetTimer(1, 50);
        Pump();
    }
    // Walks the top-level windows from the top of the z-order and returns the first visible one
    // owned by the test's owner, or null when no box is open.
    HWND OpenBox() const {
        for (HWND w = ::GetWindow(owner.GetSafeHwnd(), GW_HWNDFIRST); w; w = ::GetWindow(w, GW_HWNDNEXT))
            if (::GetWindow(w, GW_OWNER) == owner.GetSafeHwnd() && ::IsWindowVisible(w)) return w;
        return nullptr;
    }
    BusyOwner owner;
};

TEST_F(MessageBoxTest, OpenedFromAMouseHandlerWhileTimersAndPaintsGoOn) {
    int ticksBefore = 0, paintsBefore = 0;
    bool sawDisabledOwner = false;
    int idleCalls = 0;
    // The first call notes the counters, asks for a repaint and lets time pass; the second comes
    // after the loop has handled that, and presses Enter. Counting from inside the box keeps
    // earlier ticks and paints out of the result.
    screen->SetIdleHandler([&] {
        ++idleCalls;
        if (idleCalls == 1) {
            ticksBefore = owner.ticks;
            paintsBefore = owner.paints;
            sawDisabledOwner = !owner.IsWindowEnabled();
            owner.Invalidate(FALSE);
            screen->Advance(200);
        } else if (idleCalls == 2) {
            if (const char* dir = std::getenv("PELMORA_SCREENSHOT_DIR"))
                screen->SaveScreenshot(std::string(dir) + "/widgets-messagebox.png");
            screen->Key(VK_RETURN);
        }
    });
    screen->Click(Center(owner.GetSafeHwnd()));
    // The handler refers to this test's locals, so it is removed before they go.
    screen->SetIdleHandler(nullptr);
    EXPECT_EQ(owner.answer, IDOK);
    EXPECT_TRUE(sawDisabledOwner);
    EXPECT_GE(owner.ticks - ticksBefore, 3);  // 200 ms of a 50 ms timer
    EXPECT_GT(owner.paints, paintsBefore);
    EXPECT_TRUE(owner.IsWindowEnabled());
    // An assertion, because the next line takes the first record.
    ASSERT_EQ(MessageBoxLog::Records().size(), 1u);
    const auto& r = MessageBoxLog::Records()[0];
    EXPECT_EQ(r.caption, "PelmoraTabCtrl::Ability");
    EXPECT_EQ(r.text, "You can not select this item.");
    EXPECT_EQ(r.type, static_cast<UINT>(MB_OK));
    EXPECT_EQ(r.owner, owner.GetSafeHwnd());
    EXPECT_TRUE(r.ownerWasDisabled);
    EXPECT_EQ(r.answer, IDOK);
}

TEST_F(MessageBoxTest, WaysToEndABox) {
    struct Case {
        const char* what;
        UINT type;
        UINT key;  // 0: the close box
        int answer;
    };
    const Case cases[] = {
        {"Enter on OK", MB_OK, VK_RETURN, IDOK},
        {"Escape on a lone OK", MB_OK, VK_ESCAPE, IDOK},
        {"the close box on a lone OK", MB_OK, 0, IDOK},
        {"Escape with Cancel", MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
        {"Enter picks the default button", MB_OKCANCEL | MB_DEFBUTTON2, VK_RETURN, IDCANCEL},
        {"Enter on Yes", MB_YESNO, VK_RETURN, IDYES},
    };
    for (const Case& c : cases) {
        owner.type = c.type;
        // Looks for the box on each call, since the loop can also be idle when none is open.
        screen->SetIdleHandler([&] {
            if (HWND box = OpenBox()) {
                if (c.key) screen->Key(c.key);
                else screen->RequestClose(box);
            }
        });
        screen->Click(Center(owner.GetSafeHwnd()));
        screen->SetIdleHandler(nullptr);
        EXPECT_EQ(owner.answer, c.answer) << c.what;
        EXPECT_EQ(OpenBox(), nullptr) << c.what;
    }
}

TEST_F(MessageBoxTest, AnObserverAnswersAndTheBoxShowsItsText) {
    std::string seenText;
    ScopedMessageBoxObserver answer([&](const MessageBoxLog::Record& r) -> std::optional<int> {
        seenText = r.text;
        if (HWND box = OpenBox()) {
            RECT rc{};
            ::GetWindowRect(box, &rc);
            // The centres are compared with a tolerance of 2 because halving the sums rounds.
            RECT ownerRect{};
            owner.GetWindowRect(&ownerRect);
            // Centred on its owner.
            EXPECT_NEAR((rc.left + rc.right) / 2, (ownerRect.left + ownerRect.right) / 2, 2);
            // Wide enough for its title in a window manager's bold caption font beside an
            // icon and three boxes (about a fifth wider than the regular face, 100 px).
            CDC screenDc;
            screenDc.AttachToScreen();
            screenDc.SelectObject(CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
            const int title = screenDc.GetTextExtent("PelmoraTabCtrl::Ability").cx;
            screenDc.Detach();
            // The bold caption is reckoned as 6/5 of the regular width: a title of 150 asks for a
            // box of at least 180 + 100 = 280.
            EXPECT_GE(RectWidth(rc), title * 6 / 5 + 100);
        }
        return IDOK;
    });
    screen->Click(Center(owner.GetSafeHwnd()));
    EXPECT_EQ(owner.answer, IDOK);
    EXPECT_EQ(seenText, "You can not select this item.");
}

TEST_F(MessageBoxTest, ACloseRequestForTheOwnerDuringTheBox) {
    int idleCalls = 0;
    bool boxAfterRequest = false;
    // The first call asks the owner to close, the second sees whether the box outlived that and
    // answers it with Escape, which means OK for a lone OK button.
    screen->SetIdleHandler([&] {
        ++idleCalls;
        if (idleCalls == 1) {
            screen->RequestClose(owner.GetSafeHwnd());
        } else if (idleCalls == 2) {
            boxAfterRequest = OpenBox() != nullptr;
            if (boxAfterRequest) screen->Key(VK_ESCAPE);
        } else {
            screen->Key(VK_ESCAPE);  // never leave a loop waiting
        }
    });
    // Kept from before the click, because the owner may be destroyed during it and would then have
    // no handle to ask for.
    HWND ownerHwnd = owner.GetSafeHwnd();
    screen->Click(Center(ownerHwnd));
    screen->SetIdleHandler(nullptr);
    // Either the owner ignored the request while disabled and the box was answered, or
    // the owner went and took its box with it; in both cases nothing is left open.
    EXPECT_EQ(OpenBox(), nullptr);
    if (::IsWindow(ownerHwnd)) {
        EXPECT_TRUE(boxAfterRequest);
        EXPECT_EQ(owner.answer, IDOK);
        EXPECT_TRUE(owner.IsWindowEnabled());
    }
    // One call for the request, one for the answer and one to spare; more would mean the box did
    // not react to its key.
    EXPECT_LE(idleCalls, 3);
}

}  // namespace
