// Colour mixing, the highlight decision and every style's colours and indents.

#include "styles/PelmoraTabCtrlCustom1.h"
#include "styles/PelmoraTabCtrlCustom2.h"
#include "styles/PelmoraTabCtrlCustom3.h"
#include "styles/PelmoraTabCtrlCustom4.h"
#include "styles/StylePane.h"

#include "platform/gfx/SysColors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using styletest::Pane;
using State = PelmoraTabCtrlCustom1::ElementState;

namespace {

// The percentage is the weight of c2, and c1 gets the rest. White over black at 22 is 255 * 78 /
// 100 = 198.9 per channel, which truncates to 198.
struct MixCase {
    const char* name;
    COLORREF c1;
    COLORREF c2;
    int percent;
    COLORREF expected;
};

// The rows cover both ends of the range, where one input must come back unchanged, and the integer
// division. In the truncation row the channel sums 3, 3 and 509 are halved to 1, 1 and 254, so a
// version that rounds would fail there. The last row sets the byte above the three channels in
// both inputs, and the result must still have it clear.
TEST(StyleColours, MixColorsBlendsEachChannelAndTruncates) {
    const MixCase cases[] = {
        {"white over black at 22", RGB(255, 255, 255), RGB(0, 0, 0), 22, RGB(198, 198, 198)},
        {"0 gives the first colour", RGB(12, 200, 99), RGB(250, 3, 77), 0, RGB(12, 200, 99)},
        {"100 gives the second colour", RGB(12, 200, 99), RGB(250, 3, 77), 100, RGB(250, 3, 77)},
        {"channels stay apart", RGB(200, 100, 0), RGB(0, 100, 200), 50, RGB(100, 100, 100)},
        {"quotient truncated", RGB(1, 3, 255), RGB(2, 0, 254), 50, RGB(1, 1, 254)},
        {"high byte of the inputs dropped", 0xFF00FF00, 0xAA0000FF, 50, RGB(127, 127, 0)},
    };
    for (const MixCase& c : cases) {
        // The row's name is added to the failure message, because every row reports from this same
        // line.
        EXPECT_EQ(PelmoraTabCtrlCustom1::MixColors(c.c1, c.c2, c.percent), c.expected) << c.name;
    }
}

// Who the control says is pressed while the element is judged.
enum class Pressed { Nothing, Splitter, ThisElement, OtherItem, MenuButton };

// The state's flags are, in order, selected, hover and pressed. The two last fields are the
// expected outputs; they are independent of each other, as one row expects both to be set.
struct HighlightCase {
    const char* name;
    Pressed pressed;
    State state;
    bool highlight;
    bool strong;
};

// The mouse counts while nothing or the splitter is pressed, and for the element that is itself
// pressed. While another item or the menu button is held, hovering changes nothing: a hovered item
// stays plain and a selected one keeps its ordinary highlight. Selected under the mouse gives
// strong alone, but with the element's own press added it gives both outputs.
TEST(StyleColours, GetHighlightFollowsTheMouseOnlyWhileNothingIsPressed) {
    const HighlightCase cases[] = {
        {"idle element", Pressed::Nothing, {false, false, false}, false, false},
        {"selected", Pressed::Nothing, {true, false, false}, true, false},
        {"hovered", Pressed::Nothing, {false, true, false}, true, false},
        {"selected under the mouse", Pressed::Nothing, {true, true, false}, false, true},
        {"splitter drag: selected", Pressed::Splitter, {true, false, false}, true, false},
        {"splitter drag: hovered", Pressed::Splitter, {false, true, false}, true, false},
        {"splitter drag: selected under the mouse",
         Pressed::Splitter,
         {true, true, false},
         false,
         true},
        {"pressed under the mouse", Pressed::ThisElement, {false, true, true}, false, true},
        {"pressed, mouse moved off", Pressed::ThisElement, {false, false, true}, false, false},
        {"selected and pressed under the mouse",
         Pressed::ThisElement,
         {true, true, true},
         true,
         true},
        {"selected and pressed, mouse off", Pressed::ThisElement, {true, false, true}, true, false},
        {"other item pressed: hovered", Pressed::OtherItem, {false, true, false}, false, false},
        {"other item pressed: selected", Pressed::OtherItem, {true, false, false}, true, false},
        {"other item pressed: selected under the mouse",
         Pressed::OtherItem,
         {true, true, false},
         true,
         false},
        {"menu button pressed: hovered item",
         Pressed::MenuButton,
         {false, true, false},
         false,
         false},
        {"menu button pressed: selected", Pressed::MenuButton, {true, false, false}, true, false},
    };
    // One pane serves all rows, so each row has to set the pushed element itself, including
    // clearing it, or the press of the row before would carry over.
    Pane pane;
    // GetHighlight is given the control and the state but not the item. The pressed flag in the
    // state is therefore what tells a press on this element from a press on another, and the rows
    // set it exactly where the pushed element is this item.
    PelmoraTabCtrl::Item* item = pane.AddStripe("Mail");
    PelmoraTabCtrl::Item* other = pane.AddStripe("Tasks");
    PelmoraTabCtrlCustom1 style;
    for (const HighlightCase& c : cases) {
        switch (c.pressed) {
        case Pressed::Nothing:
            pane.SetPushed(nullptr);
            break;
        case Pressed::Splitter:
            pane.SetPushed(PelmoraTabCtrl::HitSplitter);
            break;
        case Pressed::ThisElement:
            pane.SetPushed(item);
            break;
        case Pressed::OtherItem:
            pane.SetPushed(other);
            break;
        case Pressed::MenuButton:
            pane.SetPushed(PelmoraTabCtrl::HitMenuButton);
            break;
        }
        // Both outputs start as the opposite of what is expected, so an output that GetHighlight
        // leaves unwritten fails the row. The idle row, for example, starts with true and true and
        // must end with false and false.
        bool highlight = !c.highlight;
        bool strong = !c.strong;
        style.GetHighlight(&pane.ctrl, &c.state, &highlight, &strong);
        EXPECT_EQ(highlight, c.highlight) << c.name;
        EXPECT_EQ(strong, c.strong) << c.name;
        // Either output may be left out.
        bool only = !c.strong;
        style.GetHighlight(&pane.ctrl, &c.state, nullptr, &only);
        EXPECT_EQ(only, c.strong) << c.name;
        // The variable is reused for the other output, so it must be reset to the wrong value for
        // that one first.
        only = !c.highlight;
        style.GetHighlight(&pane.ctrl, &c.state, &only, nullptr);
        EXPECT_EQ(only, c.highlight) << c.name;
        // With both outputs null there is nothing to compare; the call only has to return.
        style.GetHighlight(&pane.ctrl, &c.state, nullptr, nullptr);
    }
}

// One row per colour operation; a value of 0xFFFFFFFF stands for "the system colour of that index".
struct ColourRow {
    const char* name;
    // Takes the style as a reference to the base class, so a derived style's colour is found only
    // if it overrides the operation.
    std::function<COLORREF(PelmoraTabCtrlCustom1&)> get;
    int systemIndex; // style 1's system colour
    COLORREF style2;
    COLORREF style3;
    COLORREF style4;
};

// It cannot be mistaken for a real table entry, since RGB leaves the top byte zero.
constexpr COLORREF Style1 = 0xFFFFFFFF; // style 3's unused splitter colours stay style 1's

TEST(StyleColours, EveryStyleSuppliesItsScheme) {
    // Text colours may depend on the element's state, so the table asks for them with no flag set.
    // Style 3's darker text under the mouse has its own test.
    const State idle{};
    const ColourRow rows[] = {
        {"windows area", [](auto& s) { return s.GetWindowsAreaColor(); }, COLOR_WINDOW,
         RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)},
        {"border", [](auto& s) { return s.GetBorderColor(); }, COLOR_BTNSHADOW, RGB(83, 83, 83),
         RGB(77, 115, 61), RGB(41, 57, 85)},
        {"caption", [](auto& s) { return s.GetCaptionColor(); }, COLOR_BTNSHADOW,
         RGB(160, 160, 160), RGB(160, 160, 160), RGB(41, 57, 85)},
        {"caption text", [](auto& s) { return s.GetCaptionTextColor(); }, COLOR_CAPTIONTEXT,
         RGB(255, 255, 255), RGB(255, 255, 255), RGB(250, 250, 250)},
        {"splitter", [](auto& s) { return s.GetSplitterColor(); }, COLOR_BTNFACE,
         RGB(180, 180, 180), Style1, RGB(41, 57, 85)},
        {"splitter dots", [](auto& s) { return s.GetSplitterDotsColor(); }, COLOR_3DDKSHADOW,
         RGB(35, 35, 35), Style1, RGB(230, 230, 230)},
        {"separator", [](auto& s) { return s.GetSeparatorColor(); }, COLOR_BTNSHADOW,
         RGB(160, 160, 160), RGB(77, 115, 61), RGB(41, 57, 85)},
        {"stripe text", [&](auto& s) { return s.GetStripeTextColor(&idle); }, COLOR_WINDOWTEXT,
         RGB(0, 0, 0), RGB(60, 60, 60), RGB(255, 255, 255)},
        {"disabled stripe text", [&](auto& s) { return s.GetStripeDisabledTextColor(&idle); },
         COLOR_GRAYTEXT, RGB(109, 109, 109), RGB(128, 128, 128), RGB(160, 160, 160)},
        {"button text", [&](auto& s) { return s.GetButtonTextColor(&idle); }, COLOR_WINDOWTEXT,
         RGB(0, 0, 0), RGB(60, 60, 60), RGB(255, 255, 255)},
        {"disabled button text", [&](auto& s) { return s.GetButtonDisabledTextColor(&idle); },
         COLOR_GRAYTEXT, RGB(109, 109, 109), RGB(128, 128, 128), RGB(160, 160, 160)},
        {"menu glyph", [](auto& s) { return s.GetMenuButtonGlyphColor(); }, COLOR_WINDOWTEXT,
         RGB(0, 0, 0), RGB(77, 115, 61), RGB(235, 235, 235)},
    };
    PelmoraTabCtrlCustom1 s1;
    PelmoraTabCtrlCustom2 s2;
    PelmoraTabCtrlCustom3 s3;
    PelmoraTabCtrlCustom4 s4;
    for (const ColourRow& row : rows) {
        // Read when the test runs, so the expectation follows the system colours in force instead
        // of fixed numbers.
        const COLORREF system = ::GetSysColor(row.systemIndex);
        EXPECT_EQ(row.get(s1), system) << "style 1 " << row.name;
        EXPECT_EQ(row.get(s2), row.style2 == Style1 ? system : row.style2)
            << "style 2 " << row.name;
        // The splitter row, for instance, expects COLOR_BTNFACE's colour here, while the caption
        // row expects RGB(160, 160, 160).
        EXPECT_EQ(row.get(s3), row.style3 == Style1 ? system : row.style3)
            << "style 3 " << row.name;
        EXPECT_EQ(row.get(s4), row.style4 == Style1 ? system : row.style4)
            << "style 4 " << row.name;
    }
}

TEST(StyleColours, IndentsAreTheSameInEveryStyle) {
    PelmoraTabCtrlCustom1 s1;
    PelmoraTabCtrlCustom2 s2;
    PelmoraTabCtrlCustom3 s3;
    PelmoraTabCtrlCustom4 s4;
    // The casts give the braced list a single element type; with four different pointer types the
    // loop could not deduce one.
    for (PelmoraTabCtrlCustom1* s :
         {&s1, static_cast<PelmoraTabCtrlCustom1*>(&s2), static_cast<PelmoraTabCtrlCustom1*>(&s3),
          static_cast<PelmoraTabCtrlCustom1*>(&s4)}) {
        EXPECT_EQ(s->GetCaptionTextIndent(), 7);
        EXPECT_EQ(s->GetStripeIndent(), 5);
        EXPECT_EQ(s->GetStripeImageGap(), 5);
        EXPECT_EQ(s->GetButtonIndent(), 5);
        EXPECT_EQ(s->GetButtonImageGap(), 5);
    }
}

// Only the hover flag matters: the selected row and the row pressed without hover both keep
// RGB(60, 60, 60), and the row with all three flags turns black.
TEST(StyleColours, Style3DarkensTheTextUnderTheMouseOnlyForEnabledItems) {
    PelmoraTabCtrlCustom3 style;
    const State rows[] = {{false, false, false},
                          {true, false, false},
                          {false, true, false},
                          {true, true, true},
                          {false, false, true}};
    for (const State& s : rows) {
        const COLORREF enabled = s.hover ? RGB(0, 0, 0) : RGB(60, 60, 60);
        EXPECT_EQ(style.GetStripeTextColor(&s), enabled);
        EXPECT_EQ(style.GetButtonTextColor(&s), enabled);
        // The disabled colours are asked for with the same states, hover included, and must not
        // react to them.
        EXPECT_EQ(style.GetStripeDisabledTextColor(&s), RGB(128, 128, 128));
        EXPECT_EQ(style.GetButtonDisabledTextColor(&s), RGB(128, 128, 128));
    }
}

// A style that only recolours stripes: its buttons follow.
class StripeRecolour : public PelmoraTabCtrlCustom1 {
public:
    // Gives a different colour for each selection state, so the result also shows whether the
    // caller's state was passed on.
    COLORREF GetStripeTextColor(const ElementState* s) override {
        return s->selected ? RGB(1, 1, 1) : RGB(2, 2, 2);
    }
    COLORREF GetStripeDisabledTextColor(const ElementState*) override { return RGB(3, 3, 3); }
};

// The style overrides no button operation, so these colours can reach the button calls only
// through the base class calling the stripe operations virtually.
TEST(StyleColours, ButtonTextColoursForwardToTheStripeOperations) {
    StripeRecolour style;
    const State selected{true, false, false};
    const State idle{};
    EXPECT_EQ(style.GetButtonTextColor(&selected), RGB(1, 1, 1));
    EXPECT_EQ(style.GetButtonTextColor(&idle), RGB(2, 2, 2));
    EXPECT_EQ(style.GetButtonDisabledTextColor(&idle), RGB(3, 3, 3));
}

} // namespace
