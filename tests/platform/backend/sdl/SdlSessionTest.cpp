// The SDL session on a private X server, driven by real X input from xdotool.

#include "platform/backend/sdl/SdlSession.h"
#include "platform/core/Messages.h"
#include "support/ScopedDisplayEnv.h"
#include "support/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace std::chrono_literals;

class SdlSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        server_ = XvfbDisplay::Start(640, 480, &error);
        if (!server_) GTEST_SKIP() << error;
        if (XvfbDisplay::FindProgram("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
        env_ = std::make_unique<ScopedDisplayEnv>(server_->Name());
        session_ = SdlSession::Open(&error);
        ASSERT_TRUE(session_) << error;
        window_ = session_->OpenWindow(SdlWindowKind::Frame, SdlResize::Resizable, SdlStacking::Normal, "session",
                                       RECT{100, 50, 300, 200});
        ASSERT_NE(window_, 0u);
        session_->Find(window_)->Show();
        Collect([](const std::vector<SdlInput>&) { return false; }, 200ms);
    }

    // Runs `argv` while pumping events, until `done` holds for what arrived or
    // the time is up; returns everything that arrived.
    std::vector<SdlInput> Drive(const std::vector<std::string>& argv,
                                const std::function<bool(const std::vector<SdlInput>&)>& done) {
        pid_t tool = server_->Spawn(argv);
        EXPECT_GT(tool, 0);
        std::vector<SdlInput> got = Collect(done, 5s);
        EXPECT_EQ(XvfbDisplay::Wait(tool, 5s), 0);
        return got;
    }

    std::vector<SdlInput> Collect(const std::function<bool(const std::vector<SdlInput>&)>& done,
                                  std::chrono::milliseconds limit) {
        std::vector<SdlInput> got;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done(got) && std::chrono::steady_clock::now() < deadline) {
            for (const SdlInput& in : session_->Wait(20ms)) got.push_back(in);
        }
        return got;
    }

    static auto Has(SdlInputKind kind) {
        return [kind](const std::vector<SdlInput>& v) {
            return std::any_of(v.begin(), v.end(), [&](const SdlInput& i) { return i.kind == kind; });
        };
    }
    static const SdlInput* First(const std::vector<SdlInput>& v, SdlInputKind kind) {
        auto it = std::find_if(v.begin(), v.end(), [&](const SdlInput& i) { return i.kind == kind; });
        return it == v.end() ? nullptr : &*it;
    }

    std::unique_ptr<XvfbDisplay> server_;
    std::unique_ptr<ScopedDisplayEnv> env_;
    std::unique_ptr<SdlSession> session_;
    std::uint32_t window_ = 0;
};

TEST_F(SdlSessionTest, ClickArrivesAtItsScreenPoint) {
    auto got = Drive({"xdotool", "mousemove", "150", "120", "click", "1"}, Has(SdlInputKind::ButtonUp));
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
    Drive({"xdotool", "mousemove", "150", "120"}, Has(SdlInputKind::MouseMove));
    auto got = Drive({"xdotool", "mousemove", "600", "400"}, Has(SdlInputKind::MouseLeft));
    EXPECT_TRUE(First(got, SdlInputKind::MouseLeft));
}

TEST_F(SdlSessionTest, KeysAndTextReachTheFocusedWindow) {
    Drive({"xdotool", "mousemove", "150", "120", "click", "1"}, Has(SdlInputKind::ButtonUp));
    auto got = Drive({"xdotool", "key", "Return", "type", "h"}, [](const std::vector<SdlInput>& v) {
        return std::count_if(v.begin(), v.end(),
                             [](const SdlInput& i) { return i.kind == SdlInputKind::Char; }) >= 2;
    });
    std::vector<char32_t> chars;
    std::vector<UINT> keys;
    for (const SdlInput& in : got) {
        if (in.kind == SdlInputKind::Char) chars.push_back(in.character);
        if (in.kind == SdlInputKind::KeyDown) keys.push_back(in.virtualKey);
    }
    EXPECT_EQ(chars, (std::vector<char32_t>{'\r', 'h'}));
    EXPECT_EQ(keys, (std::vector<UINT>{VK_RETURN, 'H'}));
}

}  // namespace
