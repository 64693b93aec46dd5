// The drawing helpers that the control's plain bar and the styles' bars share.

#include "control/PelmoraTabCtrlCollapseDraw.h"

#include "platform/gfx/CDC.h"

#include <algorithm>
#include <cctype>

namespace {

// The length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

// The characters of `text` one by one, without the "&" that marks a mnemonic ("&&" is one "&").
template <typename F>
void ForEachCharacter(std::string_view text, F&& f) {
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '&') {
            ++i;
            if (i >= text.size()) break;
            if (text[i] != '&') continue;
        }
        const std::size_t n = std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        if (!f(text.substr(i, n))) return;
        i += n;
    }
}

} // namespace

std::string PelmoraTabCtrlCollapseDraw::FirstLetter(std::string_view text) {
    std::string letter;
    ForEachCharacter(text, [&](std::string_view c) {
        if (c == " ") return true;
        letter.assign(c);
        return false;
    });
    if (letter.size() == 1) letter[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0])));
    return letter;
}

void PelmoraTabCtrlCollapseDraw::DrawTextTopToBottom(CDC* dc, std::string_view text, const RECT* rect) {
    if (!dc || !rect) return;
    const int line = std::max<LONG>(1, dc->GetTextExtent("H").cy);
    int y = rect->top + 4;
    ForEachCharacter(text, [&](std::string_view c) {
        if (y + line > rect->bottom) return false;
        RECT cell{rect->left, y, rect->right, y + line};
        if (c != " ") dc->DrawText(c, &cell, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        // A space leaves half a line, enough to part the words.
        y += c == " " ? line / 2 : line;
        return true;
    });
}

bool PelmoraTabCtrlCollapseDraw::ChevronPointsLeft(PelmoraTabCtrl* ctrl) {
    if (!ctrl) return true;
    const bool towardKeptEdge = !ctrl->IsCollapsed();
    return (ctrl->GetCollapseEdge() == PelmoraTabCtrl::CollapseToLeft) == towardKeptEdge;
}

void PelmoraTabCtrlCollapseDraw::DrawChevron(CDC* dc, const RECT* rect, bool pointsLeft, COLORREF colour) {
    if (!dc || !rect) return;
    const int cx = (rect->left + rect->right) / 2;
    const int cy = (rect->top + rect->bottom) / 2;
    // Two angles side by side, each four rows up and down from its tip, strokes two pixels wide.
    for (int k = 0; k < 2; ++k) {
        for (int i = 0; i < 4; ++i) {
            const int x = pointsLeft ? cx - 4 + 4 * k + i : cx + 2 - 4 * k - i;
            dc->FillSolidRect(x, cy - i, 2, 1, colour);
            if (i > 0) dc->FillSolidRect(x, cy + i, 2, 1, colour);
        }
    }
}
