#pragma once
// A message box: a modal dialog with the text, the caption and its buttons (OK, or
// OK and Cancel, Yes and No, ...) sized to the text. Its owner is disabled while it
// is open; Enter answers with the default button, Escape and the close box with
// Cancel (OK when there is no Cancel).

#include "platform/base/Export.h"
#include "platform/widgets/CDialog.h"
#include "platform/widgets/MessageBoxAccessible.h"

#include <memory>

#include <string>

class PELMORA_API MessageBoxDialog : public CDialog {
public:
    MessageBoxDialog(HWND owner, std::string text, std::string caption, UINT type);

    // Runs the box; the answer (IDOK, IDCANCEL, IDYES, ...), 0 when it could not show.
    int Run();
    // What ::MessageBox and CWnd::MessageBox show.
    static int Show(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::vector<int> Buttons() const;
    void Arrange();

    HWND owner_;
    std::string text_;
    std::string caption_;
    UINT type_;
    std::size_t record_ = static_cast<std::size_t>(-1);  // none until the box shows
    std::unique_ptr<MessageBoxAccessible> node_;  // made when the accessibility bus first asks
};

// Shows a message box owned by the application's main window, with the
// application's name as caption.
PELMORA_API int AfxMessageBox(LPCTSTR text, UINT type = 0, UINT helpId = 0);
