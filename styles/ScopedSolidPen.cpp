#include "styles/ScopedSolidPen.h"

ScopedSolidPen::ScopedSolidPen(CDC* dc, COLORREF color) : m_dc(dc) {
    if (m_pen.CreatePen(PS_SOLID, 1, color))
        m_previous = m_dc->SelectObject(&m_pen);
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
