// The control as a window: creation, fonts, the splitter cursor, the image strips,
// size changes, destruction and the relay of messages to the tooltip control.

#include "control/PelmoraTabCtrl.h"

#include "control/PelmoraTabCtrlAccessible.h"
#include "control/PelmoraTabCtrlPrivate.h"

#include "platform/core/Accessibility.h"

#include "platform/core/WindowApi.h"
#include "platform/gfx/GdiFunctions.h"
#include "platform/image/Gdiplus.h"
#include "platform/res/GlobalMemory.h"
#include "platform/res/HGlobalStream.h"
#include "platform/res/ResourceStore.h"
#include "platform/widgets/CToolTipCtrl.h"

#include <cstring>
#include <utility>

namespace {

constexpr int LargeImagesId = 200;
constexpr int LargeImagesDisabledId = 201;
constexpr int SmallImagesId = 202;
constexpr int SmallImagesDisabledId = 203;
constexpr int SplitterCursorId = 204;
// The same strips drawn at twice and three times the pixels, for desktops at scales above 1.
constexpr int DoubledIdOffset = 5;  // 205-208 pair with 200-203
constexpr int TripledIdOffset = 10; // 210-213 pair with 200-203
constexpr int DoubledSplitterCursorId = 209;
constexpr int LargeImageWidth = 24;
constexpr int SmallImageWidth = 16;

// The control keeps its own font made from a copy of the description.
bool ReplaceFont(CFont& field, const LOGFONT* logFont) {
    if (!logFont) return false;
    const LOGFONT copy = *logFont;
    if (field.GetSafeHandle()) field.DeleteObject();
    return field.CreateFontIndirect(&copy) != FALSE;
}

bool ReplaceFontFrom(CFont& field, CFont* font) {
    LOGFONT description{};
    if (!font || !font->GetSafeHandle() || font->GetLogFont(&description) == 0) return false;
    return ReplaceFont(field, &description);
}

// The program's resources when it has any, else the library's own.
HINSTANCE PictureModule() {
    HINSTANCE module = AfxGetResourceHandle();
    return module ? module : PelmoraTabCtrlResourceModule();
}

struct StripPair {
    std::unique_ptr<Gdiplus::Bitmap>& normal;
    std::unique_ptr<Gdiplus::Bitmap>& disabled;
    int& width;
    int& height;
};

bool LoadStrips(PelmoraTabCtrl& ctrl, StripPair strips, int normalId, int disabledId, int imageWidth) {
    strips.normal.reset();
    strips.disabled.reset();
    bool ok = ctrl.LoadImageFromResource(normalId, strips.normal);
    ok = ctrl.LoadImageFromResource(disabledId, strips.disabled) && ok;
    // The finer strips are optional: without them the strip itself is drawn stretched.
    for (auto [strip, id] : {std::pair{strips.normal.get(), normalId}, std::pair{strips.disabled.get(), disabledId}})
        for (auto [factor, offset] : {std::pair{2, DoubledIdOffset}, std::pair{3, TripledIdOffset}}) {
            std::unique_ptr<Gdiplus::Bitmap> finer;
            if (strip && ctrl.LoadImageFromResource(id + offset, finer)) strip->SetFiner(factor, std::move(finer));
        }
    Gdiplus::Bitmap* taken = strips.normal ? strips.normal.get() : strips.disabled.get();
    if (!taken) {
        strips.width = 0;
        strips.height = 0;
    } else {
        strips.width = imageWidth;
        strips.height = static_cast<int>(taken->GetHeight());
    }
    return ok;
}

} // namespace

bool PelmoraTabCtrl::Create(CWnd* parent, DWORD style, const RECT& rect, UINT id) {
    Private& p = *priv_;
    p.selected = nullptr;
    p.hover = nullptr;
    p.pushed = nullptr;
    p.toolTipCtrl = nullptr;
    p.firstStripe = nullptr;
    p.lastStripe = nullptr;
    p.hoverTimer = 0;

    // No background brush: the paint handler covers every pixel, so nothing is erased.
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
    if (!CWnd::Create(cls, "", style | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, parent, id))
        return false;

    CFont* guiFont = CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    if (!p.captionFont.GetSafeHandle()) SetCaptionFont(guiFont);
    if (!p.stripeFont.GetSafeHandle()) SetStripeFont(guiFont);
    if (!p.buttonFont.GetSafeHandle()) SetButtonFont(guiFont);
    return true;
}

BOOL PelmoraTabCtrl::Create(LPCTSTR, LPCTSTR, DWORD style, const RECT& rect, CWnd* parent, UINT id, void*) {
    return Create(parent, style, rect, id) ? TRUE : FALSE;
}

bool PelmoraTabCtrl::SetCaptionFont(CFont* font) { return ReplaceFontFrom(priv_->captionFont, font); }
bool PelmoraTabCtrl::SetStripeFont(CFont* font) { return ReplaceFontFrom(priv_->stripeFont, font); }
bool PelmoraTabCtrl::SetButtonFont(CFont* font) { return ReplaceFontFrom(priv_->buttonFont, font); }
bool PelmoraTabCtrl::SetCaptionFont(const LOGFONT* logFont) { return ReplaceFont(priv_->captionFont, logFont); }
bool PelmoraTabCtrl::SetStripeFont(const LOGFONT* logFont) { return ReplaceFont(priv_->stripeFont, logFont); }
bool PelmoraTabCtrl::SetButtonFont(const LOGFONT* logFont) { return ReplaceFont(priv_->buttonFont, logFont); }

bool PelmoraTabCtrl::LoadSplitterCursor() {
    Private& p = *priv_;
    HINSTANCE module = PictureModule();
    if (p.splitterCursor) {
        ::DestroyCursor(p.splitterCursor);
        p.splitterCursor = nullptr;
    }
    p.splitterCursor = ::LoadCursor(module, MAKEINTRESOURCE(SplitterCursorId));
    if (!p.splitterCursor) return false;
    // Optional, like the doubled strips: without it a desktop at 2 shows the cursor stretched.
    if (HCURSOR doubled = ::LoadCursor(module, MAKEINTRESOURCE(DoubledSplitterCursorId))) {
        ::AttachDoubledCursor(p.splitterCursor, doubled);
        ::DestroyCursor(doubled);
    }
    return true;
}

bool PelmoraTabCtrl::LoadLargeImages() {
    Private& p = *priv_;
    return LoadStrips(*this, {p.largeImages, p.largeImagesDisabled, p.largeImageWidth, p.largeImageHeight},
                      LargeImagesId, LargeImagesDisabledId, LargeImageWidth);
}

bool PelmoraTabCtrl::LoadSmallImages() {
    Private& p = *priv_;
    return LoadStrips(*this, {p.smallImages, p.smallImagesDisabled, p.smallImageWidth, p.smallImageHeight},
                      SmallImagesId, SmallImagesDisabledId, SmallImageWidth);
}

namespace {

bool SetStrips(StripPair strips, std::unique_ptr<Gdiplus::Bitmap> normal,
               std::unique_ptr<Gdiplus::Bitmap> disabled, SIZE cell) {
    const bool any = normal || disabled;
    if (any && (cell.cx <= 0 || cell.cy <= 0)) return false;
    strips.normal = std::move(normal);
    strips.disabled = std::move(disabled);
    strips.width = any ? cell.cx : 0;
    strips.height = any ? cell.cy : 0;
    return true;
}

} // namespace

bool PelmoraTabCtrl::SetLargeImages(std::unique_ptr<Gdiplus::Bitmap> normal,
                                    std::unique_ptr<Gdiplus::Bitmap> disabled, SIZE cell) {
    Private& p = *priv_;
    return SetStrips({p.largeImages, p.largeImagesDisabled, p.largeImageWidth, p.largeImageHeight},
                     std::move(normal), std::move(disabled), cell);
}

bool PelmoraTabCtrl::SetSmallImages(std::unique_ptr<Gdiplus::Bitmap> normal,
                                    std::unique_ptr<Gdiplus::Bitmap> disabled, SIZE cell) {
    Private& p = *priv_;
    return SetStrips({p.smallImages, p.smallImagesDisabled, p.smallImageWidth, p.smallImageHeight},
                     std::move(normal), std::move(disabled), cell);
}

bool PelmoraTabCtrl::LoadImageFromResource(int id, std::unique_ptr<Gdiplus::Bitmap>& bitmap) {
    bitmap.reset();
    HINSTANCE module = PictureModule();
    HRSRC res = ::FindResource(module, MAKEINTRESOURCE(id), "PNG");
    if (!res) return false;
    HGLOBAL loaded = ::LoadResource(module, res);
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    const DWORD size = ::SizeofResource(module, res);
    if (!bytes) return false;

    // The bitmap may read from its stream at any time, so the block lives with it:
    // the stream is made to free the block when its last reference goes.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block) return false;
    void* dst = ::GlobalLock(block);
    if (!dst) {
        ::GlobalFree(block);
        return false;
    }
    std::memcpy(dst, bytes, size);
    ::GlobalUnlock(block);

    IStream* stream = nullptr;
    if (::CreateStreamOnHGlobal(block, TRUE, &stream) != S_OK || !stream) {
        ::GlobalFree(block);
        return false;
    }
    bitmap.reset(Gdiplus::Bitmap::FromStream(stream));
    stream->Release();
    if (bitmap && bitmap->GetLastStatus() != Gdiplus::Ok) bitmap.reset();
    return bitmap != nullptr;
}

void PelmoraTabCtrl::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    priv_->Recalc();
    InvalidateRect(nullptr, FALSE);
}

void PelmoraTabCtrl::OnDestroy() {
    Private& p = *priv_;
    if (p.toolTip && p.toolTipCtrl) p.toolTip->DestroyToolTip(p.toolTipCtrl);
    p.toolTipCtrl = nullptr;
    // Hover timer and capture die with the window; the interaction state goes with them.
    p.hoverTimer = 0;
    p.hover = nullptr;
    p.pushed = nullptr;
    DeleteAllItems();
    CWnd::OnDestroy();
}

AccessibleNode* PelmoraTabCtrl::Private::Accessible() {
    if (!accessible) accessible = std::make_unique<PelmoraTabCtrlAccessible>(*ctrl);
    return accessible.get();
}

void PelmoraTabCtrl::Private::DropAccessible() { accessible.reset(); }

void PelmoraTabCtrl::Private::AccessibleChanged() {
    // Also without a bus: the accessible keeps tabs that must not outlive their items.
    if (accessible) accessible->Changed(movingItem);
}

BOOL PelmoraTabCtrl::PreTranslateMessage(MSG* msg) {
    // Escape ends a drag wherever the keyboard focus is below the control.
    if (msg && priv_->ItemDragging() && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        priv_->CancelItemDrag();
        return TRUE;
    }
    CToolTipCtrl* tip = priv_->toolTipCtrl;
    // No tooltip pops up over the places a dragged item passes.
    if (msg && tip && ::IsWindow(tip->GetSafeHwnd()) && !priv_->ItemDragging())
        tip->SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
    return CWnd::PreTranslateMessage(msg);
}
