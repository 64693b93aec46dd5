#pragma once
// The window class of a standard control. The class procedure makes one `Impl` per
// window when it is created (WM_NCCREATE) and drops it after WM_NCDESTROY; every
// message in between goes to Impl::Handle. An MFC-style wrapper (CButton, CListCtrl,
// ...) attached to such a window sends it messages and leaves the default
// processing to this procedure, so a wrapper can take over a window made from a
// dialog template at any time.
//
// A handler may destroy its own window (a click whose command closes the dialog):
// the procedure holds the Impl alive until the outermost call for it returns.

#include "platform/core/WindowApi.h"

#include <memory>
#include <unordered_map>

template <class Impl>
class ControlClass {
public:
    static LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto& all = Instances();
        if (message == WM_NCCREATE && !all.count(hwnd)) all.emplace(hwnd, std::make_shared<Impl>(hwnd));
        auto it = all.find(hwnd);
        if (it == all.end()) return ::DefWindowProc(hwnd, message, wParam, lParam);
        std::shared_ptr<Impl> keep = it->second;
        LRESULT result = keep->Handle(message, wParam, lParam);
        if (message == WM_NCDESTROY) all.erase(hwnd);
        return result;
    }

    // The control behind a window of this class, or null.
    static Impl* Find(HWND hwnd) {
        auto it = Instances().find(hwnd);
        return it == Instances().end() ? nullptr : it->second.get();
    }

    static bool Register(const char* name, UINT classStyle) {
        WNDCLASS wc{};
        if (::GetClassInfo(nullptr, name, &wc)) return true;
        wc.style = classStyle;
        wc.lpfnWndProc = &Procedure;
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = name;
        return ::RegisterClass(&wc) != 0;
    }

private:
    static std::unordered_map<HWND, std::shared_ptr<Impl>>& Instances() {
        static std::unordered_map<HWND, std::shared_ptr<Impl>> instances;
        return instances;
    }
};
