#pragma once
// The one look of every standard control: colours and the shapes they share
// (frames, focus cue, check box, radio button, arrows, scroll bar parts).
// Flat, at 96 dpi: 1-pixel frames, an accent colour for focus, default buttons, selection and
// hover, greyed text and frames for disabled controls; the colours are the current scheme's
// (ThemePalette: light, dark or high contrast).

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"
#include "platform/base/Geometry.h"

class CDC;

class PELMORA_API WidgetTheme {
public:
    enum class Look { Normal, Hover, Pressed, Disabled };  // in ThemePalette's order
    enum class Arrow { Up, Down, Left, Right };
    enum class Mark { Off, On };

    // Colours.
    static COLORREF DialogFace();
    static COLORREF Text();
    static COLORREF DisabledText();
    static COLORREF Accent();
    static COLORREF AccentText();          // text on the accent colour
    static COLORREF InactiveSelection();   // selection of a control without focus
    static COLORREF Window();              // list and edit backgrounds
    static COLORREF Frame(Look look);
    static COLORREF Face(Look look);
    static COLORREF GridLine();
    static COLORREF MenuFace();
    static COLORREF MenuHighlight();
    static COLORREF MenuHighlightText();   // text of a highlighted menu entry
    static COLORREF ToolTipFace();
    static COLORREF ToolTipFrame();
    static COLORREF ToolTipText();
    static COLORREF Shadow();

    // Shapes; every rectangle is right/bottom exclusive.
    static void FrameRect(CDC& dc, const RECT& r, COLORREF color, int thickness = 1);
    // A dotted rectangle just inside `r`.
    static void FocusRect(CDC& dc, const RECT& r);
    // A push button's face and frame; `isDefault` draws the accent frame.
    static void PushButton(CDC& dc, const RECT& r, Look look, bool isDefault);
    // A 13-pixel box at `r`'s top-left with a tick when checked.
    static void CheckBox(CDC& dc, const RECT& box, Look look, Mark mark);
    static void RadioButton(CDC& dc, const RECT& box, Look look, Mark mark);
    static void ArrowGlyph(CDC& dc, const RECT& r, Arrow arrow, COLORREF color);

    static constexpr int kCheckSize = 13;
    static constexpr int kScrollBarWidth = 16;
};
