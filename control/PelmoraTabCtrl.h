#pragma once
// The navigation-pane control: a caption, a windows area showing the selected
// item's child window, a splitter, a column of stripes and a button bar ending in
// a menu button, stacked in one of four orders. Looks, metrics, tooltips and the
// owner's policy plug in through the five nested interfaces below.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"
#include "platform/base/CRect.h"
#include "platform/core/CWnd.h"
#include "platform/base/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDC;
class CFont;
class CImageList;
class CToolTipCtrl;
class CWinApp;
struct LOGFONT;
struct MSG;
namespace Gdiplus {
class Bitmap;
}

class PELMORA_API PelmoraTabCtrl : public CWnd {
public:
    // One pane item. The record belongs to the control; an Item* stays valid until
    // DeleteAllItems. The owner may write `visible` and `disabled` directly; the
    // change shows at the next Update.
    struct Item {
        HWND wnd = nullptr;  // the owner's child window; moved, shown and hidden, never destroyed
        int image = -1;      // index in the large strips, -1 = no picture
        int imageSmall = -1; // index in the small strips, -1 = no picture
        std::string text;    // the stripe's text, the button's text and tooltip, the caption
        RECT rect{};         // stripe or button rectangle (collapsed: its bar button, empty when it
                             // overflowed); kept while the item is hidden
        bool inButtonBar = false; // shown as a button rather than as a stripe
        bool visible = true;      // hidden items take no place and cannot be selected
        bool disabled = false;    // shown greyed; cannot be selected
    };

    // What lies under a point: nothing, the splitter, the menu button, the collapse button,
    // the collapsed bar's band or an item. Item records never sit at the addresses 1 to 4, so
    // the cases never collide.
    class HitResult {
    public:
        // Nothing (the default and null), or an item.
        constexpr HitResult() = default;
        constexpr HitResult(std::nullptr_t) {}
        HitResult(Item* item) : value_(reinterpret_cast<std::uintptr_t>(item)) {}

        // The result a GetValue() gave.
        static constexpr HitResult FromValue(std::uintptr_t value) {
            HitResult r;
            r.value_ = value;
            return r;
        }
        // As a number: 0 nothing, 1 the splitter, 2 the menu button, 3 the collapse button,
        // 4 the band, else the item's address.
        constexpr std::uintptr_t GetValue() const { return value_; }
        // Nothing; an item; anything at all.
        constexpr bool IsNone() const { return value_ == 0; }
        constexpr bool IsItem() const { return value_ > 4; }
        constexpr explicit operator bool() const { return value_ != 0; }
        // The item, or null for anything else.
        Item* GetItem() const { return IsItem() ? reinterpret_cast<Item*>(value_) : nullptr; }

        friend constexpr bool operator==(HitResult, HitResult) = default;

    private:
        std::uintptr_t value_ = 0;
    };
    static const HitResult HitSplitter;   // the value 1
    static const HitResult HitMenuButton; // the value 2
    // Only while collapsing is switched on (see SetCollapsible).
    static const HitResult HitCollapseButton; // the value 3: the chevron
    static const HitResult HitBand;           // the value 4: the collapsed bar's band

    // The order of the areas from top to bottom (the caption aside).
    enum Layout : std::int32_t {
        WindowsSplitterStripesButtons = 0,
        WindowsSplitterButtonsStripes = 1,
        ButtonsStripesSplitterWindows = 2,
        StripesButtonsSplitterWindows = 3,
    };
    // The edge a collapsing pane keeps (its place beside the content): the bar stays there and
    // the collapse button sits at the caption's other end, toward the content.
    enum CollapseEdge : std::int32_t {
        CollapseToLeft = 0,  // the content lies to the right of the pane
        CollapseToRight = 1, // the content lies to the left of the pane
    };
    // Which end of the button bar the buttons gather at.
    enum ButtonsAlign : std::int32_t {
        ButtonsAlignRight = 0, // first button leftmost, placed towards the right
        ButtonsAlignLeft = 1,  // first button rightmost, placed towards the left
    };
    // The caption above or below everything else.
    enum CaptionAlign : std::int32_t {
        CaptionAlignTop = 0,
        CaptionAlignBottom = 1,
    };

    // The interfaces hold only virtual operations; the control never deletes one, so
    // their destructors are protected and not virtual.

    // Paints every element into the off-screen buffer `dc`.
    class Draw {
    public:
        // First and last in every paint, around the element calls below.
        virtual void DrawBegin(PelmoraTabCtrl* ctrl, CDC* dc) = 0;
        // The border around the control (only while it is shown); `rect` is the client area.
        virtual void DrawBorder(PelmoraTabCtrl* ctrl, CDC* dc, const RECT* rect) = 0;
        // The caption bar, showing the selected item's text.
        virtual void DrawCaption(PelmoraTabCtrl* ctrl, CDC* dc, const RECT* rect) = 0;
        // The windows area, only while no item is selected (else the item's window covers it).
        virtual void DrawWindowsArea(PelmoraTabCtrl* ctrl, CDC* dc, const RECT* rect) = 0;
        // The splitter between the windows area and the stripes.
        virtual void DrawSplitter(PelmoraTabCtrl* ctrl, CDC* dc, const RECT* rect) = 0;
        // `withSeparator`: the stripe's rectangle includes one separator row on the
        // side facing the button bar.
        virtual void DrawStripe(PelmoraTabCtrl* ctrl, CDC* dc, Item* item, bool withSeparator) = 0;
        // One visible button, within item->rect.
        virtual void DrawButton(PelmoraTabCtrl* ctrl, CDC* dc, Item* item) = 0;
        // The bar behind the buttons, and the menu button at its end.
        virtual void DrawButtonBar(PelmoraTabCtrl* ctrl, CDC* dc, const RECT* rect) = 0;
        virtual void DrawMenuButton(PelmoraTabCtrl* ctrl, CDC* dc, const RECT* rect) = 0;
        // Last in every paint.
        virtual void DrawEnd(PelmoraTabCtrl* ctrl, CDC* dc) = 0;

    protected:
        ~Draw() = default;
    };

    // The metrics that drive the layout, asked anew at every layout. `base` is the
    // control's default implementation; an implementation may ask it (passing null as
    // its `base`) and adjust the value.
    class IRecalc {
    public:
        // Pixels: the border on each side, the caption bar's and the splitter's height.
        virtual int GetBorderWidth(PelmoraTabCtrl* ctrl, IRecalc* base) = 0;
        virtual int GetCaptionHeight(PelmoraTabCtrl* ctrl, IRecalc* base) = 0;
        virtual int GetSplitterHeight(PelmoraTabCtrl* ctrl, IRecalc* base) = 0;
        // Height of a stripe without its separator row.
        virtual int GetStripeHeight(PelmoraTabCtrl* ctrl, IRecalc* base) = 0;
        // Height of the button bar and its buttons.
        virtual int GetButtonHeight(PelmoraTabCtrl* ctrl, IRecalc* base) = 0;
        // Smallest width of a button.
        virtual int GetButtonWidth(PelmoraTabCtrl* ctrl, IRecalc* base) = 0;
        // Width of the menu button.
        virtual int GetMenuButtonWidth(PelmoraTabCtrl* ctrl, IRecalc* base) = 0;

    protected:
        ~IRecalc() = default;
    };

    // Creates the tooltip control and decides which buttons get a tooltip.
    class ToolTip {
    public:
        // Null on failure; the next layout asks again.
        virtual CToolTipCtrl* CreateToolTip(PelmoraTabCtrl* ctrl) = 0;
        // Destroys and frees a control made by CreateToolTip; null is ignored.
        virtual void DestroyToolTip(CToolTipCtrl* toolTipCtrl) = 0;
        // Whether the button of `item` gets a tooltip (its text).
        virtual bool HasToolTip(PelmoraTabCtrl* ctrl, Item* item) = 0;

    protected:
        ~ToolTip() = default;
    };

    // May veto a selection the user makes with the mouse.
    class Ability {
    public:
        // False keeps the current selection; the base version allows every selection.
        virtual bool CanSelect(PelmoraTabCtrl* /*ctrl*/, Item* /*item*/) { return true; }

    protected:
        ~Ability() = default;
    };

    // Receives the control's notifications; every base body does nothing.
    class Notify {
    public:
        // After a click selected an item; the new item is GetSelected().
        virtual void OnSelect(PelmoraTabCtrl* /*ctrl*/) {}
        // Right button released in the client area; `pt` in client coordinates.
        virtual void OnRightButtonUp(PelmoraTabCtrl* /*ctrl*/, POINT /*pt*/) {}
        // The menu button was clicked; `rect` is the control's menuButtonRect.
        virtual void OnMenuButtonClicked(PelmoraTabCtrl* /*ctrl*/, const RECT* /*rect*/) {}

    protected:
        ~Notify() = default;
    };

    // Not one of the five interfaces: an optional extension of a Draw object. When the
    // object set with SetDraw also derives from FocusCue, it paints the focus cue in place
    // of the control's dotted rectangle one pixel inside the element.
    class FocusCue {
    public:
        // `element` is an item or HitMenuButton (with collapsing on also HitCollapseButton
        // or HitBand); `rect` its whole rectangle, which is also the clip (the button bar for
        // a button of the expanded bar). Called after every element is painted.
        virtual void DrawFocusCue(PelmoraTabCtrl* ctrl, CDC* dc, HitResult element, const RECT* rect) = 0;

    protected:
        ~FocusCue() = default;
    };

    // Not one of the five interfaces: an optional extension of the Ability object. When the
    // object set with SetAbility also derives from MoveAbility, it is asked before an item is
    // moved to a new place (see SetReorder), by the mouse and by the keyboard alike.
    class MoveAbility {
    public:
        // False forbids the move: a drag shows the "no" pointer there and a drop there
        // changes nothing. `position` is the item's place among the visible items after the
        // move (0 first; the first GetStripeCount() places are stripes).
        virtual bool CanMoveItem(PelmoraTabCtrl* ctrl, Item* item, int position) = 0;

    protected:
        ~MoveAbility() = default;
    };

    // Not one of the five interfaces: an optional extension of the Notify object. When the
    // object set with SetNotify also derives from MoveNotify, it hears of every move the user
    // makes (see SetReorder).
    class MoveNotify {
    public:
        // After `item` moved; `oldPosition` was its place among the visible items, the new
        // one is GetVisibleItemIndex(item).
        virtual void OnItemMoved(PelmoraTabCtrl* ctrl, Item* item, int oldPosition) = 0;

    protected:
        ~MoveNotify() = default;
    };

    // Not one of the five interfaces: an optional extension of a Draw object. When the object
    // set with SetDraw also derives from MoveDraw, it paints the two looks of a reorder drag;
    // otherwise the control paints plain ones in the system colours.
    class MoveDraw {
    public:
        // The room the other items made where the dragged `item` will land: `rect` is that
        // place's stripe or button rectangle (the clip is the same rectangle, or the button
        // bar for a button). Painted in place of an item, so it covers the whole rectangle;
        // it shows an insertion mark.
        virtual void DrawDropPlace(PelmoraTabCtrl* ctrl, CDC* dc, Item* item, const RECT* rect) = 0;
        // The picture that follows the pointer, made once when the drag starts: `dc` already
        // holds the item drawn as its stripe or button at `rect`; this may mark it (a frame,
        // say). The control lays the picture over the pane half transparent.
        virtual void DrawDragPicture(PelmoraTabCtrl* ctrl, CDC* dc, Item* item, const RECT* rect) = 0;

    protected:
        ~MoveDraw() = default;
    };

    class Private;

    PelmoraTabCtrl();
    ~PelmoraTabCtrl() override;
    PelmoraTabCtrl(const PelmoraTabCtrl&) = delete;
    PelmoraTabCtrl& operator=(const PelmoraTabCtrl&) = delete;

    // --- Window and resources ---

    // Registers the window class "PelmoraTabCtrl" (safe to repeat): a window created with
    // that class name, from a dialog template say, is a PelmoraTabCtrl that the window
    // system owns and deletes with the window.
    static bool RegisterWindowClass();

    // Creates the control's window as a child of `parent`; `rect` in the parent's
    // client coordinates.
    bool Create(CWnd* parent, DWORD style, const RECT& rect, UINT id);
    // The generic creation entry forwards style, rectangle, parent and id to the one
    // above; the class name, window name and creation context are ignored.
    BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                CWnd* parent, UINT id, void* context = nullptr) override;

    // Each setter copies the font's description and creates the control's own font, so the
    // caller's font may go at once; false when `font` is null or no font can be made from it.
    // Create gives every font not set yet the default GUI font. Call Update afterwards.
    bool SetCaptionFont(CFont* font);
    bool SetStripeFont(CFont* font);
    bool SetButtonFont(CFont* font);
    bool SetCaptionFont(const LOGFONT* logFont);
    bool SetStripeFont(const LOGFONT* logFont);
    bool SetButtonFont(const LOGFONT* logFont);

    // The cursor and the strips below come from the program's resources; a program without
    // resources of its own gets the library's, which hold the same pictures and cursor.
    //
    // The splitter's cursor from the program's cursor resource 204; false when it cannot be
    // loaded, and the splitter then shows the standard sizing cursor. Cursor resource 209, when
    // present, is the same cursor at twice the pixels, shown on desktops at scale 1.5 and above.
    bool LoadSplitterCursor();
    // The image strips from the program's PNG resources: 200 and 201 (large, normal and
    // disabled, 24-pixel cells), 202 and 203 (small, 16-pixel cells). False when either strip
    // of the pair is missing; whatever loaded is used. Call before Update. Resources 205-208,
    // when present, are the same four strips at twice the pixels (48- and 32-pixel cells): they
    // are drawn on surfaces of scale 1.5 and above, while sizes and cells stay the ones above.
    bool LoadLargeImages();
    bool LoadSmallImages();
    // Loads PNG resource `id` into a new bitmap the caller owns; `bitmap` is null on failure.
    bool LoadImageFromResource(int id, std::unique_ptr<Gdiplus::Bitmap>& bitmap);
    // Strips the program made itself, cells of `cell` pixels side by side; either may be null
    // (both null: no pictures). False, and nothing changes, when a strip comes with an empty
    // cell size. Call Update afterwards.
    bool SetLargeImages(std::unique_ptr<Gdiplus::Bitmap> normal, std::unique_ptr<Gdiplus::Bitmap> disabled, SIZE cell);
    bool SetSmallImages(std::unique_ptr<Gdiplus::Bitmap> normal, std::unique_ptr<Gdiplus::Bitmap> disabled, SIZE cell);

    // The user's arrangement (order, visibility, stripes/buttons, selection) in the
    // application's profile. SaveState is false when the profile cannot be written.
    bool SaveState(CWinApp* app);
    // Applies a saved arrangement to the current items; false when none was saved or it does
    // not fit these items (then apply a default arrangement). Call Update afterwards either way.
    bool LoadState(CWinApp* app);

    // Converts an alpha image strip into a masked 24-bit image list for list controls.
    // Partly transparent pixels are blended against `background`; CLR_NONE blends nothing.
    static bool CreateImageListFromStrip(Gdiplus::Bitmap* strip, int imageWidth,
                                         COLORREF background, CImageList* imageList);

    // --- Options: setters only store; call Update afterwards ---

    // The order of the areas from top to bottom.
    void SetLayout(Layout layout);
    Layout GetLayout() const;
    // Which end of the button bar the buttons gather at.
    void SetButtonsAlign(ButtonsAlign align);
    ButtonsAlign GetButtonsAlign() const;
    // The caption above or below everything else.
    void SetCaptionAlign(CaptionAlign align);
    CaptionAlign GetCaptionAlign() const;
    // A border around the control (default on).
    void SetShowBorder(bool show);
    bool GetShowBorder() const;
    // The caption bar with the selected item's text (default on).
    void SetShowCaption(bool show);
    bool GetShowCaption() const;
    // The splitter can be dragged and double-clicked (default on).
    void SetActiveSplitter(bool active);
    bool GetActiveSplitter() const;
    // The menu button at the end of the button bar (default on).
    void SetShowMenuButton(bool show);
    bool GetShowMenuButton() const;
    // An empty button bar takes no room, when the menu button is hidden too (default off).
    void SetHideEmptyButtonBar(bool hide);
    bool GetHideEmptyButtonBar() const;
    // Buttons show their text beside the picture where it fits (default on).
    void SetShowButtonText(bool show);
    bool GetShowButtonText() const;
    // Lines between the buttons (default on).
    void SetShowButtonSeparators(bool show);
    bool GetShowButtonSeparators() const;

    // The user can move items to new places (default off): a left press on a stripe or a
    // button and a move beyond the desktop's drag threshold start a drag, and the release
    // drops the item where the insertion mark shows; Alt+Shift with an arrow key moves the
    // focus element's item one place (see the keyboard below). The number of stripes stays
    // as it was, so an item dropped among the buttons pushes the first button up among the
    // stripes, and one dropped among the stripes pushes the last stripe down into the bar.
    // Hidden items keep their places among the others; the selection and the focus stay on
    // their items; a disabled item moves as any other. Escape, a right press, losing the
    // capture or a release outside the control ends a drag without a change. A drag never
    // starts from the splitter, the caption or the menu button. With reordering off every
    // press, move and release does what it does without it. While a drag runs, the paint
    // calls DrawStripe and DrawButton for the items in the places a drop would give them:
    // for the length of each call the item's `rect` and `inButtonBar` say that place.
    void SetReorder(bool on);
    bool GetReorder() const;

    // Interface pointers are not owned; the owner keeps the objects alive while set.
    void SetAbility(Ability* ability);
    Ability* GetAbility() const;
    void SetNotify(Notify* notify);
    Notify* GetNotify() const;
    void SetToolTip(ToolTip* toolTip);
    ToolTip* GetToolTip() const;
    void SetDraw(Draw* draw);
    Draw* GetDraw() const;
    // Null restores the control's default metrics.
    void SetRecalc(IRecalc* recalc);
    IRecalc* GetRecalc() const;
    // The control's default metrics: what SetRecalc(nullptr) restores and what the layout
    // hands an IRecalc as its `base`.
    IRecalc* GetDefaultRecalc() const;

    // --- State (read-only; rectangles in client coordinates as the last Update left them) ---

    // The item whose window the windows area shows; null when none is selected.
    Item* GetSelected() const;
    // The element under the mouse and the one held down with the left button.
    HitResult GetHover() const;
    HitResult GetPushed() const;
    // The tooltip control the ToolTip interface made; null while there is none.
    CToolTipCtrl* GetToolTipCtrl() const;
    // The first and the last visible stripe; null when there is no stripe.
    Item* GetFirstStripe() const;
    Item* GetLastStripe() const;
    // The areas: caption, windows area, splitter, menu button, stripes, button bar.
    const RECT& GetCaptionRect() const;
    const RECT& GetWindowsRect() const;
    const RECT& GetSplitterRect() const;
    const RECT& GetMenuButtonRect() const;
    const RECT& GetStripesRect() const;
    const RECT& GetButtonBarRect() const;
    // The image strips (owned by the control, null when not loaded) and their cell size;
    // the fonts and the cursor below are the control's own too.
    Gdiplus::Bitmap* GetLargeImages() const;
    Gdiplus::Bitmap* GetLargeImagesDisabled() const;
    Gdiplus::Bitmap* GetSmallImages() const;
    Gdiplus::Bitmap* GetSmallImagesDisabled() const;
    int GetLargeImageWidth() const;
    int GetLargeImageHeight() const;
    int GetSmallImageWidth() const;
    int GetSmallImageHeight() const;
    CFont* GetCaptionFont() const;
    CFont* GetStripeFont() const;
    CFont* GetButtonFont() const;
    HCURSOR GetSplitterCursor() const;

    // --- Items ---

    // Appends an item showing the owner's window `wnd` (not owned; keep it alive while the
    // item exists), `text` and the cells `image`/`imageSmall` of the strips (-1 = none). It
    // joins the group the list currently ends with. Null when the record cannot be allocated,
    // and then nothing changes. Call Update afterwards.
    Item* AddItem(HWND wnd, LPCTSTR text, int image, int imageSmall);
    // Destroys every record; the items' windows are left alone.
    void DeleteAllItems();
    // Every item, hidden ones included.
    int GetItemCount() const;
    // Null when `index` is not below GetItemCount().
    Item* GetItem(unsigned index) const;
    // The item's text; empty for null.
    std::string GetItemText(const Item* item) const;
    // Position in display order, -1 when not in the list.
    int GetItemIndex(const Item* item) const;
    // Number of visible items before it, -1 when hidden or not in the list.
    int GetVisibleItemIndex(const Item* item) const;
    // The first item whose window has the control id `id`; null when none.
    Item* FindItemByWindowId(int id) const;
    // The first visible, enabled item; null when none.
    Item* GetFirstSelectableItem() const;
    // Shows the item's window in the windows area and hides the previous one. Does
    // nothing for the selected, a hidden or a disabled item.
    void SelectItem(Item* item);
    // Replaces the display order. `order` must hold every current item exactly once;
    // anything else changes nothing and returns false.
    bool SetItemOrder(const std::vector<Item*>& order);

    // --- Stripes and buttons ---

    // Visible items shown as stripes and as buttons.
    int GetStripeCount() const;
    int GetButtonCount() const;
    // The first visible button becomes a stripe / the last visible stripe a button;
    // SetStripeCount makes the first `count` visible items stripes and every later one a
    // button. These only store: call Update afterwards.
    void ShowMore();
    void ShowLess();
    void SetStripeCount(int count);

    // --- Hit testing (client coordinates) ---

    // The first visible item whose rectangle holds `pt`, disabled ones included.
    Item* GetItemFromPoint(POINT pt) const;
    // What lies under `pt`: an item (disabled ones too), the splitter, the menu button or
    // nothing.
    HitResult HitTest(POINT pt) const;

    // --- Keyboard ---
    //
    // The control takes the focus by SetFocus, by Tab in a dialog when it has WS_TABSTOP,
    // and by a press while no item can be selected (otherwise a press gives the focus to the
    // selected item's window). While it has the focus the focus element takes the keys:
    // Up/Down move between the stripes and the button bar as they are stacked, Left/Right
    // along the bar as it is seen, Home/End to the first/last element; Enter or Space act as
    // a click on the element; Ctrl+Up/Ctrl+Down move the splitter by one item as a drag does;
    // Shift+F10 and the Menu key call OnRightButtonUp at the element's centre. With
    // reordering on, Alt+Shift+Up/Down move a stripe's item one place earlier/later in the
    // order and Alt+Shift+Left/Right move a button's item one place to the left/right as the
    // bar is seen (through MoveAbility and MoveNotify as a drop does; the focus stays on the
    // item). Escape and Tab are left to the parent. Alt with the letter after "&" in an
    // item's text selects that item as a click would, from anywhere in the dialog. The focus
    // element shows a focus rectangle while the control has the focus and keyboard cues are
    // shown.

    // The element that takes the keys: a visible item, HitMenuButton, or none while no
    // element can take the focus. It starts on the selected item; kept while the control
    // does not have the focus, and moved to a remaining element when its item is hidden or
    // deleted or the menu button goes.
    HitResult GetFocusElement() const;
    // False, and nothing changes, for none, the splitter, a hidden item, an item not in the
    // list, or HitMenuButton while the menu button is not shown. Repaints the cue itself.
    bool SetFocusElement(HitResult element);
    // What a click on the item does, for keyboard shortcuts of the owner: unless it is the
    // selected item, asks Ability::CanSelect, selects it, gives its window the focus and calls
    // Notify::OnSelect. True when the item is selected afterwards; false for null, a hidden
    // item or one not in the list, a refusal, a disabled item, or the control closed by a callback.
    bool ActivateItem(Item* item);

    // Moves `item` to `position` among the visible items (0 first) as a drop there does:
    // asks MoveAbility, keeps the stripe count, lays out and repaints, tells MoveNotify. True
    // when the item is there afterwards; false, and nothing changes, for null, a hidden item
    // or one not in the list, a position outside 0 ... visible items - 1, the item's own
    // place, a refusal, or the control closed by a callback. Works with reordering off too.
    bool MoveItem(Item* item, int position);
    // Whether a reorder drag is under way (past the threshold, not yet dropped or cancelled).
    bool IsDraggingItem() const;


    // --- Collapsing ---
    //
    // A collapsible pane shows a collapse button (a chevron) at the caption's end toward the
    // content, or, while the caption is hidden, at the button bar's end toward the content
    // (beside the menu button when the pane collapses to the left). A click on it, Enter or
    // Space on it, or Ctrl+Space anywhere in the control collapses the pane into a narrow bar:
    // from the edge where the caption was, the collapse button (now expanding), the band with
    // the selected item's text written top to bottom, one button per visible item in display
    // order (its small picture, or its first letter without one; disabled ones greyed), and
    // the menu button at the other end. Buttons that do not fit go into a menu that the menu
    // button opens (the owner's OnMenuButtonClicked is called only while nothing overflows).
    // A click on a bar button selects its item as a click on its stripe does (CanSelect,
    // OnSelect) and opens the flyout; a click on the band opens or closes it. Every bar button
    // has a tooltip with its item's text. The control never resizes itself: an owner that
    // derives its Notify object from PelmoraTabCtrlCollapseNotify is told the width to give
    // it. A Draw object that derives from PelmoraTabCtrlCollapseDraw paints the bar's parts;
    // otherwise the control paints plain ones in the system colours. With collapsing off
    // (the default) none of this exists and nothing looks or behaves otherwise.

    // Switching it off expands the pane first. Call Update afterwards.
    void SetCollapsible(bool on);
    bool GetCollapsible() const;
    // The edge the pane keeps (default CollapseToLeft). Call Update afterwards.
    void SetCollapseEdge(CollapseEdge edge);
    CollapseEdge GetCollapseEdge() const;
    // Collapses or expands: ends a splitter or reorder drag as a capture loss does, closes the
    // flyout, lays out and repaints once and tells PelmoraTabCtrlCollapseNotify. False, and
    // nothing changes, when collapsing is off or the pane already is so; false too when a
    // callback closed the control.
    bool SetCollapsed(bool collapsed);
    bool IsCollapsed() const;
    // The width the collapsed pane wants: the border on both sides (when shown) and the
    // IRecalc button width.
    int GetCollapsedWidth() const;
    // The pane's width when it last collapsed (the flyout's width and what expanding asks
    // for); 0 before the first collapse.
    int GetExpandedWidth() const;
    // The collapse button's and the band's rectangles (empty when not shown).
    const RECT& GetCollapseButtonRect() const;
    const RECT& GetBandRect() const;
    // While collapsed: the visible items that found no room on the bar, in display order.
    std::vector<Item*> GetOverflowItems() const;

    // The flyout: while collapsed, the selected item's window in a popup beside the bar, as
    // wide as the pane was expanded and as tall as it is, on the side toward the content
    // unless the screen ends there, and kept on the screen. The window becomes the popup's
    // child while it shows there and the popup has the keyboard. It closes on a press outside
    // it and the pane, on Escape in it (the band takes the focus), on a second click on the
    // band or the selected item's button, when the pane collapses or expands, and when the
    // item goes or another is selected; the window comes back to the pane hidden. False for
    // OpenFlyout while expanded or without a selection.
    bool OpenFlyout();
    void CloseFlyout();
    bool IsFlyoutOpen() const;
    // The popup's window; null while closed.
    HWND GetFlyoutWindow() const;

    // --- Layout ---
    //
    // A control whose window has WS_EX_LAYOUTRTL (a child inherits it from its parent) shows
    // mirrored: every rectangle here stays in its logical client coordinates, and the window
    // shows them reflected, so pictures sit at the right of the stripes, texts are right
    // aligned, the button bar fills from the other side (the alignment option mirrored with
    // it), the menu button is on the left and the collapse edge is the mirrored one. Left and
    // Right keep their meaning on the screen (so they trade their logical roles, in the
    // collapsed bar's column too, where Right steps back), the menus and the flyout open on the
    // mirrored side, and Up, Down and the splitter behave as left to right.

    // True when the button bar takes room: the menu button is shown, empty bars are not
    // hidden, or there is a visible button.
    bool IsButtonBarShown() const;
    // Lays everything out, places and shows the selected item's window, refreshes the
    // tooltips and repaints the whole control. Call after changing options, items,
    // interfaces, fonts or images.
    void Update();

    // For a style's previews and tests, on a control nobody is using: paints as if
    // `selected` were selected (null: none) and the mouse were over `hover` holding `pushed`
    // down. No window is shown or hidden and nobody is told; the mouse, a selection or a
    // layout takes over from it. False, and nothing changes, for an item not in the list, or
    // a hidden or disabled one as `selected`. Call Update or repaint afterwards.
    bool PreviewState(Item* selected, HitResult hover, HitResult pushed);

    // The timer the control polls the pointer with while the pointer is over one of its
    // elements (a class deriving from the control must not use this id).
    static constexpr UINT_PTR HoverTimerId = 1;

    // Hands mouse messages to the tooltip control on their way to the control.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;
    void OnPaint() override;
    LRESULT OnNcHitTest(CPoint point) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    void OnNcLButtonDown(UINT hitTest, CPoint point) override;
    void OnNcLButtonDblClk(UINT hitTest, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMButtonDown(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnTimer(UINT_PTR id) override;
    void OnCaptureChanged(CWnd* wnd) override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKillFocus(CWnd* newWnd) override;
    void OnKeyDown(UINT key, UINT repeatCount, UINT flags) override;
    // The dialog code (which keys the control wants), the mnemonics, keyboard cue changes and
    // the accessibility bus's request for the control's node.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The implementation record (control/PelmoraTabCtrlPrivate.h), for the control's own
    // sources.
    friend class PelmoraTabCtrlAccessible;
    Private* GetPrivate() const { return priv_.get(); }

    std::unique_ptr<Private> priv_;
};

inline constexpr PelmoraTabCtrl::HitResult PelmoraTabCtrl::HitSplitter =
    PelmoraTabCtrl::HitResult::FromValue(1);
inline constexpr PelmoraTabCtrl::HitResult PelmoraTabCtrl::HitMenuButton =
    PelmoraTabCtrl::HitResult::FromValue(2);
inline constexpr PelmoraTabCtrl::HitResult PelmoraTabCtrl::HitCollapseButton =
    PelmoraTabCtrl::HitResult::FromValue(3);
inline constexpr PelmoraTabCtrl::HitResult PelmoraTabCtrl::HitBand =
    PelmoraTabCtrl::HitResult::FromValue(4);
