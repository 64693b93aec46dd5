#pragma once
// A test on its own headless screen: installed before the test, and when the test ends
// every window still open is destroyed, the queue is emptied and the process default layout
// is left to right again, so tests never see each other's windows, timers or messages.

#include "platform/backend/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <memory>

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The screen point of a client point of `hwnd`.
    static POINT OnScreen(HWND hwnd, POINT client);

    std::unique_ptr<HeadlessBackend> screen;
};
