#pragma once
// A host window for standard controls and the input a user would give them, on the
// real window system: tests inject mouse and keys at screen points and pump the
// message loop.

#include "platform/core/CWnd.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/WindowSystem.h"
#include "platform/widgets/MessageBoxLog.h"
#include "platform/widgets/StandardControls.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// A plain top-level window that records the commands its children send.
class HostWindow : public CWnd {
public:
    struct Command {
        int id;
        int code;
        HWND from;
    };
    BOOL Make(const RECT& screenRect = RECT{100, 100, 500, 400}) {
        return CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, screenRect, nullptr, 0);
    }
    std::vector<Command> commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return TRUE;
    }
};

class WidgetFixture : public testing::Test {
protected:
    void SetUp() override {
        StandardControls::RegisterAll();
        MessageBoxLog::Clear();
        ASSERT_TRUE(host.Make());
        Pump();
    }
    void TearDown() override {
        WindowSystem::Instance().DestroyAll();
        MessageLoop::Instance().Reset();
        MessageBoxLog::Clear();
    }

    static void Pump() { MessageLoop::Instance().PumpMessages(); }

    // A child control of the host, by class name, below the ones made before it (as a
    // dialog orders its controls).
    HWND Child(const char* className, const char* text, DWORD style, const RECT& r, int id) {
        HWND h = ::CreateWindowEx(0, className, text, style | WS_CHILD | WS_VISIBLE, r.left, r.top, RectWidth(r),
                                  RectHeight(r), host.GetSafeHwnd(),
                                  reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
        ::SetWindowPos(h, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return h;
    }

    static POINT ToScreen(HWND hwnd, POINT client) {
        ::ClientToScreen(hwnd, &client);
        return client;
    }
    static POINT Center(HWND hwnd) {
        RECT r{};
        ::GetClientRect(hwnd, &r);
        return ToScreen(hwnd, POINT{RectWidth(r) / 2, RectHeight(r) / 2});
    }
    static void MoveTo(POINT screen) {
        WindowSystem::Instance().MouseMoved(screen);
        Pump();
    }
    static void Press(POINT screen, MouseButton b = MouseButton::Left) {
        WindowSystem::Instance().MouseMoved(screen);
        WindowSystem::Instance().MouseButtonChanged(b, true, screen);
        Pump();
    }
    static void Release(POINT screen, MouseButton b = MouseButton::Left) {
        WindowSystem::Instance().MouseMoved(screen);
        WindowSystem::Instance().MouseButtonChanged(b, false, screen);
        Pump();
    }
    static void Click(POINT screen, MouseButton b = MouseButton::Left) {
        Press(screen, b);
        Release(screen, b);
    }
    static void Click(HWND hwnd) { Click(Center(hwnd)); }
    static void Key(UINT vk) {
        WindowSystem::Instance().KeyChanged(vk, true, false);
        WindowSystem::Instance().KeyChanged(vk, false, false);
        Pump();
    }
    static void KeyWith(UINT modifier, UINT vk) {
        WindowSystem::Instance().KeyChanged(modifier, true, false);
        Key(vk);
        WindowSystem::Instance().KeyChanged(modifier, false, false);
        Pump();
    }

    HostWindow host;
};
