#pragma once
// The control's implementation record: items, options, interface pointers, drawing
// resources, the layout's rectangles and the mouse state. It is also the control's
// default metrics.

#include "control/PelmoraTabCtrl.h"

#include "platform/base/BaseTypes.h"
#include "platform/base/Geometry.h"
#include "platform/core/Messages.h"
#include "platform/gfx/CBitmap.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/CFont.h"
#include "platform/gfx/CRgn.h"
#include "platform/image/GdiplusBitmap.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CWindowDC;
class AccessibleNode;

// The library's own resources: the default image strips and splitter cursor (resources
// 200-213), compiled in from control/res by pelmora-rescc.
HINSTANCE PelmoraTabCtrlResourceModule();
class PelmoraTabCtrlAccessible;
class PelmoraTabCtrlFlyout;

// Final: the control deletes it as itself, and IRecalc, an interface for styles, has no
// virtual destructor.
class PelmoraTabCtrl::Private final : public PelmoraTabCtrl::IRecalc {
public:
    // The double buffer of one paint: the control's kept memory DC over its kept back buffer
    // (both made anew only when the client size or the window's layout changed), limited to the part of the client
    // area the paint is for, which it copies to the window when the object ends. The DC's
    // state is saved at the start and restored at the end, so each paint starts from the
    // state of a new memory DC.
    class VirtualWindow {
    public:
        VirtualWindow(CWnd* window, CBitmap& backBuffer, SIZE& backBufferSize, CDC& backBufferDC);
        ~VirtualWindow();
        VirtualWindow(const VirtualWindow&) = delete;
        VirtualWindow& operator=(const VirtualWindow&) = delete;

        // The DC to draw on, or null when the paint has none.
        CDC* GetDC() const { return savedLevel > 0 ? &dc : nullptr; }
        // The part of the client area this paint produces: the update area, or the whole
        // client area for a paint asked for with nothing invalid.
        RECT PaintArea() const;

        CWnd* window = nullptr;
        CDC& dc;
        PAINTSTRUCT paintStruct{};
        CDC* paintDC = nullptr;
        RECT clientRect{};
        CBitmap* bitmap = nullptr; // the back buffer when it is usable, else null
        int savedLevel = 0;        // the DC's state saved for this paint, 0 for none
    };

    explicit Private(PelmoraTabCtrl* owner);
    ~Private();
    Private(const Private&) = delete;
    Private& operator=(const Private&) = delete;

    // The layout: normalises the stripe/button split, computes every rectangle, keeps a
    // selectable item selected and placed, refreshes the tooltips. Repaints nothing.
    void Recalc();
    // Asks for a repaint of where `element` is painted: an item's rectangle, the menu
    // button's or the splitter's; nothing for none or for a hidden item.
    void InvalidateElement(HitResult element);
    // The kept clip region of the paint (paintClip), made when first asked for.
    CRgn& PaintClip();
    // Re-registers one tooltip per button that the ToolTip wants, with ids 1, 2, ...
    void UpdateToolTips();
    // Makes the list a run of stripes followed by a run of buttons and finds the first
    // and last visible stripes.
    void Normalise();

    // The control's node on the accessibility bus, made when the bus first asks; dropped
    // with the window. AccessibleChanged tells the bus what changed (nothing happens while
    // nobody listens).
    AccessibleNode* Accessible();
    void DropAccessible();
    void AccessibleChanged();

    // Height of "H" in `font`, measured on a screen DC; asked anew every time.
    int TextHeight(CFont& font);

    // Default metrics; `ctrl` and `base` are not used.
    int GetBorderWidth(PelmoraTabCtrl* ctrl, IRecalc* base) override;
    int GetCaptionHeight(PelmoraTabCtrl* ctrl, IRecalc* base) override;
    int GetSplitterHeight(PelmoraTabCtrl* ctrl, IRecalc* base) override;
    int GetStripeHeight(PelmoraTabCtrl* ctrl, IRecalc* base) override;
    int GetButtonHeight(PelmoraTabCtrl* ctrl, IRecalc* base) override;
    int GetButtonWidth(PelmoraTabCtrl* ctrl, IRecalc* base) override;
    int GetMenuButtonWidth(PelmoraTabCtrl* ctrl, IRecalc* base) override;

    PelmoraTabCtrl* ctrl = nullptr;
    ULONG_PTR gdiplusToken = 0;
    Ability* ability = nullptr;
    Notify* notify = nullptr;
    ToolTip* toolTip = nullptr;
    Draw* draw = nullptr;
    IRecalc* recalc = this;
    Layout layout = WindowsSplitterStripesButtons;
    ButtonsAlign buttonsAlign = ButtonsAlignRight;
    CaptionAlign captionAlign = CaptionAlignTop;
    std::unique_ptr<Gdiplus::Bitmap> largeImages;
    std::unique_ptr<Gdiplus::Bitmap> largeImagesDisabled;
    std::unique_ptr<Gdiplus::Bitmap> smallImages;
    std::unique_ptr<Gdiplus::Bitmap> smallImagesDisabled;
    int largeImageWidth = 0;
    int largeImageHeight = 0;
    int smallImageWidth = 0;
    int smallImageHeight = 0;
    CFont captionFont;
    CFont stripeFont;
    CFont buttonFont;
    HCURSOR splitterCursor = nullptr;
    bool showBorder = true;
    bool showCaption = true;
    bool activeSplitter = true;
    bool showMenuButton = true;
    bool hideEmptyButtonBar = false;
    bool showButtonText = true;
    bool showButtonSeparators = true;
    std::vector<std::unique_ptr<Item>> items; // display order; owns the records
    Item* selected = nullptr;
    HitResult hover;
    HitResult pushed;
    CToolTipCtrl* toolTipCtrl = nullptr; // made by `toolTip`, handed back to it at destruction
    RECT captionRect{};
    RECT windowsRect{};
    RECT splitterRect{};
    RECT menuButtonRect{};
    RECT stripesRect{};
    RECT buttonBarRect{};
    Item* firstStripe = nullptr;
    Item* lastStripe = nullptr;
    HitResult focusElement; // as last set; FocusElement() gives the one in effect
    UINT_PTR hoverTimer = 0;
    POINT dragStartPoint{};
    int dragStartStripeCount = 0;
    // Where the last layout put the items, so that a paint of thousands of items walks only
    // those in the client area: the stripes in [stripesBegin, stripesEnd) and the buttons in
    // [buttonsBegin, buttonsEnd) are the ones there, indices of `items`; firstButton is where
    // the stripes run ended. Valid while `serial` equals `itemsSerial`, which every change to
    // the list or to the split between stripes and buttons advances.
    struct PaintRange {
        std::uint64_t serial = 0;
        std::size_t stripesBegin = 0;
        std::size_t stripesEnd = 0;
        std::size_t firstButton = 0;
        std::size_t buttonsBegin = 0;
        std::size_t buttonsEnd = 0;
    };
    PaintRange paintRange;
    std::uint64_t itemsSerial = 1;
    // The paint's off-screen image and the memory DC that draws on it, kept from one paint
    // to the next; the DC is declared after the image so that it ends first and leaves the
    // image selected nowhere.
    CBitmap backBuffer;
    SIZE backBufferSize{};
    // The clip region a paint sets for each stripe, the bar and the focus cue; made at the
    // first paint and kept, so a paint creates no drawing object.
    CRgn paintClip;
    CDC backBufferDC;
    // --- Reordering ---

    bool reorder = false; // SetReorder
    // A reorder drag: a press on an item arms it, a move past the drag threshold starts it.
    // While it runs the item list is untouched: the paint shows the items in the places a
    // drop would give them (DragSlotItem), the dragged item's picture over them.
    struct ItemDrag {
        enum class Phase { Idle, Armed, Dragging };
        Phase phase = Phase::Idle;
        Item* item = nullptr;
        POINT press{};   // client point of the press
        POINT grab{};    // the press point relative to the item's rectangle
        // From the drag's start: the visible items in order, the dragged one's place among
        // them and the stripe count; the places (slots) are those items' rectangles.
        std::vector<Item*> visible;
        int from = 0;
        int stripes = 0;
        int target = 0;         // the place a drop gives the item now
        bool forbidden = false; // MoveAbility refused `target`, or the pointer is outside
        RECT picture{};         // where the dragged picture is painted now
        CBitmap pictureBitmap;  // the item's stripe or button, drawn once at the start
        CDC pictureDC;
        bool swallowRightUp = false; // a right press ended the drag: its release is no click
    };
    ItemDrag itemDrag;
    // The item MoveItemTo is moving, for the accessibility bus's report of the move.
    Item* movingItem = nullptr;

    // Arms a drag for a press on `element` at `pt`, when reordering is on and it is an item.
    void ArmItemDrag(HitResult element, POINT pt);
    // A move while armed or dragging; true when the drag took the move (no hover then).
    bool ItemDragMove(POINT pt);
    // The release: drops (or cancels outside or where forbidden); true when a drag took it.
    bool ItemDragRelease(POINT pt);
    // Ends a drag without a change and repaints; the armed state is simply dropped.
    void CancelItemDrag();
    bool ItemDragging() const { return itemDrag.phase == ItemDrag::Phase::Dragging; }
    // The item a drag shows in place `slot` (the dragged one at the target), and the place
    // under `pt` (the target kept when the pointer is over no place).
    Item* DragSlotItem(int slot) const;
    int DragSlotAt(POINT pt) const;
    // The pointer shape of a drag now: "move", or "no" where a drop changes nothing.
    void SetItemDragCursor() const;
    // The one move for a drop and the keyboard; `asked` when MoveAbility already allowed it.
    bool MoveItemTo(Item* item, int position, bool asked);
    // Alt+Shift+arrow on the focus element; true when the key was the chord's.
    bool MoveItemByKey(UINT key);
    // Paint the stripes (each with its clip) and the buttons (in the bar's clip) as a drag
    // shows them, and the dragged picture over everything.
    void PaintItemDragStripes(CDC& dc, const RECT& area, const Item* unseparated);
    void PaintItemDragButtons(CDC& dc, const RECT& barShown);
    void PaintItemDragPicture(CDC& dc, const RECT& area);

    // --- Collapsing (PelmoraTabCtrlCollapse.cpp) ---

    bool collapsible = false;
    bool collapsed = false;
    CollapseEdge collapseEdge = CollapseToLeft;
    int expandedWidth = 0;
    RECT collapseButtonRect{};
    RECT bandRect{};
    // Advanced by every layout, so that a collapse can tell whether the owner's resize laid
    // the pane out already.
    std::uint64_t layoutSerial = 0;
    // Made at the first opening, kept (closed) afterwards.
    std::unique_ptr<PelmoraTabCtrlFlyout> flyout;
    bool FlyoutOpen() const;

    // The collapsed bar's layout, in place of the expanded one.
    void RecalcCollapsed();
    // Expanded and collapsible: the collapse button's place in the caption or the bar.
    void PlaceCollapseButton();
    // The collapsed paint and the collapse button's paint (both skip what `area` misses).
    void PaintCollapsed(CDC& dc, const RECT& area);
    void PaintCollapseButton(CDC& dc, const RECT& area);
    // A click's action on the collapse button, the band, a bar button or the collapsed
    // menu button; false when the control's window went away in a callback.
    bool ActivateCollapsed(HitResult element);
    // Whether an element belongs to the collapsed bar or to the collapse button.
    bool IsCollapseElement(HitResult element) const;
    // The collapsed bar's focus walk.
    HitResult NavigateCollapsed(UINT key) const;
    // The tooltips of the collapse button and the bar's buttons, after id `next`.
    void AddCollapseToolTips(UINT_PTR next);
    // The visible items on the bar, then those that overflowed, in display order.
    std::vector<Item*> BarItems(bool onBar) const;

    // The control on the accessibility bus, made when the bus first asks; it goes first.
    std::unique_ptr<PelmoraTabCtrlAccessible> accessible;

    // --- Shared by the mouse and the keyboard ---

    // A click's action on `element` (the menu button, or an item not selected): asks the
    // owner, selects, moves the focus and notifies. False when the control's window went
    // away in a callback: nothing of the control may be touched then.
    bool Activate(HitResult element);
    // The splitter's one step, for the mouse, the keyboard and the accessibility bus alike:
    // moves `items` visible items from the buttons to the stripes (negative: from the
    // stripes to the buttons), counted from `startStripeCount` stripes, by the step rule
    // of SplitterDragStep. Applied with a layout and a repaint when it changes the count.
    void StepSplitter(int startStripeCount, int items);
    // A pointer drag of the splitter from `startY` (with `startStripeCount` stripes) to
    // `currentY`: the distance in stripe pitches, then StepSplitter.
    void DragSplitter(int startY, int startStripeCount, int currentY);
    // The splitter lies below the stripes in this layout (dragging up then shows fewer).
    bool SplitterBelowStripes() const;

    // --- Focus element ---

    // The focus element in effect: the one set while it can still take the focus, else the
    // selected item when visible, else the first element; none when there is no element.
    HitResult FocusElement() const;
    bool CanTakeFocus(HitResult element) const;
    // An item's or the menu button's rectangle; empty for anything else.
    RECT ElementRect(HitResult element) const;
    // The control's top-level window shows focus cues (the keyboard was used last).
    bool FocusCuesOn() const;
    // The control has the focus and focus cues are on.
    bool FocusCueShown() const;
    // Repaints just the element, when its cue is showing.
    void InvalidateFocusCue(HitResult element);
    // The focus element after a navigation key; the current one when the key leads nowhere.
    // Left and Right are the logical ones here (see LogicalKey).
    HitResult Navigate(UINT key) const;
    // The pane is laid out right to left (its window has WS_EX_LAYOUTRTL): everything is
    // placed and hit in logical coordinates, which the window shows mirrored.
    bool Mirrored() const;
    // An arrow as the layout sees it: Left and Right trade places in a mirrored pane, so
    // that they move toward what the user sees on that side.
    UINT LogicalKey(UINT key) const;
    // The visible item whose text has "&c" (any case); null when none.
    Item* ItemForMnemonic(unsigned ch) const;

private:
    // One screen DC for measuring, opened at the first measurement, so that measuring at
    // every layout does not set up a DC each time.
    std::unique_ptr<CWindowDC> measuringDC_;

    void LayOutItems(int stripeHeight, int buttonWidth, int buttonCount, bool buttonBarShown);
    void PlaceSelectedWindow();
};
