/*
 * Starts a server for each test, and pumps the test's events between spawning a tool and reaping
 * it.
 */
#include "support/XvfbTest.h"

void XvfbTest::SetUp() {
    std::string whyNot;
    server_ = XvfbDisplay::StartForTest(width_, height_, {}, &whyNot);
    // GTEST_SKIP returns from SetUp, so env_ stays null.
    if (!server_) GTEST_SKIP() << whyNot;
    env_ = std::make_unique<ScopedDisplayEnv>(server_->Name());
}

void XvfbTest::Drive(const std::vector<std::string>& argv, const std::function<bool()>& done) {
    const pid_t tool = server_->Spawn(argv);
    ASSERT_GT(tool, 0) << argv.front();
    // A `done` still false after five seconds does not fail the test here.
    PumpUntil(done, std::chrono::seconds(5));
    EXPECT_EQ(XvfbDisplay::Wait(tool, std::chrono::seconds(5)), 0) << argv.front() << " " << argv.at(1);
}
