#include "support/HeadlessTest.h"

#include "platform/core/MessageLoop.h"
#include "platform/core/WindowApi.h"

void HeadlessTest::SetUp() {
    MessageLoop::Instance().Reset();
    screen = std::make_unique<HeadlessBackend>();
    SetBackend(screen.get());
}

void HeadlessTest::TearDown() {
    // The backend destroys what is left on its screen before it goes.
    screen.reset();
    MessageLoop::Instance().Reset();
}

POINT HeadlessTest::OnScreen(HWND hwnd, POINT client) {
    ::ClientToScreen(hwnd, &client);
    return client;
}
