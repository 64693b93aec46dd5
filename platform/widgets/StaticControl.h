#pragma once
// The behaviour of windows of class "Static": text (left-aligned, centred or
// right-aligned, wrapped at word boundaries) and filled rectangles such as
// SS_BLACKRECT. They take no input: the mouse passes through them.

#include "platform/base/Export.h"
#include "platform/core/WindowApi.h"
#include "platform/widgets/StaticAccessible.h"

#include <memory>

class PELMORA_API StaticControl {
public:
    static constexpr const char* kClassName = "Static";
    static void RegisterClass();

    explicit StaticControl(HWND hwnd) : hwnd_(hwnd) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Paint();
    HWND hwnd_;
    HFONT font_ = nullptr;
    std::unique_ptr<StaticAccessible> node_;  // made when the accessibility bus first asks
};
