/*
 * Shows a message box as a modal dialog built from a template in memory: one text label and one
 * button for each answer that the type allows. The template carries no real geometry; OnInitDialog
 * calls Arrange, which measures the texts once the windows and the font exist and then sizes and
 * centres the box. OnInitDialog also opens a log record and posts a message to the box itself, and
 * WindowProc answers that message by letting observers end the dialog as a button would. Run
 * closes the record with the final answer once DoModal has returned.
 */
#include "platform/widgets/MessageBoxDialog.h"

#include "platform/app/CWinApp.h"
#include "platform/app/TextDomain.h"
#include "platform/core/Accessibility.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/GdiFunctions.h"
#include "platform/widgets/ButtonControl.h"
#include "platform/widgets/ControlConstants.h"
#include "platform/widgets/MessageBoxLog.h"
#include "platform/widgets/StandardControls.h"
#include "platform/widgets/StaticControl.h"

#include <algorithm>

namespace {

// Posted to itself once the box shows, so that observers run inside its loop.
constexpr UINT kNotifyObservers = WM_APP + 0x3B0;
// Arrange finds the label again by this id, so it must differ from every button id.
constexpr int kTextId = 0xFFFF;
constexpr int kMargin = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 8;
// Kept between a button's text and its sides when the text needs more than kButtonWidth.
constexpr int kButtonPadding = 8;
constexpr int kMaxTextWidth = 420;
constexpr int kMinClientWidth = 160;
// What a caption takes beside its title: an icon, up to three boxes (a window manager may
// add its own) and the padding around them.
constexpr int kTitleBoxesWidth = 104;

// The texts are looked up at each call, and "&" marks the access key. Every id that Buttons() can
// return needs a case here.
const char* ButtonText(int id) {
    switch (id) {
    case IDOK: return TextDomain::Library("OK");
    case IDCANCEL: return TextDomain::Library("Cancel");
    case IDABORT: return TextDomain::Library("&Abort");
    case IDRETRY: return TextDomain::Library("&Retry");
    case IDIGNORE: return TextDomain::Library("&Ignore");
    case IDYES: return TextDomain::Library("&Yes");
    case IDNO: return TextDomain::Library("&No");
    default: return "";
    }
}

}  // namespace

// No window is made here; that waits for DoModal. The body reads the members, since the string
// parameters have already been moved from, and Buttons() needs type_ to be set.
MessageBoxDialog::MessageBoxDialog(HWND owner, std::string text, std::string caption, UINT type)
    : CDialog(0, CWnd::FromHandle(owner)), owner_(owner), text_(std::move(text)), caption_(std::move(caption)),
      type_(type) {
    DialogTemplate t;
    t.caption = caption_;
    t.cx = 100;
    t.cy = 40;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    DialogTemplate::Control label;
    label.id = kTextId;
    label.className = StaticControl::kClassName;
    label.text = text_;
    label.style = WS_CHILD | WS_VISIBLE | SS_LEFT;
    t.controls.push_back(label);
    std::vector<int> buttons = Buttons();
    // The default button's index sits in bits 8 to 11 of the type and is limited to the last
    // button. MB_YESNO with MB_DEFBUTTON3 (0x200) gives 2, which becomes 1, the No button.
    // Buttons() is never empty, so size() - 1 cannot wrap.
    std::size_t def = std::min<std::size_t>((type_ & MB_DEFMASK) >> 8, buttons.size() - 1);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        DialogTemplate::Control b;
        b.id = buttons[i];
        b.className = ButtonControl::kClassName;
        b.text = ButtonText(buttons[i]);
        b.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                  (i == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        t.controls.push_back(b);
    }
    SetTemplate(std::move(t));
}

// The order here is the order on screen, and the default button's index counts in it. An unknown
// type falls back to OK alone, which keeps the list from being empty.
std::vector<int> MessageBoxDialog::Buttons() const {
    switch (type_ & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

void MessageBoxDialog::Arrange() {
    CDC screen;
    screen.AttachToScreen();
    CFont* old = GetDialogFont() ? screen.SelectObject(GetDialogFont()) : nullptr;
    // The text wraps at this width while DT_CALCRECT works out the height. An empty text is
    // measured as one space, so that it still has a line's height.
    RECT text{0, 0, kMaxTextWidth, 0};
    screen.DrawText(text_.empty() ? std::string(" ") : text_, &text, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    // The title in the caption's font: a window manager writes it in a bold face of about
    // that size, beside its own icon and boxes, so the box leaves room for both.
    screen.SelectObject(CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
    RECT title{0, 0, 0, 0};
    screen.DrawText(caption_.empty() ? std::string(" ") : caption_, &title, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    const int titleNeeds = RectWidth(title) + RectWidth(title) / 5 + kTitleBoxesWidth;
    // The buttons share one width, wide enough for the longest of their texts (a translation
    // may be longer than the English one).
    std::vector<int> buttons = Buttons();
    int buttonWidth = kButtonWidth;
    if (GetDialogFont()) screen.SelectObject(GetDialogFont());
    for (int id : buttons) {
        RECT label{0, 0, 0, 0};
        // Unlike the other two measurements this one leaves out DT_NOPREFIX, so that the "&" of an
        // access key adds no width.
        screen.DrawText(ButtonText(id), &label, DT_CALCRECT | DT_SINGLELINE);
        buttonWidth = std::max<int>(buttonWidth, RectWidth(label) + 2 * kButtonPadding);
    }
    if (old) screen.SelectObject(old);
    screen.Detach();

    int count = static_cast<int>(buttons.size());
    int buttonsWidth = count * buttonWidth + (count - 1) * kButtonGap;
    // The widest need wins, but a title can ask for no more than 444. Three buttons of 75 take 241
    // with their gaps, 265 with the margins; a title 200 wide needs 200 + 40 + 104 = 344, so the
    // box becomes 344 wide.
    int width = std::max({kMinClientWidth, RectWidth(text) + 2 * kMargin, buttonsWidth + 2 * kMargin,
                          std::min(titleNeeds, kMaxTextWidth + 2 * kMargin)});
    int textBottom = kMargin + std::max<int>(RectHeight(text), 13);
    int buttonTop = textBottom + kMargin + 2;
    int height = buttonTop + kButtonHeight + kMargin;

    if (CWnd* label = GetDlgItem(kTextId)) label->MoveWindow(kMargin, kMargin, width - 2 * kMargin, textBottom - kMargin);
    // The row of buttons ends one margin from the right edge: with a width of 344 and 241 of
    // buttons it starts at 91.
    int x = width - kMargin - buttonsWidth;
    for (int id : buttons) {
        if (CWnd* b = GetDlgItem(id)) b->MoveWindow(x, buttonTop, buttonWidth, kButtonHeight);
        x += buttonWidth + kButtonGap;
    }
    // Width and height so far are those of the client area. Adding the frame can make left and top
    // negative, so only the rectangle's size is used from here on.
    RECT frame{0, 0, width, height};
    ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, RectWidth(frame), RectHeight(frame), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Centred on the owner (or the screen), kept on the screen.
    RECT around = StandardControls::ScreenRect();
    if (owner_) ::GetWindowRect(owner_, &around);
    RECT screenRect = StandardControls::ScreenRect();
    int w = RectWidth(frame), h = RectHeight(frame);
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp
    // requires. A box wider than the screen therefore starts at the screen's left edge.
    int left = std::clamp<int>(around.left + (RectWidth(around) - w) / 2, screenRect.left,
                               std::max<int>(screenRect.left, screenRect.right - w));
    int top = std::clamp<int>(around.top + (RectHeight(around) - h) / 2, screenRect.top,
                              std::max<int>(screenRect.top, screenRect.bottom - h));
    SetWindowPos(nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL MessageBoxDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    Arrange();
    MessageBoxLog::Record record;
    record.owner = owner_;
    record.caption = caption_;
    record.text = text_;
    record.type = type_;
    CWnd* owner = GetOwner();
    record.ownerWasDisabled = owner && !owner->IsWindowEnabled();
    // The index names this record to Notify and Close, so it has to be stored before the posted
    // message is handled.
    record_ = MessageBoxLog::Open(std::move(record));
    PostMessage(kNotifyObservers);
    // The default button takes the focus.
    DWORD def = GetDefID();
    if (CWnd* b = GetDlgItem(LOWORD(def))) {
        b->SetFocus();
        // FALSE tells the dialog code that the focus is already set; TRUE would let it move the
        // focus to its own choice.
        return FALSE;
    }
    return TRUE;
}

// Without a Cancel button a lone button gives the answer, so MB_OK ends with IDOK. With several
// buttons and no Cancel, Abort/Retry/Ignore included, nothing happens, because the base class's
// OnCancel is not called.
void MessageBoxDialog::OnCancel() {
    std::vector<int> buttons = Buttons();
    if (std::find(buttons.begin(), buttons.end(), IDCANCEL) != buttons.end()) EndDialog(IDCANCEL);
    else if (buttons.size() == 1) EndDialog(buttons.front());
    // Yes/No boxes have no way out but their buttons.
}

// A click on one of the box's own buttons ends it with that id. IDCANCEL is left to CDialog, so
// that the decision stays with OnCancel.
BOOL MessageBoxDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id != IDCANCEL) {
        std::vector<int> buttons = Buttons();
        if (std::find(buttons.begin(), buttons.end(), id) != buttons.end()) {
            EndDialog(id);
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

LRESULT MessageBoxDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETOBJECT && lParam == OBJID_CLIENT) {
        if (!node_) node_ = std::make_unique<MessageBoxAccessible>(m_hWnd);
        return reinterpret_cast<LRESULT>(node_.get());
    }
    // The node was made for this window's handle, so it goes when the handle does. The message
    // still travels on to CDialog below.
    if (message == WM_NCDESTROY) node_.reset();
    if (message == kNotifyObservers) {
        // The box shows now: screen readers speak it.
        if (Accessibility::Active()) Accessibility::Alert(Accessibility::NodeOf(m_hWnd));
        if (auto answer = MessageBoxLog::Notify(record_)) EndDialog(*answer);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// A negative result from DoModal means failure and is turned into 0, which is no button's id.
int MessageBoxDialog::Run() {
    INT_PTR result = DoModal();
    int answer = result < 0 ? 0 : static_cast<int>(result);
    MessageBoxLog::Close(record_, answer);
    return answer;
}

// Only a null caption is replaced by the translated "Error". The box lives on the stack, which is
// enough because Run returns after it has closed.
int MessageBoxDialog::Show(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    MessageBoxDialog box(owner, text ? text : "", caption ? caption : TextDomain::Library("Error"), type);
    return box.Run();
}

// The help id is ignored. Without an application or a main window the box has no owner and is
// centred on the screen. The caption passed on is never null, so Show's own fallback does not
// apply.
int AfxMessageBox(LPCTSTR text, UINT type, UINT) {
    CWinApp* app = AfxGetApp();
    CWnd* main = app ? app->m_pMainWnd : nullptr;
    const char* caption = app && app->m_pszAppName ? app->m_pszAppName : "";
    return MessageBoxDialog::Show(main ? main->GetSafeHwnd() : nullptr, text, caption, type);
}
