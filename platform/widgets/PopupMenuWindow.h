#pragma once
// The window of a popup menu while TrackPopupMenu runs: it shows the menu's entries
// next to the given point (flipped or shifted to stay on the screen), holds the mouse
// capture and the keyboard focus, highlights the entry under the mouse or chosen
// with Up and Down, and ends on a click or Enter on an enabled command, on Escape,
// on a click outside, or when it loses the capture. Greyed commands can be
// highlighted but not chosen. An entry that holds a popup opens it beside itself
// when hovered or on Right or Enter; Left or Escape closes it again.
//
// A menu whose owner reads right to left, or one tracked with TPM_LAYOUTRTL, is
// mirrored: TPM_LEFTALIGN puts its right edge at the point, its popups open on its
// left, and Left opens them and Right closes them.

#include "platform/base/Export.h"
#include "platform/core/CWnd.h"
#include "platform/widgets/MenuAccessible.h"
#include "platform/widgets/MenuLayout.h"
#include "platform/widgets/MenuPainter.h"
#include "platform/widgets/PopupPlacement.h"

#include <memory>
#include <optional>
#include <vector>

class PELMORA_API PopupMenuWindow : public CWnd {
public:
    static constexpr const char* kClassName = "#32768";

    // Shows `menu` at the screen point and runs until it closes. The chosen command
    // is posted to `owner` as WM_COMMAND once the menu has gone; with TPM_RETURNCMD it
    // is returned instead and nothing is posted. Returns 0 when nothing was chosen
    // (TPM_RETURNCMD), else TRUE or FALSE.
    static UINT Track(HMENU menu, UINT flags, POINT at, HWND owner);

    // The deepest menu window that is open, or null (tests).
    static PopupMenuWindow* Current();
    int GetHighlighted() const { return highlighted_; }
    bool IsRightToLeft() const { return flow_ == PopupPlacement::Flow::RightToLeft; }
    ~PopupMenuWindow() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend class MenuAccessible;
    PopupMenuWindow(HMENU menu, UINT flags, PopupMenuWindow* parent, PopupPlacement::Flow flow);
    bool Open(POINT at, HWND owner, const RECT* besides);
    PopupMenuWindow& Root();
    void Choose(int index);
    void Dismiss();
    void Highlight(int index);
    bool Selectable(int index) const;
    void OpenChild(int index, bool byKeyboard);
    void CloseChild();
    // Mouse input that arrived while a child holds the capture, in screen coordinates;
    // false when the point lies outside this menu.
    bool Mouse(UINT message, POINT screen);
    void Key(UINT key);

    HMENU menu_;
    UINT flags_;
    PopupMenuWindow* parent_;
    PopupPlacement::Flow flow_;
    std::unique_ptr<PopupMenuWindow> child_;
    int childIndex_ = -1;
    HWND owner_ = nullptr;
    std::vector<MenuPainter::Entry> entries_;
    std::vector<UINT> ids_;
    std::vector<HMENU> popups_;
    std::optional<MenuLayout> layout_;
    int highlighted_ = -1;
    bool done_ = false;
    UINT chosen_ = 0;
    std::unique_ptr<MenuAccessible> node_;  // made when the accessibility bus first asks
};
