/*
 * Exercises the rows, focus, selection and scroll position of a list view's model without any
 * window. The tests change a model through its public calls and read the row texts back in order.
 * Much of what they pin down is how the indices the model holds follow their rows when others come
 * and go.
 */
#include "platform/widgets/ListViewModel.h"

#include <gtest/gtest.h>

namespace {

ListViewModel::Row Text(const char* t) {
    ListViewModel::Row r;
    r.text = t;
    return r;
}

// Flattens the model to its texts, so one comparison covers count, order and content together.
std::vector<std::string> Texts(const ListViewModel& m) {
    std::vector<std::string> out;
    for (int i = 0; i < m.GetRowCount(); ++i) out.push_back(m.GetRow(i)->text);
    return out;
}

TEST(ListViewModel, InsertAtAnIndexShiftsTheRowsAfterIt) {
    struct Case {
        int index;
        int expectedIndex;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {0, 0, {"x", "a", "b"}},
        {1, 1, {"a", "x", "b"}},
        {2, 2, {"a", "b", "x"}},
        {99, 2, {"a", "b", "x"}},  // past the end appends
        {-1, -1, {"a", "b"}},      // negative fails and changes nothing
    };
    for (const Case& c : cases) {
        ListViewModel m;
        m.InsertRow(0, Text("a"));
        m.InsertRow(1, Text("b"));
        // The result is the index the row really got: 99 on a two-row list reports 2, and a
        // refused insert reports -1.
        EXPECT_EQ(m.InsertRow(c.index, Text("x")), c.expectedIndex) << c.index;
        EXPECT_EQ(Texts(m), c.expected) << c.index;
    }
}

TEST(ListViewModel, RowsInsertedAtZeroShowNewestFirst) {
    ListViewModel m;
    for (const char* t : {"11111111111", "22222222222", "33333333333"}) m.InsertRow(0, Text(t));
    EXPECT_EQ(Texts(m), (std::vector<std::string>{"33333333333", "22222222222", "11111111111"}));
}

TEST(ListViewModel, DeleteKeepsFocusAndSelectionOnTheirRows) {
    ListViewModel m;
    for (const char* t : {"a", "b", "c", "d"}) m.InsertRow(m.GetRowCount(), Text(t));
    // Focus is expected to move along with the selection here, and both must follow "c" from index
    // 2 to 1 once "a" is deleted.
    m.SelectOnly(2);  // "c"
    EXPECT_TRUE(m.DeleteRow(0));
    EXPECT_EQ(m.GetFocused(), 1);
    EXPECT_EQ(m.GetNextSelected(-1), 1);
    EXPECT_EQ(m.GetRow(1)->text, "c");
    // Three rows are left, so index 3 is just past the end.
    EXPECT_FALSE(m.DeleteRow(3));
    EXPECT_FALSE(m.DeleteRow(-1));
    EXPECT_TRUE(m.DeleteRow(1));  // the focused row itself
    EXPECT_EQ(m.GetNextSelected(-1), -1);
    // The selection goes with its row, but the focus stays at index 1, which now holds "d".
    EXPECT_EQ(m.GetFocused(), 1);
    m.DeleteAllRows();
    EXPECT_EQ(m.GetRowCount(), 0);
    EXPECT_EQ(m.GetFocused(), -1);
}

TEST(ListViewModel, SelectionModes) {
    struct Case {
        ListViewModel::Selection mode;
        std::vector<int> select;  // -1 selects every row
        int expectedCount;
        int expectedFirst;
    };
    using S = ListViewModel::Selection;
    const Case cases[] = {
        {S::Multiple, {0, 2}, 2, 0},
        {S::Single, {0, 2}, 1, 2},
        {S::Multiple, {-1}, 3, 0},
        {S::Single, {-1}, 0, -1},  // "all rows" in a single-selection list selects none
        {S::Single, {1, -1}, 0, -1},
    };
    for (const Case& c : cases) {
        ListViewModel m(c.mode);
        for (const char* t : {"a", "b", "c"}) m.InsertRow(m.GetRowCount(), Text(t));
        // A Single list keeps the latest choice, so selecting 0 and then 2 leaves row 2. Index -1
        // reports success in both modes, yet in a Single list it also drops an earlier selection,
        // as {1, -1} shows.
        for (int i : c.select) EXPECT_TRUE(m.SetSelected(i, true));
        EXPECT_EQ(m.GetSelectedCount(), c.expectedCount);
        EXPECT_EQ(m.GetNextSelected(-1), c.expectedFirst);
    }
}

TEST(ListViewModel, GetNextSelectedWalksForward) {
    ListViewModel m;
    for (const char* t : {"a", "b", "c", "d"}) m.InsertRow(m.GetRowCount(), Text(t));
    m.SetSelected(1, true);
    m.SetSelected(3, true);
    // The search starts after the given index, so -1 includes row 0, and feeding each result back
    // in walks the selection until -1 ends it.
    EXPECT_EQ(m.GetNextSelected(-1), 1);
    EXPECT_EQ(m.GetNextSelected(1), 3);
    EXPECT_EQ(m.GetNextSelected(3), -1);
}

TEST(ListViewModel, ScrollingStaysInRange) {
    ListViewModel m;
    for (int i = 0; i < 10; ++i) m.InsertRow(i, Text("r"));
    struct Case {
        int scrollTo;
        int ensure;  // -1: none
        int expectedTop;
    };
    // Ten rows with four visible make 10 - 4 = 6 the last top index, so 9 is cut to 6. Ensuring
    // row 9 from top 0 scrolls to 9 - 4 + 1 = 6, row 2 from top 6 scrolls up to 2, and row 4 is
    // already in view from top 2, so nothing moves.
    const Case cases[] = {{-5, -1, 0}, {3, -1, 3}, {9, -1, 6}, {0, 9, 6}, {6, 2, 2}, {2, 4, 2}};
    for (const Case& c : cases) {
        m.ScrollTo(c.scrollTo, 4);
        if (c.ensure >= 0) m.EnsureVisible(c.ensure, 4);
        EXPECT_EQ(m.GetTopIndex(), c.expectedTop) << c.scrollTo << " " << c.ensure;
    }
    m.ScrollTo(6, 4);
    for (int i = 0; i < 8; ++i) m.DeleteRow(0);
    // Two rows remain, so a top index left at 6 would point past the last one.
    EXPECT_LE(m.GetTopIndex(), 1);
}

}  // namespace
