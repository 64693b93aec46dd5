#pragma once
// Paints a button of any kind from what it shows: the kind, its text, whether it
// is checked, its look (normal, hover, pressed, disabled) and focus.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"
#include "platform/base/Geometry.h"
#include "platform/widgets/WidgetTheme.h"

#include <string>

class CDC;
class CFont;

class PELMORA_API ButtonPainter {
public:
    enum class Kind { Push, DefaultPush, CheckBox, Radio, GroupBox };
    enum class Focus { Without, With };

    struct Visual {
        Kind kind = Kind::Push;
        std::string text;
        WidgetTheme::Mark mark = WidgetTheme::Mark::Off;
        WidgetTheme::Look look = WidgetTheme::Look::Normal;
        Focus focus = Focus::Without;
    };

    // Kind from a button's style bits (BS_*).
    static Kind KindOfStyle(DWORD style);
    static void Paint(CDC& dc, const RECT& client, const Visual& visual, CFont* font);

    static constexpr int kBoxTextGap = 5;
};
