#pragma once
// Base of the tests that run on a private X server: starts it, points DISPLAY
// at it, and runs X tools (xdotool) while the test's own event pump goes on.
// Skipped when Xvfb or xdotool are not installed.

#include "support/ScopedDisplayEnv.h"
#include "support/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class XvfbTest : public ::testing::Test {
protected:
    explicit XvfbTest(int width = 800, int height = 600) : width_(width), height_(height) {}
    void SetUp() override;

    // Delivers events until `done` holds or `limit` has passed.
    virtual void PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) = 0;
    void PumpFor(std::chrono::milliseconds time) { PumpUntil([] { return false; }, time); }

    // Runs an X tool while pumping, until `done` holds; the tool must succeed.
    void Drive(const std::vector<std::string>& argv, const std::function<bool()>& done);

    std::unique_ptr<XvfbDisplay> server_;
    std::unique_ptr<ScopedDisplayEnv> env_;

private:
    int width_;
    int height_;
};
