// The tooltip refresh at the end of every layout, with a real tooltip control.

#include "tests/control/PaneFixture.h"

#include "platform/widgets/CToolTipCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace pane_test {
namespace {

// Hands out one real tooltip control and answers HasToolTip from a list of refusals.
class TestToolTip : public Ctrl::ToolTip {
public:
    std::vector<const Item*> refused;
    std::vector<const Item*> asked;
    int created = 0;
    bool failCreate = false;
    bool withoutWindow = false;
    bool deleteItemsWhenAsked = false;
    std::unique_ptr<CToolTipCtrl> tip;

    CToolTipCtrl* CreateToolTip(Ctrl* ctrl) override {
        ++created;
        if (failCreate) return nullptr;
        tip = std::make_unique<CToolTipCtrl>();
        if (!withoutWindow && !tip->Create(ctrl, TTS_ALWAYSTIP)) return nullptr;
        return tip.get();
    }
    void DestroyToolTip(CToolTipCtrl* t) override {
        if (t == tip.get()) tip.reset();
    }
    bool HasToolTip(Ctrl* ctrl, Item* item) override {
        asked.push_back(item);
        if (deleteItemsWhenAsked) ctrl->DeleteAllItems();
        return std::find(refused.begin(), refused.end(), item) == refused.end();
    }
};

struct Tool {
    UINT_PTR id;
    std::string text;
    RECT rect;
    friend bool operator==(const Tool&, const Tool&) = default;
};

// The tools registered for `owner`, by id; looks a little past the count so that a gap
// or a stray id shows.
std::vector<Tool> ToolsOf(CToolTipCtrl& tip, CWnd* owner) {
    std::vector<Tool> tools;
    for (UINT_PTR id = 1; id <= static_cast<UINT_PTR>(tip.GetToolCount()) + 2; ++id) {
        char text[TOOLINFO::kTextBuffer] = {};
        TOOLINFO info;
        info.lpszText = text;
        if (tip.GetToolInfo(&info, owner, id)) tools.push_back({id, text, info.rect});
    }
    return tools;
}

class ToolTipRefreshTest : public PaneTest {
protected:
    void SetUp() override {
        PaneTest::SetUp();
        ctrl.SetToolTip(&provider);
    }
    // The window's destruction hands the tooltip control back to the provider, which
    // must still exist then.
    void TearDown() override { ctrl.DestroyWindow(); }

    TestToolTip provider;
};

TEST_F(ToolTipRefreshTest, ToolTipsGoToButtonsWithTextThatTheProviderWants) {
    const std::vector<Item*> items = AddItems("SSBBBB");
    items[3]->text.clear();          // no text: never asked
    provider.refused = {items[4]};   // refused: takes no id
    ctrl.Update();
    // Stripes and buttons without text are never asked.
    EXPECT_EQ(provider.asked, (std::vector<const Item*>{items[2], items[4], items[5]}));
    ASSERT_NE(ctrl.GetToolTipCtrl(), nullptr);
    EXPECT_EQ(ctrl.GetToolTipCtrl(), provider.tip.get());
    const std::vector<Tool> expected{{1, items[2]->text, items[2]->rect},
                                     {2, items[5]->text, items[5]->rect}};
    EXPECT_EQ(ToolsOf(*provider.tip, &ctrl), expected);

    // A rebuild after a change replaces the tools, ids still from 1.
    ctrl.ShowMore();
    ctrl.Update();
    const std::vector<Tool> after{{1, items[5]->text, items[5]->rect}};
    EXPECT_EQ(ToolsOf(*provider.tip, &ctrl), after);
    EXPECT_EQ(provider.tip->GetToolCount(), 1);
    EXPECT_EQ(provider.created, 1);
}

TEST_F(ToolTipRefreshTest, FailedToolTipCreationIsRetriedAtTheNextLayout) {
    provider.failCreate = true;
    AddItems("SB");
    ctrl.Update();
    EXPECT_EQ(ctrl.GetToolTipCtrl(), nullptr);
    provider.failCreate = false;
    ctrl.Update();
    EXPECT_EQ(provider.created, 2);
    ASSERT_NE(ctrl.GetToolTipCtrl(), nullptr);
    EXPECT_EQ(provider.tip->GetToolCount(), 1);
}

TEST_F(ToolTipRefreshTest, ToolTipControlWithoutWindowIsKeptButGetsNoTools) {
    provider.withoutWindow = true;
    AddItems("SB");
    ctrl.Update();
    ctrl.Update();
    EXPECT_EQ(provider.created, 1);
    EXPECT_EQ(ctrl.GetToolTipCtrl(), provider.tip.get());
    EXPECT_TRUE(provider.asked.empty());
}

TEST_F(ToolTipRefreshTest, ProviderDeletingTheItemsEndsTheRefresh) {
    provider.deleteItemsWhenAsked = true;
    AddItems("SBB");
    ctrl.Update();
    EXPECT_EQ(provider.asked.size(), 1u);
    EXPECT_EQ(ctrl.GetItemCount(), 0);
    EXPECT_EQ(provider.tip->GetToolCount(), 0);
}

TEST_F(ToolTipRefreshTest, WithoutProviderRegisteredToolsStay) {
    AddItems("SBB");
    ctrl.Update();
    ASSERT_EQ(provider.tip->GetToolCount(), 2);
    ctrl.SetToolTip(nullptr);
    ctrl.ShowMore();
    ctrl.Update();
    EXPECT_EQ(provider.tip->GetToolCount(), 2);
    ctrl.SetToolTip(&provider);
}

} // namespace
} // namespace pane_test
