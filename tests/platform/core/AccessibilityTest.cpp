// The accessible tree of plain windows and the events worked out from what changed: windows
// shown, renamed, disabled, given the focus and destroyed, each reported once and in order.

#include "platform/core/Accessibility.h"
#include "platform/core/WindowApi.h"
#include "support/AccessibleRecorder.h"
#include "support/HeadlessTest.h"

namespace {

using Lines = std::vector<std::string>;

class AccessibilityTest : public HeadlessTest {
protected:
    static HWND Make(const char* text, DWORD style, HWND parent = nullptr) {
        return CreateWindowEx(0, AfxRegisterWndClass(0), text, style, 10, 20, 100, 50, parent, nullptr, nullptr,
                              nullptr);
    }
};

TEST_F(AccessibilityTest, ChangesOfSeenWindowsAreReportedInOrder) {
    AccessibleRecorder bus;
    const HWND frame = Make("Frame", WS_POPUP | WS_CAPTION);
    const HWND first = Make("&First", WS_CHILD | WS_VISIBLE | WS_TABSTOP, frame);
    bus.Walk();
    EXPECT_EQ(bus.Take(), Lines{});
    ShowWindow(frame, SW_SHOW);
    // Activated, the frame takes the focus.
    EXPECT_EQ(bus.Take(), (Lines{"add application 0 Frame 'Frame'", "state Frame 'Frame' focused on",
                                 "state Frame 'Frame' active on", "focus Frame 'Frame'", "activate Frame 'Frame'"}));
    EXPECT_EQ(AccessibleRecorder::Tree(nullptr),
              (Lines{"Frame 'Frame' [enabled sensitive visible showing focused active]",
                     "  Panel 'First' [enabled sensitive visible showing focusable]"}));

    const HWND second = Make("Second", WS_CHILD, frame);
    SetWindowText(first, "Renamed");
    EnableWindow(first, FALSE);
    SetFocus(second);
    DestroyWindow(second);
    EXPECT_EQ(bus.Take(), (Lines{"add Frame 'Frame' 0 Panel 'Second'", "name Panel 'First' -> 'Renamed'",
                                 "state Panel 'Renamed' enabled off", "state Panel 'Renamed' sensitive off",
                                 // The focus in a hidden window is nowhere a reader can go.
                                 "state Frame 'Frame' focused off", "focus application",
                                 "remove Frame 'Frame' 0 Panel 'Second'", "gone Panel 'Second'"}));
    DestroyWindow(frame);
    EXPECT_EQ(bus.Take("application"), (Lines{"remove application 0 Frame 'Frame'"}));
}

TEST_F(AccessibilityTest, WithoutAListenerNothingIsMadeOrReported) {
    const HWND frame = Make("Frame", WS_POPUP | WS_CAPTION | WS_VISIBLE);
    SetWindowText(frame, "Other");
    // No sink: the window system never asked for a node.
    EXPECT_FALSE(Accessibility::Active());
    {
        AccessibleRecorder bus;
        EXPECT_EQ(AccessibleRecorder::Describe(Accessibility::NodeOf(frame)), "Frame 'Other'");
        // Nothing was seen yet, so nothing is heard of this change.
        SetWindowText(frame, "Again");
        EXPECT_EQ(bus.Take(), Lines{});
    }
    EXPECT_EQ(Accessibility::NodeOf(nullptr), nullptr);
}

TEST_F(AccessibilityTest, MnemonicMarkersLeaveNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"&Yes", "Yes"}, {"Fish && Chips", "Fish & Chips"}, {"a&&&b", "a&b"}, {"end&", "end"}, {"", ""}, {"&&", "&"},
    };
    for (const auto& [text, name] : cases) EXPECT_EQ(AccessibleNode::WithoutMnemonic(text), name) << text;
}

} // namespace
