#include "support/HeadlessTest.h"

#include "platform/core/MessageLoop.h"
#include "platform/core/WindowApi.h"
#include "platform/core/WindowSystem.h"

void HeadlessTest::SetUp() {
    MessageLoop::Instance().Reset();
    screen = std::make_unique<HeadlessBackend>();
    SetBackend(screen.get());
}

void HeadlessTest::TearDown() {
    // Nothing of one test may reach the next: every window goes while its screen still exists.
    WindowSystem::Instance().DestroyAll();
    screen.reset();
    MessageLoop::Instance().Reset();
}

POINT HeadlessTest::OnScreen(HWND hwnd, POINT client) {
    ::ClientToScreen(hwnd, &client);
    return client;
}
