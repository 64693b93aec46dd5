// The layout runs on every size change and drag step: once the control has settled, a
// further Update must not allocate. Global operator new is replaced in this test
// program to count allocations while a counter is armed.

#include "tests/control/PaneFixture.h"

#include "platform/gfx/CFont.h"
#include "platform/widgets/CToolTipCtrl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

// Out of line so that a debugger can stop at each counted allocation.
[[gnu::noinline]] void NoteAllocation() { gAllocations.fetch_add(1, std::memory_order_relaxed); }

void* CountedAlloc(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) NoteAllocation();
    return std::malloc(size ? size : 1);
}

// Counts the operator-new allocations made while it lives.
class AllocationCounter {
public:
    AllocationCounter() {
        gAllocations = 0;
        gCounting = true;
    }
    ~AllocationCounter() { gCounting = false; }
    long Count() const { return gAllocations.load(); }
};

} // namespace

void* operator new(std::size_t size) {
    if (void* p = CountedAlloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = CountedAlloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAlloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAlloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace pane_test {
namespace {

using RecalcAllocationTest = PaneTest;

TEST_F(RecalcAllocationTest, CounterSeesAllocations) {
    AllocationCounter counter;
    auto* p = new int(3);
    // The pointer escapes into an empty asm statement, so no optimiser may drop the pair.
    asm volatile("" : : "r"(p) : "memory");
    delete p;
    EXPECT_EQ(counter.Count(), 1);
}

TEST_F(RecalcAllocationTest, SecondUpdateAllocatesNothingWithFixedMetrics) {
    AddItems("SSSsSBBbB");
    ctrl.Update();
    AllocationCounter counter;
    ctrl.Update();
    EXPECT_EQ(counter.Count(), 0);
}

TEST_F(RecalcAllocationTest, SecondUpdateAllocatesNothingWithDefaultMetrics) {
    // The default metrics measure all three fonts at every layout.
    ctrl.SetRecalc(nullptr);
    CFont caption, stripe, button;
    ASSERT_TRUE(caption.CreatePointFont(100, "DejaVu Sans"));
    ASSERT_TRUE(stripe.CreatePointFont(90, "DejaVu Sans"));
    ASSERT_TRUE(button.CreatePointFont(80, "DejaVu Sans"));
    ASSERT_TRUE(ctrl.SetCaptionFont(&caption));
    ASSERT_TRUE(ctrl.SetStripeFont(&stripe));
    ASSERT_TRUE(ctrl.SetButtonFont(&button));
    AddItems("SSSsSBBbB");
    ctrl.Update();
    AllocationCounter counter;
    ctrl.Update();
    EXPECT_EQ(counter.Count(), 0);
}

TEST_F(RecalcAllocationTest, DragStepLayoutAllocatesNothing) {
    // What a splitter drag does at each step: move the boundary, lay out again.
    AddItems("SSSSSSBB");
    ctrl.Update();
    ctrl.SetStripeCount(5);
    ctrl.Update();
    ctrl.SetStripeCount(6);
    ctrl.Update();
    AllocationCounter counter;
    for (int n : {5, 4, 7, 6}) {
        ctrl.SetStripeCount(n);
        ctrl.Update();
    }
    EXPECT_EQ(counter.Count(), 0);
}

// Gives every button a tooltip.
class AllTips : public PelmoraTabCtrl::ToolTip {
public:
    std::unique_ptr<CToolTipCtrl> tip;
    CToolTipCtrl* CreateToolTip(PelmoraTabCtrl* c) override {
        tip = std::make_unique<CToolTipCtrl>();
        return tip->Create(c, TTS_ALWAYSTIP) ? tip.get() : nullptr;
    }
    void DestroyToolTip(CToolTipCtrl*) override { tip.reset(); }
    bool HasToolTip(PelmoraTabCtrl*, Item*) override { return true; }
};

TEST_F(RecalcAllocationTest, SecondUpdateRebuildingToolTipsAllocatesNothing) {
    AllTips tips;
    ctrl.SetToolTip(&tips);
    AddItems("SSSsSBBbB");
    ctrl.Update();
    long allocations = 0;
    {
        AllocationCounter counter;
        ctrl.Update();
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(tips.tip->GetToolCount(), 3);
    ctrl.DestroyWindow(); // hands the tooltip control back while `tips` exists
}

} // namespace
} // namespace pane_test
