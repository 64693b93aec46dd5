#pragma once
// The behaviour of windows of class "Button": push buttons (BS_DEFPUSHBUTTON drawn
// as the default), check boxes and radio buttons, automatic or not, and group boxes.
// A click — the left button pressed and released over it, Space on it, or BM_CLICK —
// toggles an automatic check box, checks an automatic radio button and unchecks
// the others of its group, then sends WM_COMMAND (BN_CLICKED) to the parent.

#include "platform/base/Export.h"
#include "platform/core/WindowApi.h"
#include "platform/widgets/ButtonAccessible.h"

#include <memory>

class PELMORA_API ButtonControl {
public:
    static constexpr const char* kClassName = "Button";
    static void RegisterClass();

    explicit ButtonControl(HWND hwnd) : hwnd_(hwnd) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Click();
    void Paint();
    void UncheckGroupSiblings();
    bool IsInside(POINT client) const;
    void SetHover(bool hover);
    void Redraw() const;

    HWND hwnd_;
    int check_ = 0;
    bool tracking_ = false;  // the left button went down on us and we hold the capture
    bool pressedLook_ = false;
    bool spaceDown_ = false;
    bool hover_ = false;
    HFONT font_ = nullptr;
    std::unique_ptr<ButtonAccessible> node_;  // made when the accessibility bus first asks
};
