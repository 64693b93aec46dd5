// SDL windows on a private X server: what we present is what the screen shows.

#include "platform/backend/sdl/SdlVideo.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "support/XvfbTest.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

namespace {

class SdlWindowTest : public XvfbTest {
protected:
    void SetUp() override {
        XvfbTest::SetUp();
        if (IsSkipped()) return;
        std::string error;
        video_ = SdlVideo::Open(&error);
        ASSERT_TRUE(video_) << error;
    }

    void PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) override {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        SDL_Event e;
        while (!done() && std::chrono::steady_clock::now() < deadline) SDL_WaitEventTimeout(&e, 20);
    }

    std::unique_ptr<SdlVideo> video_;
};

TEST_F(SdlWindowTest, PresentedPixelsReachTheScreenAtTheWindowsPosition) {
    const RECT where{100, 80, 100 + 64, 80 + 48};
    auto window = SdlWindow::Create(SdlWindowKind::PopupMenu, SdlResize::Fixed, SdlStacking::Topmost, "t", where);
    ASSERT_TRUE(window);
    window->Show();
    PumpFor(std::chrono::milliseconds(100));
    // Left half red, right half blue, one green pixel at the top-left corner.
    std::vector<std::uint32_t> pixels(64 * 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) pixels[y * 64 + x] = x < 32 ? 0xFFFF0000u : 0xFF0000FFu;
    pixels[0] = 0xFF00FF00u;
    ASSERT_TRUE(window->Present(pixels.data(), 64, 48, 64 * 4));
    PumpFor(std::chrono::milliseconds(100));

    auto shot = server_->Capture();
    ASSERT_TRUE(shot);
    struct Probe {
        int x, y;
        std::uint32_t rgb;
    };
    const Probe probes[] = {
        {100, 80, 0x00FF00},  {101, 80, 0xFF0000},  {131, 100, 0xFF0000}, {132, 100, 0x0000FF},
        {163, 127, 0x0000FF}, {164, 100, 0x000000}, {99, 80, 0x000000},   {120, 128, 0x000000},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(shot->At(p.x, p.y), p.rgb) << "at " << p.x << "," << p.y;
}

// A present of a part changes that part on the screen and leaves the rest as shown before,
// even where the buffer differs there; sized anew, the window gets the whole buffer again.
TEST_F(SdlWindowTest, APartialPresentChangesOnlyItsPart) {
    const RECT where{100, 80, 100 + 64, 80 + 48};
    auto window = SdlWindow::Create(SdlWindowKind::PopupMenu, SdlResize::Fixed, SdlStacking::Topmost, "t", where);
    ASSERT_TRUE(window);
    window->Show();
    PumpFor(std::chrono::milliseconds(100));
    std::vector<std::uint32_t> pixels(64 * 48, 0xFFFF0000u);
    ASSERT_TRUE(window->Present(pixels.data(), 64, 48, 64 * 4));
    std::fill(pixels.begin(), pixels.end(), 0xFF0000FFu);
    // Reaching past the buffer: cut to it.
    ASSERT_TRUE(window->PresentPart(pixels.data(), 64, 48, 64 * 4, RECT{10, 20, 100, 30}));
    PumpFor(std::chrono::milliseconds(100));
    auto shot = server_->Capture();
    ASSERT_TRUE(shot);
    struct Probe {
        int x, y;
        std::uint32_t rgb;
    };
    const Probe probes[] = {{110, 100, 0x0000FF}, {163, 109, 0x0000FF}, {109, 100, 0xFF0000},
                            {110, 99, 0xFF0000},  {110, 110, 0xFF0000}, {100, 80, 0xFF0000}};
    for (const Probe& p : probes) EXPECT_EQ(shot->At(p.x, p.y), p.rgb) << "at " << p.x << "," << p.y;

    window->SetSize(SIZE{32, 24});
    PumpFor(std::chrono::milliseconds(100));
    std::fill(pixels.begin(), pixels.end(), 0xFF00FF00u);
    ASSERT_TRUE(window->PresentPart(pixels.data(), 32, 24, 32 * 4, RECT{0, 0, 1, 1}));
    PumpFor(std::chrono::milliseconds(100));
    shot = server_->Capture();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->At(100, 80), 0x00FF00u);
    EXPECT_EQ(shot->At(131, 103), 0x00FF00u);
}

}  // namespace
