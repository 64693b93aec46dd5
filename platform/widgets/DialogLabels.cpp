/*
 * Works out label relations from sibling windows, their classes, styles, texts and screen
 * rectangles; nothing is cached, so each call sees the current layout. LabelOf holds the rules: an
 * enclosing group box wins, and only radio buttons fall back to a text above. LabelledBy inverts
 * it by asking LabelOf about the siblings. RadioSet and RadioSetRect each walk the siblings to the
 * WS_GROUP bounds around a button, so a change to that walk belongs in both.
 */
#include "platform/widgets/DialogLabels.h"

#include "platform/core/WindowApi.h"
#include "platform/widgets/ButtonControl.h"
#include "platform/widgets/ControlConstants.h"
#include "platform/widgets/StandardControls.h"
#include "platform/widgets/StaticControl.h"

#include <cstring>
#include <strings.h>

namespace {

DWORD StyleOf(HWND h) { return static_cast<DWORD>(::GetWindowLong(h, GWL_STYLE)); }

bool ClassIs(HWND h, const char* name) {
    char cls[64] = {};
    ::GetClassName(h, cls, sizeof cls);
    return strcasecmp(cls, name) == 0;
}

bool IsRadio(HWND h) {
    const DWORD t = StyleOf(h) & BS_TYPEMASK;
    // The class has to match too, since style bits are reused between classes: SS_BLACKRECT on a
    // static is 4, just like BS_RADIOBUTTON.
    return ClassIs(h, ButtonControl::kClassName) && (t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON);
}

bool IsGroupBox(HWND h) {
    return ClassIs(h, ButtonControl::kClassName) && (StyleOf(h) & BS_TYPEMASK) == BS_GROUPBOX;
}

bool IsText(HWND h) {
    const DWORD t = StyleOf(h) & SS_TYPEMASK;
    return ClassIs(h, StaticControl::kClassName) && (t == SS_LEFT || t == SS_CENTER || t == SS_RIGHT) &&
           !StandardControls::WindowText(h).empty();
}

std::vector<HWND> Siblings(HWND control) {
    std::vector<HWND> out;
    HWND parent = ::GetParent(control);
    if (!parent) return out;
    for (HWND w = ::GetWindow(parent, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT)) out.push_back(w);
    return out;
}

RECT RectOf(HWND h) {
    RECT r{};
    ::GetWindowRect(h, &r);
    return r;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The rectangle around the radio buttons of `radio`'s set.
RECT RadioSetRect(const std::vector<HWND>& siblings, HWND radio) {
    std::size_t self = 0;
    while (self < siblings.size() && siblings[self] != radio) ++self;
    // With WS_GROUP on siblings 0, 1 and 4 and the button at 2, `first` becomes 1 and `last`
    // becomes 3.
    std::size_t first = self;
    while (first > 0 && !(StyleOf(siblings[first]) & WS_GROUP)) --first;
    std::size_t last = self;
    while (last + 1 < siblings.size() && !(StyleOf(siblings[last + 1]) & WS_GROUP)) ++last;
    RECT all = RectOf(radio);
    for (std::size_t i = first; i <= last && i < siblings.size(); ++i) {
        // Other controls may sit in the same run; they do not widen the set.
        if (!IsRadio(siblings[i])) continue;
        const RECT r = RectOf(siblings[i]);
        UnionRect(&all, &all, &r);
    }
    return all;
}

} // namespace

HWND DialogLabels::LabelOf(HWND control) {
    if (!::IsWindow(control) || IsGroupBox(control) || IsText(control)) return nullptr;
    const std::vector<HWND> siblings = Siblings(control);
    const RECT own = RectOf(control);
    HWND box = nullptr;
    // There is no early exit: of several enclosing boxes, the last in sibling order is taken.
    for (HWND s : siblings)
        if (s != control && IsGroupBox(s) && Inside(own, RectOf(s))) box = s;
    if (box) return box;
    if (!IsRadio(control)) return nullptr;
    const RECT set = RadioSetRect(siblings, control);
    HWND best = nullptr;
    LONG bestBottom = 0;
    for (HWND s : siblings) {
        if (!IsText(s)) continue;
        const RECT r = RectOf(s);
        const bool above = r.bottom <= set.top;
        const bool overlaps = r.left < set.right && r.right > set.left;
        // The lowest text that ends at or above the set wins: with the set's top at 60, bottoms of
        // 20 and 50 pick the one at 50. A tie keeps the earlier sibling, and sides that merely
        // touch do not overlap.
        if (above && overlaps && (!best || r.bottom > bestBottom)) {
            best = s;
            bestBottom = r.bottom;
        }
    }
    return best;
}

std::vector<HWND> DialogLabels::LabelledBy(HWND label) {
    std::vector<HWND> out;
    if (!::IsWindow(label)) return out;
    for (HWND s : Siblings(label))
        if (s != label && LabelOf(s) == label) out.push_back(s);
    return out;
}

std::vector<HWND> DialogLabels::RadioSet(HWND radio) {
    std::vector<HWND> out;
    if (!::IsWindow(radio) || !IsRadio(radio)) return out;
    const std::vector<HWND> siblings = Siblings(radio);
    std::size_t self = 0;
    while (self < siblings.size() && siblings[self] != radio) ++self;
    std::size_t first = self;
    while (first > 0 && !(StyleOf(siblings[first]) & WS_GROUP)) --first;
    for (std::size_t i = first; i < siblings.size(); ++i) {
        // The control at `first` usually carries WS_GROUP itself, so only a later one ends the
        // set.
        if (i > first && (StyleOf(siblings[i]) & WS_GROUP)) break;
        if (IsRadio(siblings[i])) out.push_back(siblings[i]);
    }
    return out;
}
