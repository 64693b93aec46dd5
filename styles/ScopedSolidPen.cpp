/*
 * Lends cached pens to device contexts: the constructor selects one, Line draws with it and the
 * destructor restores the previous pen. A null m_previous means nothing was selected, and then
 * drawing and restoring are both skipped.
 */
#include "styles/ScopedSolidPen.h"

#include <list>
#include <memory>
#include <utility>

CPen* ScopedSolidPen::PenOf(COLORREF color) {
    // Most recently used first. Dropping one is safe at any time: a device context keeps
    // what it has selected alive.
    static std::list<std::pair<COLORREF, std::unique_ptr<CPen>>> pens;
    for (auto it = pens.begin(); it != pens.end(); ++it)
        if (it->first == color) {
            // Splicing relinks the node without moving the pen, so pointers to it stay valid.
            pens.splice(pens.begin(), pens, it);
            return pens.front().second.get();
        }
    auto pen = std::make_unique<CPen>();
    if (!pen->CreatePen(PS_SOLID, 1, color))
        return nullptr;
    pens.emplace_front(color, std::move(pen));
    // The new pen is already at the front, so a 17th colour drops the least recently used one.
    if (pens.size() > static_cast<std::size_t>(KeptPens))
        pens.pop_back();
    return pens.front().second.get();
}

ScopedSolidPen::ScopedSolidPen(CDC* dc, COLORREF color) : m_dc(dc) {
    if (CPen* pen = PenOf(color))
        m_previous = m_dc->SelectObject(pen);
}

ScopedSolidPen::~ScopedSolidPen() {
    if (m_previous)
        m_dc->SelectObject(m_previous);
}

void ScopedSolidPen::Line(POINT from, POINT to) {
    if (!m_previous)
        return;
    m_dc->MoveTo(from.x, from.y);
    m_dc->LineTo(to.x, to.y);
}
