// Saving and loading the arrangement through the application's profile: the bytes
// written, the arrangement restored, and every invalid value refused without a trace.

#include "tests/control/CtrlWindowHarness.h"
#include "tests/control/TestProfile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using ctrltest::CtrlWindowHarness;
using ctrltest::TestProfile;
using Bytes = std::vector<std::uint8_t>;

// Ids 100, 101, 102: 100 a shown stripe (selected), 101 a hidden stripe, 102 a shown button.
const Bytes kStripeHiddenStripeAndButton = {0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00, 0x00,
                        0x01, 0x65, 0x00, 0x00, 0x00, 0x00, 0x00, 0x66, 0x00, 0x00, 0x00, 0x01, 0x01};

// Everything LoadState may change, to prove that a refused value changed nothing.
struct Snapshot {
    // Texts in display order rather than item pointers, so that snapshots of two different
    // harnesses can be compared.
    std::vector<std::string> order;
    std::vector<int> flags; // inButtonBar * 4 + visible * 2 + disabled
    // What the windows themselves report. An item can be visible in the control while its window
    // is hidden because another item is selected.
    std::vector<bool> windowsShown;
    std::string selected;

    // Walks the items by their current position and reads both the control's flags and the real
    // window state, so a load that touches only one of the two still shows.
    static Snapshot Of(CtrlWindowHarness& h) {
        Snapshot s;
        for (int i = 0; i < h.ctrl.GetItemCount(); ++i) {
            auto* item = h.Item(i);
            s.order.push_back(item->text);
            // Packs the flags into one number: a hidden stripe gives 0, a shown stripe 2, a shown
            // button 6, and disabled adds 1.
            s.flags.push_back(item->inButtonBar * 4 + item->visible * 2 + item->disabled);
            s.windowsShown.push_back(::IsWindowVisible(item->wnd) != FALSE);
        }
        s.selected = h.SelectedText();
        return s;
    }
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

TEST(SaveState, WritesAStripeAHiddenStripeAndAButtonByteForByte) {
    TestProfile profile;
    CtrlWindowHarness h(3, 2);
    h.Item(1)->visible = false;
    h.ctrl.Update();
    ASSERT_EQ(h.SelectedText(), "Item 0");
    ASSERT_TRUE(h.ctrl.SaveState(&profile.app));
    EXPECT_EQ(profile.Read(), kStripeHiddenStripeAndButton);
}

TEST(SaveState, SizesFollowTheItemCount) {
    // Eight bytes of header plus six per item: 8 + 6 * 1 = 14 and 8 + 6 * 8 = 56.
    const std::pair<int, std::size_t> cases[] = {{0, 8}, {1, 14}, {8, 56}};
    for (auto [items, bytes] : cases) {
        TestProfile profile;
        CtrlWindowHarness h(items, items);
        ASSERT_TRUE(h.ctrl.SaveState(&profile.app));
        const Bytes stored = profile.Read();
        EXPECT_EQ(stored.size(), bytes) << items;
        if (items == 0) {
            EXPECT_EQ(stored, (Bytes{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
        }
    }
}

TEST(SaveState, NoApplicationFails) {
    CtrlWindowHarness h(3, 2);
    EXPECT_FALSE(h.ctrl.SaveState(nullptr));
    EXPECT_FALSE(h.ctrl.LoadState(nullptr));
}

TEST(LoadState, RestoresOrderVisibilitySplitAndSelectionOntoAnotherOrder) {
    TestProfile profile;
    CtrlWindowHarness h(3, 3);
    // Starts from another order and with three stripes, so that the order, the hidden item and the
    // button must all come from the stored value.
    h.ctrl.SetItemOrder({h.Item(2), h.Item(0), h.Item(1)}); // 102, 100, 101
    h.ctrl.Update();
    profile.Write(kStripeHiddenStripeAndButton);
    ASSERT_TRUE(h.ctrl.LoadState(&profile.app));
    EXPECT_EQ(Snapshot::Of(h).order, (std::vector<std::string>{"Item 0", "Item 1", "Item 2"}));
    EXPECT_FALSE(h.Item(1)->visible);
    EXPECT_TRUE(h.Item(2)->inButtonBar);
    EXPECT_EQ(h.SelectedText(), "Item 0");
    // Two of the three entries are stripes, but the hidden 101 is not counted.
    EXPECT_EQ(h.ctrl.GetStripeCount(), 1);
    EXPECT_EQ(h.ctrl.GetButtonCount(), 1);
    EXPECT_TRUE(::IsWindowVisible(h.Item(0)->wnd));
    EXPECT_FALSE(::IsWindowVisible(h.Item(2)->wnd));
}

TEST(LoadState, SaveThenLoadRoundTrips) {
    TestProfile profile;
    CtrlWindowHarness h(8, 5);
    h.Item(3)->visible = false;
    h.ctrl.SetItemOrder({h.Item(7), h.Item(6), h.Item(5), h.Item(4), h.Item(3), h.Item(2), h.Item(1), h.Item(0)});
    h.ctrl.Update();
    // Looked up by window id because Item(i) goes by position: after the reversal, 104 stands at
    // position 3.
    h.ctrl.SelectItem(h.ctrl.FindItemByWindowId(104));
    const Snapshot saved = Snapshot::Of(h);
    ASSERT_TRUE(h.ctrl.SaveState(&profile.app));

    // Starts with eight stripes in the default order, so the split, the hidden item, the reversal
    // and the selection have to come from the profile.
    CtrlWindowHarness fresh(8, 8);
    ASSERT_TRUE(fresh.ctrl.LoadState(&profile.app));
    EXPECT_EQ(Snapshot::Of(fresh), saved);
}

TEST(LoadState, HiddenOrDisabledSelectionFallsToTheFirstSelectable) {
    Bytes hiddenSelected = kStripeHiddenStripeAndButton;
    // Byte 4 is the low byte of the selected index, which counts entries from 0 and is not a
    // window id.
    hiddenSelected[4] = 1; // Item 1, stored hidden
    TestProfile profile;
    CtrlWindowHarness h(3, 3);
    profile.Write(hiddenSelected);
    ASSERT_TRUE(h.ctrl.LoadState(&profile.app));
    EXPECT_EQ(h.SelectedText(), "Item 0");

    Bytes disabledSelected = kStripeHiddenStripeAndButton;
    disabledSelected[4] = 2; // Item 2
    profile.Write(disabledSelected);
    // Disabled belongs to the live item, so the load has to look at the items and not only at the
    // stored flags when it picks the selection.
    h.Item(2)->disabled = true;
    ASSERT_TRUE(h.ctrl.LoadState(&profile.app));
    EXPECT_EQ(h.SelectedText(), "Item 0");
    EXPECT_TRUE(h.Item(2)->disabled) << "the disabled flag is not stored";
}

// The stored format reads every negative selectedIndex as "no selection": values
// written elsewhere may carry any of them.
TEST(LoadState, NoSelectionStoredSelectsTheFirstSelectable) {
    for (const std::int32_t none : {-1, -2, -1000, INT32_MIN}) {
        SCOPED_TRACE(none);
        Bytes value = kStripeHiddenStripeAndButton;
        // Low byte first. Going through uint32_t shifts the two's complement pattern, so -2
        // becomes FE FF FF FF.
        for (int i = 0; i < 4; ++i)
            value[static_cast<std::size_t>(4 + i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(none) >> (8 * i));
        TestProfile profile;
        CtrlWindowHarness h(3, 3);
        // Selects something other than the expected result, so a load that left the selection
        // alone would fail below.
        h.ctrl.SelectItem(h.Item(2));
        profile.Write(value);
        ASSERT_TRUE(h.ctrl.LoadState(&profile.app));
        EXPECT_EQ(h.SelectedText(), "Item 0");
        EXPECT_FALSE(::IsWindowVisible(h.Item(2)->wnd));
        EXPECT_FALSE(h.Item(1)->visible);
    }
}

TEST(LoadState, IgnoresBytesAfterTheLastEntry) {
    Bytes longer = kStripeHiddenStripeAndButton;
    // A whole further entry with id 0x99 and one stray byte. The count of 3 ends the entries after
    // 26 bytes, so the unknown id causes no refusal.
    longer.insert(longer.end(), {0x99, 0x00, 0x00, 0x00, 0x01, 0x01, 0x42});
    TestProfile profile;
    CtrlWindowHarness h(3, 3);
    profile.Write(longer);
    EXPECT_TRUE(h.ctrl.LoadState(&profile.app));
    EXPECT_FALSE(h.Item(1)->visible);
}

TEST(LoadState, EmptyControlAcceptsTheEmptyValue) {
    TestProfile profile;
    CtrlWindowHarness h(0, 0);
    // The same eight bytes are refused by a control that has items, as the countZero case below
    // shows.
    profile.Write({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_TRUE(h.ctrl.LoadState(&profile.app));
}

// Builds a stored value without checking it: count is written as given, whatever the number of
// entries, so a case can announce too many or too few. In flags, 2 stands for inButtonBar and 1
// for visible, so 0 is a hidden stripe and 1 a shown one.
Bytes Entries(std::int32_t count, std::int32_t selected, std::vector<std::pair<std::int32_t, int>> entries) {
    Bytes b;
    auto put = [&](std::int32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    };
    put(count);
    put(selected);
    for (auto [id, flags] : entries) {
        put(id);
        b.push_back(static_cast<std::uint8_t>(flags >> 1)); // inButtonBar
        b.push_back(static_cast<std::uint8_t>(flags & 1));  // visible
    }
    return b;
}

// One row of the table below. The rows are globals built partly from kStripeHiddenStripeAndButton,
// which must stay defined above them to be initialised first.
struct RefusedCase {
    // Becomes the suffix of the test's name, so it must be unique and alphanumeric.
    const char* name;
    Bytes value;
};

// Every value below is refused against the items 100, 101, 102; the first entries
// of most of them would hide items if they were applied one by one.
const RefusedCase kRefused[] = {
    {"empty", {}},
    {"sevenBytes", {3, 0, 0, 0, 0, 0, 0}},
    {"cutInsideTheLastEntry", Bytes(kStripeHiddenStripeAndButton.begin(), kStripeHiddenStripeAndButton.end() - 1)},
    {"countAnnouncesMore", Entries(4, 0, {{100, 0}, {101, 0}, {102, 0}})},
    {"hugeCount", Entries(0x7FFFFFFF, 0, {{100, 0}, {101, 0}, {102, 0}})},
    {"unknownIdLast", Entries(3, 0, {{100, 0}, {101, 0}, {999, 1}})},
    {"unknownIdFirst", Entries(3, 0, {{999, 1}, {100, 0}, {101, 0}})},
    {"itemTwice", Entries(3, 0, {{100, 0}, {100, 0}, {102, 0}})},
    {"itemLeftOut", Entries(2, 0, {{100, 0}, {101, 0}})},
    {"countZero", Entries(0, -1, {})},
    {"countNegative", Entries(-1, -1, {})},
    {"selectionPastTheList", Entries(3, 3, {{100, 0}, {101, 0}, {102, 0}})},
};

class LoadStateRefuses : public testing::TestWithParam<RefusedCase> {};

// Covers values broken in themselves, such as a count of 4 before three entries, and well-formed
// ones that do not match the items, such as an id 999 or 102 left out.
TEST_P(LoadStateRefuses, AndChangesNothing) {
    TestProfile profile;
    CtrlWindowHarness h(3, 2);
    // Item 1 rather than the first, because most rows store index 0 and a selection applied before
    // the refusal would otherwise go unnoticed.
    h.ctrl.SelectItem(h.Item(1));
    const Snapshot before = Snapshot::Of(h);
    profile.Write(GetParam().value);
    EXPECT_FALSE(h.ctrl.LoadState(&profile.app));
    EXPECT_EQ(Snapshot::Of(h), before);
}

INSTANTIATE_TEST_SUITE_P(Table, LoadStateRefuses, testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoadState, NoStoredValueChangesNothing) {
    TestProfile profile;
    CtrlWindowHarness h(3, 2);
    const Snapshot before = Snapshot::Of(h);
    EXPECT_FALSE(h.ctrl.LoadState(&profile.app));
    EXPECT_EQ(Snapshot::Of(h), before);
}

// Two items whose windows share an id: the second can never be named, so no value
// can account for every item and the load is refused rather than dropping one.
TEST(LoadState, SharedWindowIdsAreRefused) {
    TestProfile profile;
    CtrlWindowHarness h(3, 3);
    // The ids are now 100, 101, 101. The value below names exactly these with a matching count, so
    // only the shared id is left as a ground for refusal.
    h.windows[2]->SetDlgCtrlID(101);
    const Snapshot before = Snapshot::Of(h);
    profile.Write(Entries(3, 0, {{100, 0}, {101, 0}, {101, 0}}));
    EXPECT_FALSE(h.ctrl.LoadState(&profile.app));
    EXPECT_EQ(Snapshot::Of(h), before);
}

} // namespace

namespace {

TEST(SaveState, AFailedProfileWriteIsReported) {
    CWinApp app{"PelmoraTabCtrlTest"};
    app.SetProfilePath("/proc/no-such-folder/profile.ini"); // nothing can be created there
    CtrlWindowHarness h(3, 2);
    EXPECT_FALSE(h.ctrl.SaveState(&app));
}

} // namespace
