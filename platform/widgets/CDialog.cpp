#include "platform/widgets/CDialog.h"

#include "platform/app/CWinApp.h"
#include "platform/app/TextDomain.h"
#include "platform/core/Messages.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/GdiFunctions.h"
#include "platform/res/ResourceStore.h"
#include "platform/widgets/ControlConstants.h"
#include "platform/widgets/DialogAccessible.h"
#include "platform/widgets/DialogNavigator.h"
#include "platform/widgets/ModalLoop.h"
#include "platform/widgets/StandardControls.h"
#include "platform/widgets/WidgetTheme.h"

#include <cstdio>

namespace {

// Points to pixels at 96 dpi, negative for a character height.
LONG PointsToHeight(int points) { return -static_cast<LONG>((points * 96 + 36) / 72); }

DialogNavigator::Control Describe(CWnd* w) {
    DialogNavigator::Control c;
    c.style = w->GetStyle();
    c.usable = w->IsWindowVisible() && w->IsWindowEnabled();
    LRESULT code = w->SendMessage(WM_GETDLGCODE, 0, 0);
    c.radio = (code & DLGC_RADIOBUTTON) != 0;
    c.checked = c.radio && w->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
    return c;
}

}  // namespace

void CDialog::RegisterClass() {
    WNDCLASS wc{};
    if (::GetClassInfo(nullptr, kClassName, &wc)) return;
    wc.lpfnWndProc = &::DefWindowProc;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    ::RegisterClass(&wc);
}

CDialog::CDialog(UINT templateId, CWnd* parent) : templateId_(templateId), parent_(parent) {}

CDialog::~CDialog() {
    if (GetSafeHwnd()) DestroyWindow();
}

void CDialog::SetTemplate(DialogTemplate dialogTemplate) {
    template_ = std::move(dialogTemplate);
    templateGiven_ = true;
}

bool CDialog::LoadTemplate() {
    if (templateGiven_) return template_.has_value();
    template_ = DialogTemplate::Load(AfxGetResourceHandle(), static_cast<int>(templateId_));
    if (!template_) return false;
    // The program's resources are written in English; they show in the user's language.
    template_->caption = TextDomain::Resource(template_->caption);
    for (auto& control : template_->controls) control.text = TextDomain::Resource(control.text);
    return true;
}

CWnd* CDialog::ResolveOwner() const {
    if (parent_ && parent_->GetSafeHwnd()) return parent_->GetTopLevelParent() ? parent_->GetTopLevelParent() : parent_;
    // No parent given: the application's main window owns the dialog, unless the
    // dialog is that window itself.
    CWinApp* app = AfxGetApp();
    CWnd* main = app ? app->m_pMainWnd : nullptr;
    if (main && main != this && main->GetSafeHwnd()) return main;
    return nullptr;
}

bool CDialog::CreateDialogWindow(CWnd* owner) {
    if (!LoadTemplate()) return false;
    StandardControls::RegisterAll();
    const DialogTemplate& t = *template_;

    LOGFONT lf;
    if (t.fontPoints > 0) {
        lf.lfHeight = PointsToHeight(t.fontPoints);
        lf.lfWeight = t.fontWeight;
        lf.lfCharSet = static_cast<BYTE>(t.fontCharset);
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", t.fontFace.c_str());
    } else {
        CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)))->GetLogFont(&lf);
    }
    font_.DeleteObject();
    font_.CreateFontIndirect(&lf);
    {
        CDC screen;
        screen.AttachToScreen();
        CFont* old = screen.SelectObject(&font_);
        CSize alphabet = screen.GetTextExtent(DialogUnits::kAlphabet);
        TEXTMETRIC tm;
        int height = screen.GetTextMetrics(&tm) ? tm.tmHeight : alphabet.cy;
        if (old) screen.SelectObject(old);
        screen.Detach();
        units_ = DialogUnits::FromFontMeasure(alphabet.cx, height);
    }

    RECT client{0, 0, t.cx, t.cy};
    units_.MapRect(&client);
    DWORD style = (t.style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
    RECT frame = client;
    ::AdjustWindowRectEx(&frame, style, FALSE, t.exStyle);
    // Centred on the owner, or on the screen, and kept on the screen.
    RECT around = StandardControls::ScreenRect();
    if (owner) owner->GetWindowRect(&around);
    RECT screen = StandardControls::ScreenRect();
    int w = RectWidth(frame), h = RectHeight(frame);
    int x = around.left + (RectWidth(around) - w) / 2;
    int y = around.top + (RectHeight(around) - h) / 2;
    x = std::max<int>(screen.left, std::min<int>(x, screen.right - w));
    y = std::max<int>(screen.top, std::min<int>(y, screen.bottom - h));
    RECT at{x, y, x + w, y + h};

    ended_ = false;
    if (!CreateEx(t.exStyle, kClassName, t.caption.c_str(), style, at, owner, 0)) return false;
    if (!CreateControls()) {
        DestroyWindow();
        return false;
    }
    HWND self = m_hWnd;
    CWnd* first = nullptr;
    {
        auto controls = Controls();
        std::vector<DialogNavigator::Control> described;
        for (CWnd* c : controls) described.push_back(Describe(c));
        int i = DialogNavigator::NextTabStop(described, -1, DialogNavigator::Direction::Forward);
        if (i >= 0) first = controls[i];
    }
    focusFirst_ = SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(first ? first->GetSafeHwnd() : nullptr), 0) != 0;
    return ::IsWindow(self) != FALSE;
}

bool CDialog::CreateControls() {
    for (const auto& c : template_->controls) {
        RECT r{c.x, c.y, c.x + c.cx, c.y + c.cy};
        units_.MapRect(&r);
        // Controls are windows the dialog owns through the window system; the C++
        // object comes from the class's factory.
        HWND hwnd = ::CreateWindowEx(c.exStyle, c.className.c_str(), c.text.c_str(), c.style | WS_CHILD, r.left,
                                     r.top, RectWidth(r), RectHeight(r), m_hWnd,
                                     reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(static_cast<WORD>(c.id))),
                                     nullptr, nullptr);
        if (!hwnd) return false;
        // Controls keep the template's order from the top of the z-order down: that is
        // the order of tabbing and of radio groups.
        ::SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ::SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_.GetSafeHandle()), FALSE);
    }
    return true;
}

namespace {

// A control with WS_EX_CONTROLPARENT is followed by its own controls, so the dialog's
// keyboard reaches into it.
void AppendControls(CWnd* parent, std::vector<CWnd*>& out) {
    for (CWnd* w = parent->GetWindow(GW_CHILD); w; w = w->GetWindow(GW_HWNDNEXT)) {
        out.push_back(w);
        if (w->GetExStyle() & WS_EX_CONTROLPARENT) AppendControls(w, out);
    }
}

}  // namespace

std::vector<CWnd*> CDialog::Controls() const {
    std::vector<CWnd*> out;
    AppendControls(const_cast<CDialog*>(this), out);
    return out;
}

void CDialog::FocusFirstControl() {
    auto controls = Controls();
    std::vector<DialogNavigator::Control> described;
    for (CWnd* c : controls) described.push_back(Describe(c));
    int i = DialogNavigator::NextTabStop(described, -1, DialogNavigator::Direction::Forward);
    if (i >= 0) controls[i]->SetFocus();
    else SetFocus();
}

void CDialog::Show() {
    ShowWindow(SW_SHOW);
    // The focus goes in once the dialog can take it: to the first tab stop, unless
    // OnInitDialog placed it itself.
    CWnd* focus = GetFocus();
    if (focusFirst_ || !focus || !IsChild(focus)) FocusFirstControl();
    focusFirst_ = false;
}

INT_PTR CDialog::DoModal() {
    // The focus comes back where it was once the dialog is gone.
    HWND focusBefore = ::GetFocus();
    CWnd* owner = ResolveOwner();
    HWND ownerHwnd = owner ? owner->GetSafeHwnd() : nullptr;
    const bool focusInOwner = ownerHwnd && focusBefore && ::IsChild(ownerHwnd, focusBefore);
    bool ownerWasEnabled = ownerHwnd && ::IsWindowEnabled(ownerHwnd);
    if (ownerWasEnabled) ::EnableWindow(ownerHwnd, FALSE);
    auto restoreOwner = [&] {
        if (ownerWasEnabled && ::IsWindow(ownerHwnd)) ::EnableWindow(ownerHwnd, TRUE);
    };
    if (!CreateDialogWindow(owner)) {
        restoreOwner();
        return -1;
    }
    HWND self = m_hWnd;
    if (!ended_) {
        Show();
        running_ = true;
        // Ends on EndDialog, on the window going away by other hands, or on quit.
        ModalLoop::Run([&] { return ended_ || !::IsWindow(self); });
        running_ = false;
        // Ended by a quit request, by the window going away, or by a loop that can
        // never get input: nothing was confirmed.
        if (!ended_) result_ = IDCANCEL;
    }
    // The owner comes back before the dialog goes, so that it gets the activation.
    restoreOwner();
    if (::IsWindow(self)) DestroyWindow();
    if (focusBefore && ::IsWindow(focusBefore) && ::IsWindowVisible(focusBefore)) {
        ::SetFocus(focusBefore);
    } else if (auto* dialog = dynamic_cast<CDialog*>(owner); focusInOwner && dialog && ::IsWindow(ownerHwnd) &&
                                                          ::GetActiveWindow() == ownerHwnd) {
        // The control that had the keyboard went or was hidden meanwhile (a window the
        // dialog's command hid, say): the owner's first tab stop takes it, as when the owner
        // opened, rather than the owner's own window, which shows no focus at all.
        dialog->FocusFirstControl();
    }
    return result_;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    templateId_ = templateId;
    parent_ = parent;
    templateGiven_ = false;
    return CreateFromTemplate(parent);
}

BOOL CDialog::CreateFromTemplate(CWnd* parent) {
    parent_ = parent;
    if (!CreateDialogWindow(ResolveOwner())) return FALSE;
    if (template_->style & WS_VISIBLE) Show();
    return TRUE;
}

BOOL CDialog::OnInitDialog() { return TRUE; }
void CDialog::OnOK() { EndDialog(IDOK); }
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result) {
    result_ = result;
    ended_ = true;
    // A modeless dialog goes at once; a modal one when its loop has returned.
    if (!running_ && GetSafeHwnd()) ShowWindow(SW_HIDE);
}

void CDialog::MapDialogRect(LPRECT rect) const { units_.MapRect(rect); }

void CDialog::MoveFocus(bool backward) {
    auto controls = Controls();
    if (controls.empty()) return;
    std::vector<DialogNavigator::Control> described;
    int current = -1;
    CWnd* focus = GetFocus();
    bool exact = false;
    for (int i = 0; i < static_cast<int>(controls.size()); ++i) {
        described.push_back(Describe(controls[i]));
        // The control holding the focus itself, else the innermost one around it.
        if (!focus || exact) continue;
        exact = controls[i] == focus;
        if (exact || controls[i]->IsChild(focus)) current = i;
    }
    int next = DialogNavigator::NextTabStop(described, current,
                                            backward ? DialogNavigator::Direction::Backward : DialogNavigator::Direction::Forward);
    if (next >= 0) controls[next]->SetFocus();
}

void CDialog::NextDlgCtrl() { MoveFocus(false); }
void CDialog::PrevDlgCtrl() { MoveFocus(true); }
void CDialog::GotoDlgCtrl(CWnd* control) {
    if (control && IsChild(control)) control->SetFocus();
}

void CDialog::MoveInGroup(bool backward) {
    auto controls = Controls();
    CWnd* focus = GetFocus();
    int current = -1;
    std::vector<DialogNavigator::Control> described;
    for (int i = 0; i < static_cast<int>(controls.size()); ++i) {
        described.push_back(Describe(controls[i]));
        if (controls[i] == focus) current = i;
    }
    if (current < 0) return;
    int next = DialogNavigator::NextInGroup(described, current,
                                            backward ? DialogNavigator::Direction::Backward : DialogNavigator::Direction::Forward);
    if (next < 0 || next == current) return;
    CWnd* target = controls[next];
    target->SetFocus();
    // Arrowing onto an automatic radio button checks it, as a click would.
    if (described[next].radio && (target->GetStyle() & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
        target->SendMessage(BM_CLICK, 0, 0);
}

DWORD CDialog::GetDefID() const {
    return static_cast<DWORD>(const_cast<CDialog*>(this)->SendMessage(DM_GETDEFID, 0, 0));
}

void CDialog::SetDefID(UINT id) { defId_ = id; }

UINT CDialog::HomeDefault() {
    if (defId_) return defId_;
    if (!homeDefault_) {
        // Read before the focus first moves the look: afterwards the look no longer says it.
        homeDefault_ = 0;
        for (CWnd* w : Controls())
            if (w->SendMessage(WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) {
                homeDefault_ = static_cast<UINT>(w->GetDlgCtrlID());
                break;
            }
    }
    return *homeDefault_;
}

void CDialog::MoveDefaultLook(HWND button) {
    const UINT home = HomeDefault();
    for (CWnd* w : Controls()) {
        const LRESULT code = w->SendMessage(WM_GETDLGCODE, 0, 0);
        if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) continue;
        const bool look = button ? w->GetSafeHwnd() == button : static_cast<UINT>(w->GetDlgCtrlID()) == home;
        if (look != ((code & DLGC_DEFPUSHBUTTON) != 0))
            w->SendMessage(BM_SETSTYLE, look ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

void CDialog::PressEnter() {
    CWnd* focus = GetFocus();
    if (focus && IsChild(focus)) {
        LRESULT code = focus->SendMessage(WM_GETDLGCODE, VK_RETURN, 0);
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            focus->SendMessage(BM_CLICK, 0, 0);
            return;
        }
    }
    DWORD def = GetDefID();
    UINT id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
    CWnd* button = GetDlgItem(static_cast<int>(id));
    if (button) {
        if (button->IsWindowEnabled()) button->SendMessage(BM_CLICK, 0, 0);
        return;
    }
    SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0);
}

BOOL CDialog::IsDialogMessage(MSG* msg) {
    if (!msg || !GetSafeHwnd()) return FALSE;
    if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return FALSE;
    if (msg->message == WM_SYSKEYDOWN) return FindMnemonic(msg);
    if (msg->message == WM_SYSCHAR) {
        // The character of a key whose mnemonic was found goes nowhere.
        const bool used = mnemonicUsed_;
        mnemonicUsed_ = false;
        return used;
    }
    if (msg->message != WM_KEYDOWN && msg->message != WM_CHAR) return FALSE;
    CWnd* target = CWnd::FromHandle(msg->hwnd);
    LRESULT code = target ? target->SendMessage(WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)) : 0;
    if (msg->message == WM_CHAR) {
        // Tab, Enter and Escape were handled as keys; their characters go nowhere.
        if ((msg->wParam == '\t' && !(code & DLGC_WANTTAB)) || msg->wParam == '\r' || msg->wParam == 0x1B)
            return !(code & DLGC_WANTALLKEYS);
        return FALSE;
    }
    if (code & DLGC_WANTALLKEYS) return FALSE;
    switch (msg->wParam) {
    case VK_TAB:
        if (code & DLGC_WANTTAB) return FALSE;
        MoveFocus(::GetKeyState(VK_SHIFT) < 0);
        return TRUE;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (code & DLGC_WANTARROWS) return FALSE;
        MoveInGroup(msg->wParam == VK_LEFT || msg->wParam == VK_UP);
        return TRUE;
    case VK_RETURN:
        PressEnter();
        return TRUE;
    case VK_ESCAPE: {
        CWnd* cancel = GetDlgItem(IDCANCEL);
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(cancel ? cancel->GetSafeHwnd() : nullptr));
        return TRUE;
    }
    default: return FALSE;
    }
}

BOOL CDialog::FindMnemonic(MSG* msg) {
    mnemonicUsed_ = false;
    const WPARAM vk = msg->wParam;
    const bool letter = vk >= 'A' && vk <= 'Z';
    if (!letter && !(vk >= '0' && vk <= '9')) return FALSE;
    // Each control is asked whether the character is one of its mnemonics; the first
    // that wants it gets it as WM_SYSCHAR.
    MSG query = *msg;
    query.message = WM_SYSCHAR;
    query.wParam = letter ? vk - 'A' + 'a' : vk;
    for (CWnd* w : Controls()) {
        if (!w->IsWindowVisible() || !w->IsWindowEnabled()) continue;
        query.hwnd = w->GetSafeHwnd();
        if (!(w->SendMessage(WM_GETDLGCODE, query.wParam, reinterpret_cast<LPARAM>(&query)) & DLGC_WANTMESSAGE))
            continue;
        mnemonicUsed_ = true;
        w->SendMessage(WM_SYSCHAR, query.wParam, query.lParam);
        return TRUE;
    }
    return FALSE;
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    if (CWnd::PreTranslateMessage(msg)) return TRUE;
    return IsDialogMessage(msg);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == IDOK) {
            OnOK();
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            OnCancel();
            return TRUE;
        }
    }
    return CWnd::OnCommand(wParam, lParam);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETOBJECT:
        if (lParam != OBJID_CLIENT) break;
        return reinterpret_cast<LRESULT>(DialogAccessible::Of(*this));
    case WM_NCDESTROY: DialogAccessible::Forget(*this); break;
    case WM_INITDIALOG: return OnInitDialog();
    case WM_CLOSE:
        // The close box means Cancel.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    case DM_GETDEFID: {
        const UINT id = HomeDefault();
        return id ? MAKELONG(static_cast<WORD>(id), DC_HASDEFID) : 0;
    }
    case DM_PUSHBUTTONFOCUS:
        MoveDefaultLook(wParam ? reinterpret_cast<HWND>(lParam) : nullptr);
        return 0;
    case WM_ERASEBKGND: {
        CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        RECT client;
        GetClientRect(&client);
        if (dc) dc->FillSolidRect(&client, WidgetTheme::DialogFace());
        return TRUE;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        CDC* dc = BeginPaint(&ps);
        if (dc) {
            RECT client;
            GetClientRect(&client);
            dc->FillSolidRect(&client, WidgetTheme::DialogFace());
        }
        EndPaint(&ps);
        return 0;
    }
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
