// Construction and destruction of the control and its record, options and state getters.

#include "control/PelmoraTabCtrl.h"

#include "control/PelmoraTabCtrlAccessible.h"
#include "control/PelmoraTabCtrlFlyout.h"
#include "control/PelmoraTabCtrlPrivate.h"

#include "platform/core/CWindowDC.h"
#include "platform/core/WindowApi.h"
#include "platform/image/Gdiplus.h"

// Runs while the owner is still being constructed, so it only stores the pointer and calls nothing
// on it.
PelmoraTabCtrl::Private::Private(PelmoraTabCtrl* owner) : ctrl(owner) {
    // A failed start leaves the token 0: the control then simply has no image strips.
    Gdiplus::GdiplusStartupInput input;
    // The last argument may be null because the default input leaves the library's background
    // thread on; only a start that suppresses it needs the output structure.
    Gdiplus::GdiplusStartup(&gdiplusToken, &input, nullptr);
}

PelmoraTabCtrl::Private::~Private() {
    // The strips must go while the image library still runs.
    largeImages.reset();
    largeImagesDisabled.reset();
    smallImages.reset();
    smallImagesDisabled.reset();
    // A raw handle has no destructor to free it, unlike the strips and the fonts.
    if (splitterCursor) {
        ::DestroyCursor(splitterCursor);
        splitterCursor = nullptr;
    }
    // One shutdown for one successful start: with the token still 0 there is nothing to pair it
    // with.
    if (gdiplusToken != 0) {
        Gdiplus::GdiplusShutdown(gdiplusToken);
        gdiplusToken = 0;
    }
}

PelmoraTabCtrl::PelmoraTabCtrl() : priv_(std::make_unique<Private>(this)) {}

PelmoraTabCtrl::~PelmoraTabCtrl() {
    // Destroying the window here, while this is still a PelmoraTabCtrl, runs its own
    // destroy handling: the tooltip control goes back to its provider, the items go.
    DestroyWindow();
    // The record goes only after the window, because the handlers that run during DestroyWindow
    // still reach their state through priv_.
    priv_.reset();
}

namespace {
constexpr char kClassName[] = "PelmoraTabCtrl";
// The window system owns what this makes and deletes it after the window is gone.
CWnd* MakeForWindowSystem() { return new PelmoraTabCtrl; }
} // namespace

// A class that is already registered counts as success, so repeated calls end at the first test;
// `existing` only receives the answer and is not read.
bool PelmoraTabCtrl::RegisterWindowClass() {
    WNDCLASS existing;
    if (::GetClassInfo(nullptr, kClassName, &existing)) return true;
    WNDCLASS wc;
    // With this style a quick second press in the client area arrives as a double-click message
    // instead of another button-down.
    wc.style = CS_DBLCLKS;
    // A shared system cursor, which must not be destroyed, unlike splitterCursor.
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    return ::RegisterClassWithFactory(&wc, &MakeForWindowSystem) != 0;
}

// The range test relies on the enumerators running from 0 to 3 without a gap. A cast value such as
// 4 is dropped silently and the old layout stays; a new enumerator outside these two bounds would
// be refused as well until the test is widened.
void PelmoraTabCtrl::SetLayout(Layout layout) {
    // An out-of-range value would leave the areas without a defined order.
    if (layout >= WindowsSplitterStripesButtons && layout <= StripesButtonsSplitterWindows)
        priv_->layout = layout;
}
PelmoraTabCtrl::Layout PelmoraTabCtrl::GetLayout() const { return priv_->layout; }
// Only the two named values are accepted: a cast 2 leaves the current alignment as it was, and
// GetButtonsAlign shows which one holds. SetCaptionAlign follows the same rule.
void PelmoraTabCtrl::SetButtonsAlign(ButtonsAlign align) {
    if (align == ButtonsAlignRight || align == ButtonsAlignLeft) priv_->buttonsAlign = align;
}
PelmoraTabCtrl::ButtonsAlign PelmoraTabCtrl::GetButtonsAlign() const { return priv_->buttonsAlign; }
void PelmoraTabCtrl::SetCaptionAlign(CaptionAlign align) {
    if (align == CaptionAlignTop || align == CaptionAlignBottom) priv_->captionAlign = align;
}
PelmoraTabCtrl::CaptionAlign PelmoraTabCtrl::GetCaptionAlign() const { return priv_->captionAlign; }
// The flags from here on need no check. Their getters report a new value at once, while the area
// rectangles keep describing the previous layout until Update.
void PelmoraTabCtrl::SetShowBorder(bool show) { priv_->showBorder = show; }
bool PelmoraTabCtrl::GetShowBorder() const { return priv_->showBorder; }
void PelmoraTabCtrl::SetShowCaption(bool show) { priv_->showCaption = show; }
bool PelmoraTabCtrl::GetShowCaption() const { return priv_->showCaption; }
void PelmoraTabCtrl::SetActiveSplitter(bool active) { priv_->activeSplitter = active; }
bool PelmoraTabCtrl::GetActiveSplitter() const { return priv_->activeSplitter; }
void PelmoraTabCtrl::SetShowMenuButton(bool show) { priv_->showMenuButton = show; }
bool PelmoraTabCtrl::GetShowMenuButton() const { return priv_->showMenuButton; }
// Matters only while the menu button is off and no button is visible; otherwise the bar takes room
// whatever this flag says.
void PelmoraTabCtrl::SetHideEmptyButtonBar(bool hide) { priv_->hideEmptyButtonBar = hide; }
bool PelmoraTabCtrl::GetHideEmptyButtonBar() const { return priv_->hideEmptyButtonBar; }
void PelmoraTabCtrl::SetShowButtonText(bool show) { priv_->showButtonText = show; }
bool PelmoraTabCtrl::GetShowButtonText() const { return priv_->showButtonText; }
void PelmoraTabCtrl::SetShowButtonSeparators(bool show) { priv_->showButtonSeparators = show; }
bool PelmoraTabCtrl::GetShowButtonSeparators() const { return priv_->showButtonSeparators; }

void PelmoraTabCtrl::SetReorder(bool on) {
    priv_->reorder = on;
    if (!on && priv_->itemDrag.phase != Private::ItemDrag::Phase::Idle) priv_->CancelItemDrag();
}
bool PelmoraTabCtrl::GetReorder() const { return priv_->reorder; }
bool PelmoraTabCtrl::IsDraggingItem() const { return priv_->ItemDragging(); }

void PelmoraTabCtrl::SetAbility(Ability* ability) { priv_->ability = ability; }
PelmoraTabCtrl::Ability* PelmoraTabCtrl::GetAbility() const { return priv_->ability; }
void PelmoraTabCtrl::SetNotify(Notify* notify) { priv_->notify = notify; }
PelmoraTabCtrl::Notify* PelmoraTabCtrl::GetNotify() const { return priv_->notify; }
void PelmoraTabCtrl::SetToolTip(ToolTip* toolTip) { priv_->toolTip = toolTip; }
PelmoraTabCtrl::ToolTip* PelmoraTabCtrl::GetToolTip() const { return priv_->toolTip; }
void PelmoraTabCtrl::SetDraw(Draw* draw) { priv_->draw = draw; }
PelmoraTabCtrl::Draw* PelmoraTabCtrl::GetDraw() const { return priv_->draw; }
// The layout calls through this pointer without a test, so null means the defaults.
void PelmoraTabCtrl::SetRecalc(IRecalc* recalc) { priv_->recalc = recalc ? recalc : priv_.get(); }
PelmoraTabCtrl::IRecalc* PelmoraTabCtrl::GetRecalc() const { return priv_->recalc; }
PelmoraTabCtrl::IRecalc* PelmoraTabCtrl::GetDefaultRecalc() const { return priv_.get(); }

bool PelmoraTabCtrl::PreviewState(Item* selected, HitResult hover, HitResult pushed) {
    const auto known = [this](HitResult element) {
        return !element.IsItem() || GetItemIndex(element.GetItem()) >= 0;
    };
    if (!known(hover) || !known(pushed)) return false;
    if (selected && (GetItemIndex(selected) < 0 || !selected->visible || selected->disabled)) return false;
    priv_->selected = selected;
    priv_->hover = hover;
    priv_->pushed = pushed;
    return true;
}

PelmoraTabCtrl::Item* PelmoraTabCtrl::GetSelected() const { return priv_->selected; }
// A copy, which does not follow later mouse movement. Over the menu button its value is 2, so
// GetItem() on it gives null although the result itself tests true.
PelmoraTabCtrl::HitResult PelmoraTabCtrl::GetHover() const { return priv_->hover; }
PelmoraTabCtrl::HitResult PelmoraTabCtrl::GetPushed() const { return priv_->pushed; }
CToolTipCtrl* PelmoraTabCtrl::GetToolTipCtrl() const { return priv_->toolTipCtrl; }
PelmoraTabCtrl::Item* PelmoraTabCtrl::GetFirstStripe() const { return priv_->firstStripe; }
PelmoraTabCtrl::Item* PelmoraTabCtrl::GetLastStripe() const { return priv_->lastStripe; }
// The rectangle getters return references into the record: a held reference changes with the next
// layout and dangles once the control is destroyed. Copy the RECT to compare positions before and
// after Update.
const RECT& PelmoraTabCtrl::GetCaptionRect() const { return priv_->captionRect; }
const RECT& PelmoraTabCtrl::GetWindowsRect() const { return priv_->windowsRect; }
const RECT& PelmoraTabCtrl::GetSplitterRect() const { return priv_->splitterRect; }
const RECT& PelmoraTabCtrl::GetMenuButtonRect() const { return priv_->menuButtonRect; }
const RECT& PelmoraTabCtrl::GetStripesRect() const { return priv_->stripesRect; }
const RECT& PelmoraTabCtrl::GetButtonBarRect() const { return priv_->buttonBarRect; }
// The strips are lent, not handed over: the record's owning pointers delete them. A null result
// can go straight to CreateImageListFromStrip, which then returns false.
Gdiplus::Bitmap* PelmoraTabCtrl::GetLargeImages() const { return priv_->largeImages.get(); }
Gdiplus::Bitmap* PelmoraTabCtrl::GetLargeImagesDisabled() const {
    return priv_->largeImagesDisabled.get();
}
Gdiplus::Bitmap* PelmoraTabCtrl::GetSmallImages() const { return priv_->smallImages.get(); }
Gdiplus::Bitmap* PelmoraTabCtrl::GetSmallImagesDisabled() const {
    return priv_->smallImagesDisabled.get();
}
int PelmoraTabCtrl::GetLargeImageWidth() const { return priv_->largeImageWidth; }
int PelmoraTabCtrl::GetLargeImageHeight() const { return priv_->largeImageHeight; }
int PelmoraTabCtrl::GetSmallImageWidth() const { return priv_->smallImageWidth; }
int PelmoraTabCtrl::GetSmallImageHeight() const { return priv_->smallImageHeight; }
// The fonts are members of the record, so these pointers are not null even before a font has been
// set; a null test does not tell whether one exists.
CFont* PelmoraTabCtrl::GetCaptionFont() const { return &priv_->captionFont; }
CFont* PelmoraTabCtrl::GetStripeFont() const { return &priv_->stripeFont; }
CFont* PelmoraTabCtrl::GetButtonFont() const { return &priv_->buttonFont; }
// The destructor of the record destroys this handle, so callers must neither destroy it nor keep
// it longer than the control.
HCURSOR PelmoraTabCtrl::GetSplitterCursor() const { return priv_->splitterCursor; }
