// The SDL session on a private X server, driven by real X input from xdotool.

#include "platform/backend/sdl/SdlSession.h"
#include "platform/core/Messages.h"
#include "support/XvfbTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace std::chrono_literals;

// Opens an SdlSession with one window on a virtual X server, sends it real pointer and key input,
// and checks what Wait returns. SetUp shows the window and pumps once, so the events of opening it
// are out of the way. Take then empties the collected list, runs a command while PumpUntil appends
// each batch from Wait, and returns what came in. Has builds the stop condition for Take, and
// First picks an input of one kind from the result.
class SdlSessionTest : public XvfbTest {
protected:
    void SetUp() override {
        XvfbTest::SetUp();
        // Without a server the base class has marked the test as skipped, and no session may be
        // opened.
        if (IsSkipped()) return;
        std::string error;
        session_ = SdlSession::Open(&error);
        ASSERT_TRUE(session_) << error;
        window_ = session_->OpenWindow(SdlWindowKind::Frame, SdlResize::Resizable, SdlStacking::Normal, "session",
                                       RECT{100, 50, 300, 200});
        // An id of 0 means that no window was opened. The window covers (100, 50) to (300, 200),
        // so (150, 120) is inside it and (600, 400) outside.
        ASSERT_NE(window_, 0u);
        session_->Find(window_)->Show();
        PumpFor(200ms);
    }

    void PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) override {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            // A batch is added whole before `done` is asked again, so the list can hold more than
            // the condition needed.
            for (const SdlInput& in : session_->Wait(20ms)) got_.push_back(in);
        }
    }

    // Runs `argv` while pumping, until `done` holds for what arrived since;
    // returns everything that arrived.
    std::vector<SdlInput> Take(const std::vector<std::string>& argv,
                               const std::function<bool(const std::vector<SdlInput>&)>& done) {
        // Cleared before the command runs, or input from an earlier step could satisfy `done`
        // straight away.
        got_.clear();
        Drive(argv, [&] { return done(got_); });
        // Returns a copy, so a later Take does not disturb a result the test still holds.
        return got_;
    }

    static auto Has(SdlInputKind kind) {
        // Captures the kind by value because the predicate is used after Has has returned.
        return [kind](const std::vector<SdlInput>& v) {
            return std::any_of(v.begin(), v.end(), [&](const SdlInput& i) { return i.kind == kind; });
        };
    }
    // The pointer leads into `v`, so the caller has to keep that list alive; null means that no
    // such input came.
    static const SdlInput* First(const std::vector<SdlInput>& v, SdlInputKind kind) {
        auto it = std::find_if(v.begin(), v.end(), [&](const SdlInput& i) { return i.kind == kind; });
        return it == v.end() ? nullptr : &*it;
    }

    std::unique_ptr<SdlSession> session_;
    std::uint32_t window_ = 0;
    std::vector<SdlInput> got_;
};

TEST_F(SdlSessionTest, ClickArrivesAtItsScreenPoint) {
    // The release comes last in this sequence, so once it has arrived the press is in the list
    // too.
    auto got = Take({"xdotool", "mousemove", "150", "120", "click", "1"}, Has(SdlInputKind::ButtonUp));
    const SdlInput* down = First(got, SdlInputKind::ButtonDown);
    const SdlInput* up = First(got, SdlInputKind::ButtonUp);
    ASSERT_TRUE(down && up);
    EXPECT_EQ(down->button, SdlMouseButton::Left);
    EXPECT_EQ(down->windowId, window_);
    EXPECT_EQ(down->point.x, 150);
    EXPECT_EQ(down->point.y, 120);
    EXPECT_EQ(up->point.x, 150);
    EXPECT_EQ(session_->GlobalCursorPos().x, 150);
    EXPECT_EQ(session_->GlobalCursorPos().y, 120);
}

TEST_F(SdlSessionTest, PointerLeavingOurWindowsIsReported) {
    // The pointer has to be inside first, or there would be nothing to leave.
    Take({"xdotool", "mousemove", "150", "120"}, Has(SdlInputKind::MouseMove));
    auto got = Take({"xdotool", "mousemove", "600", "400"}, Has(SdlInputKind::MouseLeft));
    EXPECT_TRUE(First(got, SdlInputKind::MouseLeft));
}

TEST_F(SdlSessionTest, KeysAndTextReachTheFocusedWindow) {
    // Clicks the window first, because X sends keys to the window that has the focus.
    Take({"xdotool", "mousemove", "150", "120", "click", "1"}, Has(SdlInputKind::ButtonUp));
    auto got = Take({"xdotool", "key", "Return", "type", "h"}, [](const std::vector<SdlInput>& v) {
        // Two characters are due: '\r' from the Enter key itself and 'h' from text input. Stopping
        // at the first would miss the letter.
        return std::count_if(v.begin(), v.end(),
                             [](const SdlInput& i) { return i.kind == SdlInputKind::Char; }) >= 2;
    });
    std::vector<char32_t> chars;
    std::vector<UINT> keys;
    for (const SdlInput& in : got) {
        if (in.kind == SdlInputKind::Char) chars.push_back(in.character);
        if (in.kind == SdlInputKind::KeyDown) keys.push_back(in.virtualKey);
    }
    // The exact lists also rule out doubled characters. The letter is 'h' as text but 'H' as a
    // virtual key.
    EXPECT_EQ(chars, (std::vector<char32_t>{'\r', 'h'}));
    EXPECT_EQ(keys, (std::vector<UINT>{VK_RETURN, 'H'}));
}

}  // namespace
