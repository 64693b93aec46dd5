// The owner opening a message box from inside the control's callbacks while the hover
// timer runs: time passes and paints go on inside the box, and a quit request may end
// it. The control comes out with a consistent state, the click's outcome intact and
// nothing left captured or disabled.

#include "tests/control/CountingPane.h"

#include "platform/core/WindowApi.h"
#include "platform/widgets/MessageBoxDialog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ctrltest::Center;
using ctrltest::Pane;

enum class Where { CanSelectAllows, CanSelectRefuses, OnSelect };
enum class Ending { Answered, QuitRequested };

class BoxOwner : public PelmoraTabCtrl::Ability, public PelmoraTabCtrl::Notify {
public:
    Where where = Where::OnSelect;
    HWND boxOwner = nullptr;
    int boxes = 0;
    int answer = 0;

    bool CanSelect(PelmoraTabCtrl*, PelmoraTabCtrl::Item*) override {
        if (where == Where::OnSelect) return true;
        Show();
        return where == Where::CanSelectAllows;
    }
    void OnSelect(PelmoraTabCtrl*) override {
        if (where == Where::OnSelect) Show();
    }

private:
    void Show() {
        ++boxes;
        answer = ::MessageBox(boxOwner, "Busy", "Pane", MB_OK);
    }
};

struct ModalCase {
    const char* name;
    Where where;
    Ending ending;
    bool selects;
};

const ModalCase kCases[] = {
    {"canSelectAllowsAnswered", Where::CanSelectAllows, Ending::Answered, true},
    {"canSelectRefusesAnswered", Where::CanSelectRefuses, Ending::Answered, false},
    {"onSelectAnswered", Where::OnSelect, Ending::Answered, true},
    {"canSelectAllowsQuit", Where::CanSelectAllows, Ending::QuitRequested, true},
    {"onSelectQuit", Where::OnSelect, Ending::QuitRequested, true},
};

class ModalCallback : public testing::TestWithParam<ModalCase> {};

TEST_P(ModalCallback, BoxWithTimersAndPaintsRunningLeavesAConsistentControl) {
    const ModalCase& c = GetParam();
    Pane p;
    BoxOwner owner;
    owner.where = c.where;
    owner.boxOwner = p.parent.GetSafeHwnd();
    p.ctrl.SetAbility(&owner);
    p.ctrl.SetNotify(&owner);
    PelmoraTabCtrl::Item* target = p.ctrl.GetItem(3);
    PelmoraTabCtrl::Item* before = p.ctrl.GetSelected();

    int idle = 0;
    p.screen->SetIdleHandler([&] {
        ++idle;
        if (idle == 1) {
            // Inside the box: the hover timer and paints of the pane go on.
            p.screen->Advance(1000);
            p.ctrl.InvalidateRect(nullptr, FALSE);
            p.screen->Pump();
            // Input keeps coming to the box's loop (an idle loop with nothing to wait
            // for gives up, as a box no user can reach would).
            p.MoveTo(Center(target->rect));
        } else if (c.ending == Ending::QuitRequested) {
            ::PostQuitMessage(7);
        } else {
            p.screen->Key(VK_RETURN);
        }
    });
    p.MoveTo(Center(target->rect));
    p.screen->Advance(50);
    ASSERT_TRUE(MessageLoop::Instance().HasTimer(p.ctrl.GetSafeHwnd(), PelmoraTabCtrl::HoverTimerId))
        << "the hover timer runs when the box opens";
    p.screen->Press(MouseButton::Left);
    p.screen->Release(MouseButton::Left);
    p.screen->SetIdleHandler(nullptr);

    EXPECT_EQ(owner.boxes, 1);
    EXPECT_GE(idle, 2) << "the box ran a loop of its own; answer " << owner.answer;
    EXPECT_EQ(p.ctrl.GetSelected(), c.selects ? target : before);
    EXPECT_EQ(p.ctrl.GetItemCount(), 8);
    EXPECT_TRUE(p.ctrl.GetPushed().IsNone());
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_TRUE(p.parent.IsWindowEnabled());
    if (c.ending == Ending::QuitRequested) {
        // The quit was handed on to the outer loop, not swallowed by the box.
        EXPECT_TRUE(MessageLoop::Instance().QuitPending());
    }
    // The pane still answers the mouse afterwards.
    MessageLoop::Instance().Reset();
    p.ctrl.SetAbility(nullptr);
    p.ctrl.SetNotify(nullptr);
    PelmoraTabCtrl::Item* next = p.ctrl.GetItem(1);
    p.MoveTo(Center(next->rect));
    p.screen->Press(MouseButton::Left);
    p.screen->Release(MouseButton::Left);
    EXPECT_EQ(p.ctrl.GetSelected(), next);
}

INSTANTIATE_TEST_SUITE_P(Table, ModalCallback, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
