#include "support/HeadlessTest.h"

#include "platform/core/MessageLoop.h"
#include "platform/core/WindowApi.h"
#include "platform/core/WindowSystem.h"
#include "platform/gfx/GdiDefs.h"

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
    // A test that made the program right to left leaves the next one left to right.
    ::SetProcessDefaultLayout(LAYOUT_LTR);
}

POINT HeadlessTest::OnScreen(HWND hwnd, POINT client) {
    ::ClientToScreen(hwnd, &client);
    return client;
}
