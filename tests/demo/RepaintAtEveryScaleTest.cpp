// At every device scale from 1 to 3, a quarter apart, every device pixel of the pane belongs to
// its paint: the pane shown in one style after another looks exactly as when it starts in that
// style. A device row no element paints would keep the earlier style's colour. And a part
// repainted alone (a stripe or button the pointer passes) comes out as in a whole repaint.

#include "tests/demo/DemoHarness.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kStyles[] = {demo_ids::kStyle1, demo_ids::kStyle2, demo_ids::kStyle3, demo_ids::kStyle4, demo_ids::kStyle5};
constexpr int kCount = static_cast<int>(std::size(kStyles));

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class RepaintAtEveryScaleTest : public DemoTest {
protected:
    // The pane's pixels as shown now, as a PNG.
    std::string Pane() {
        MainDialog()->UpdateWindow();
        const std::string path = profile.Path() + "/pane.png";
        EXPECT_TRUE(screen->SaveWindowScreenshot(Ctrl().GetSafeHwnd(), path));
        return Read(path);
    }
};

TEST_F(RepaintAtEveryScaleTest, EachStyleLooksTheSameWhicheverStyleItFollows) {
    for (double scale = 1.0; scale <= 3.0; scale += 0.25) {
        screen = std::make_unique<HeadlessBackend>(SIZE{1280, 800}, scale);
        SetBackend(screen.get());
        // shown[t][u]: style t just after style u; the program starts in style 2.
        std::string shown[kCount][kCount];
        std::vector<Step> steps{[&] { shown[1][1] = Pane(); }};
        for (int t = 0; t < kCount; ++t)
            for (int u = 0; u < kCount; ++u) {
                if (u == t) continue;
                steps.push_back([&, u] { ClickControl(kStyles[u]); });
                steps.push_back([&, t] { ClickControl(kStyles[t]); });
                steps.push_back([&, t, u] { shown[t][u] = Pane(); });
            }
        Run(std::move(steps));
        for (int t = 0; t < kCount; ++t) {
            const std::string& first = shown[t][(t + 1) % kCount];
            ASSERT_FALSE(first.empty());
            for (int u = 0; u < kCount; ++u) {
                if (u == t && t != 1) continue;
                EXPECT_TRUE(shown[t][u] == first)
                    << "style " << t + 1 << (u == t ? " at the start" : " after style " + std::to_string(u + 1))
                    << " differs from it after style " << (t + 1) % kCount + 1 << " at scale " << scale;
            }
        }
    }
}

TEST_F(RepaintAtEveryScaleTest, AStripeOrButtonRepaintedAloneLooksAsInAWholeRepaint) {
    for (double scale = 1.0; scale <= 3.0; scale += 0.25) {
        screen = std::make_unique<HeadlessBackend>(SIZE{1280, 800}, scale);
        SetBackend(screen.get());
        std::string whole, afterHover;
        // The pointer rests on the dialog beside the pane before and after.
        const auto aside = [] { return OnScreen(MainDialog()->GetSafeHwnd(), POINT{5, 5}); };
        std::vector<Step> steps{[&] {
            screen->MoveMouse(aside());
            whole = Pane();
        }};
        // Over each item and off again: each move repaints the item it leaves and the one it enters.
        for (unsigned i = 0; i < 8; ++i)
            steps.push_back([this, i] { screen->MoveMouse(ItemPoint(Ctrl().GetItemText(Ctrl().GetItem(i)))); });
        // The pane notices the pointer has left on its next look, a timer's tick later.
        steps.push_back([&] {
            screen->MoveMouse(aside());
            screen->Advance(1000);
        });
        steps.push_back([&] { afterHover = Pane(); });
        Run(std::move(steps));
        ASSERT_FALSE(whole.empty());
        EXPECT_TRUE(afterHover == whole) << "at scale " << scale;
    }
}

}  // namespace
