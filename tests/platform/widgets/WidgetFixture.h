#pragma once
// A host window for standard controls and the input a user would give them, on the
// real window system: tests inject mouse and keys at screen points and pump the
// message loop.

#include "platform/core/CWnd.h"
#include "support/HeadlessTest.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/WindowSystem.h"
#include "platform/widgets/MessageBoxLog.h"
#include "platform/widgets/StandardControls.h"

#include <gtest/gtest.h>

#include <functional>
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
    // Runs when WM_APP arrives: tests post it to act from inside a modal loop.
    std::function<void()> onApp;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_APP && onApp) {
            auto action = onApp;
            action();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return TRUE;
    }
};

class WidgetFixture : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        StandardControls::RegisterAll();
        MessageBoxLog::Clear();
        ASSERT_TRUE(host.Make());
        Pump();
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        MessageBoxLog::Clear();
    }

    void Pump() { screen->Pump(); }

    // A child control of the host, by class name, below the ones made before it (as a
    // dialog orders its controls).
    HWND Child(const char* className, const char* text, DWORD style, const RECT& r, int id) {
        HWND h = ::CreateWindowEx(0, className, text, style | WS_CHILD | WS_VISIBLE, r.left, r.top, RectWidth(r),
                                  RectHeight(r), host.GetSafeHwnd(),
                                  reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
        ::SetWindowPos(h, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return h;
    }

    static POINT ToScreen(HWND hwnd, POINT client) { return OnScreen(hwnd, client); }
    static POINT Center(HWND hwnd) {
        RECT r{};
        ::GetClientRect(hwnd, &r);
        return ToScreen(hwnd, POINT{RectWidth(r) / 2, RectHeight(r) / 2});
    }
    void MoveTo(POINT p) { screen->MoveMouse(p); }
    void Press(POINT p, MouseButton b = MouseButton::Left) {
        screen->MoveMouse(p);
        screen->Press(b);
    }
    void Release(POINT p, MouseButton b = MouseButton::Left) {
        screen->MoveMouse(p);
        screen->Release(b);
    }
    void Click(POINT p, MouseButton b = MouseButton::Left) { screen->Click(p, b); }
    void Click(HWND hwnd) { Click(Center(hwnd)); }
    void Key(UINT vk) { screen->Key(vk); }
    void KeyWith(UINT modifier, UINT vk) {
        screen->KeyDown(modifier);
        screen->Key(vk);
        screen->KeyUp(modifier);
    }

    HostWindow host;
};
