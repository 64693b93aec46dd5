#pragma once
// A dialog template: the dialog's caption, size, font and styles and its controls in
// creation (and tab) order. Positions and sizes are in dialog units.
//
// Text form, one directive a line (tokens as TemplateLexer splits them):
//
//     dialog                                   # first directive, exactly once
//     caption "Item's state"
//     size 224 140                             # width height; or: rect x y width height
//     font 8 "Tahoma" 400 204                  # points face [weight [charset]]
//     style WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT
//     exstyle WS_EX_TOOLWINDOW                 # optional
//     control 2 Button "Cancel" 160 123 50 14 WS_VISIBLE|WS_TABSTOP|BS_DEFPUSHBUTTON
//     control 411 SysListView32 "" 3 3 164 115 WS_VISIBLE|WS_BORDER|0x080D [exstyle]
//
// `control` takes id (-1 for none), class, text, x, y, width, height, style and an
// optional extended style. Every control is created as a child (WS_CHILD is always
// added); WS_VISIBLE, WS_TABSTOP and WS_GROUP are taken as written. Class names are
// matched without regard to case ("BUTTON" is "Button"). Styles are names or numbers
// joined by `|` (see StyleNames for the names). Numbers for positions and sizes lie
// in -32768..32767, widths and heights are not negative.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PELMORA_API DialogTemplate {
    struct Control {
        int id = -1;
        std::string className;
        std::string text;
        int x = 0, y = 0, cx = 0, cy = 0;
        DWORD style = 0;
        DWORD exStyle = 0;
    };

    std::string caption;
    int x = 0, y = 0, cx = 0, cy = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    int fontPoints = 0;  // 0: no font given, the system's dialog font is used
    std::string fontFace;
    int fontWeight = 400;
    int fontCharset = 1;
    std::vector<Control> controls;

    // Most controls a template may hold; more is taken as a broken file.
    static constexpr std::size_t kMaxControls = 1024;

    static std::optional<DialogTemplate> Parse(std::string_view text, std::string* error = nullptr);
    // Reads template `id` from the resource store (type "DIALOG"); nullopt when it is
    // missing or does not parse.
    static std::optional<DialogTemplate> Load(HINSTANCE module, int id, std::string* error = nullptr);
};
