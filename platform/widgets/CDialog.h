#pragma once
// A dialog made from a dialog template: its window is created with the template's
// caption, styles and size (dialog units through the template font's base units),
// then WM_CREATE, then the template's controls in order, then WM_INITDIALOG.
// DoModal disables the owner and runs a nested message loop until EndDialog; a
// modeless dialog comes from Create. The keyboard works as in every desktop dialog:
// Tab and Shift+Tab through WS_TABSTOP controls, arrow keys within a WS_GROUP-bounded
// group (checking automatic radio buttons), Enter for the focused push button or
// else the default one (else IDOK), Escape and the close box for IDCANCEL, Space
// clicks the focused button. A control with WS_EX_CONTROLPARENT is followed in the
// order by its own controls. Alt+letter hands the letter (WM_SYSCHAR) to the first
// control whose WM_GETDLGCODE answers DLGC_WANTMESSAGE for it.

#include "platform/base/Export.h"
#include "platform/core/CWnd.h"
#include "platform/gfx/CFont.h"
#include "platform/widgets/DialogTemplate.h"
#include "platform/widgets/DialogUnits.h"

#include <optional>

class PELMORA_API CDialog : public CWnd {
public:
    // The window class of dialogs, registered by RegisterClass (safe to repeat).
    static constexpr const char* kClassName = "#32770";
    static void RegisterClass();

    CDialog() = default;
    // A dialog of template `templateId` from the resource store. Without a parent the
    // application's main window becomes its owner.
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Uses this template instead of a resource (message boxes, tests).
    void SetTemplate(DialogTemplate dialogTemplate);

    // IDOK, IDCANCEL or whatever EndDialog was given; -1 when the dialog could not be
    // created. A quit request ends the loop too (it goes on to the outer loop) and
    // gives IDCANCEL.
    virtual INT_PTR DoModal();
    // Modeless.
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL CreateFromTemplate(CWnd* parent = nullptr);

    // After the controls exist (WM_INITDIALOG); TRUE lets the dialog focus its first
    // control. The base version only returns TRUE.
    virtual BOOL OnInitDialog();
    // IDOK and IDCANCEL (Enter, Escape, the close box); the base versions end the dialog
    // with that result.
    virtual void OnOK();
    virtual void OnCancel();
    // Ends the modal loop with `result` once the current message is handled; a modeless
    // dialog is hidden at once.
    void EndDialog(int result);
    // True while DoModal's loop runs.
    bool IsModalLoopRunning() const { return running_; }

    // Dialog units to pixels with the template font, as the controls were placed.
    void MapDialogRect(LPRECT rect) const;
    // The base units that mapping uses.
    const DialogUnits& GetDialogUnits() const { return units_; }
    // The template's font, null when the template names none.
    CFont* GetDialogFont() { return font_.GetSafeHandle() ? &font_ : nullptr; }

    // The focus to the next or the previous tab stop, or to `control` (a child).
    void NextDlgCtrl();
    void PrevDlgCtrl();
    void GotoDlgCtrl(CWnd* control);
    // The default push button: DC_HASDEFID in the high word and its id in the low word.
    // SetDefID makes `id` the default.
    DWORD GetDefID() const;
    void SetDefID(UINT id);

    BOOL PreTranslateMessage(MSG* msg) override;
    // The keyboard handling of a dialog for one message; TRUE when it was used.
    BOOL IsDialogMessage(MSG* msg);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // A dialog is made from its template; the window's own Create stays out of reach.
    using CWnd::Create;

    bool LoadTemplate();
    CWnd* ResolveOwner() const;
    bool CreateDialogWindow(CWnd* owner);
    bool CreateControls();
    void FocusFirstControl();
    void Show();
    std::vector<CWnd*> Controls() const;
    void MoveFocus(bool backward);
    void MoveInGroup(bool backward);
    void PressEnter();
    // Alt+letter or Alt+digit: hands the character to the first control that claims it.
    BOOL FindMnemonic(MSG* msg);
    // The id of the dialog's own default button: SetDefID's, else the push button that had
    // the default look before the focus moved it; 0 for none.
    UINT HomeDefault();
    // Gives `button` the default-button look (the home default's when null), every other
    // push button the plain look.
    void MoveDefaultLook(HWND button);

    UINT templateId_ = 0;
    CWnd* parent_ = nullptr;
    std::optional<DialogTemplate> template_;
    bool templateGiven_ = false;
    CFont font_;
    DialogUnits units_;
    bool running_ = false;
    bool focusFirst_ = false;
    bool ended_ = false;
    int result_ = 0;
    bool mnemonicUsed_ = false;
    UINT defId_ = 0;  // 0: from the BS_DEFPUSHBUTTON control, else IDOK
    std::optional<UINT> homeDefault_;  // found once, before the look first moves
};
