#include "platform/gfx/CBrush.h"

#include "platform/gfx/CBitmap.h"
#include "platform/gfx/GdiFunctions.h"
#include "platform/gfx/SysColors.h"

CBrush* CBrush::FromHandle(HBRUSH handle) { return dynamic_cast<CBrush*>(CGdiObject::FromHandle(handle)); }

namespace {

BOOL AttachNew(CBrush& self, HBRUSH brush) {
    if (!brush) return FALSE;
    if (self.Attach(brush)) return TRUE;
    ::DeleteObject(brush);
    return FALSE;
}

}  // namespace

BOOL CBrush::CreateSolidBrush(COLORREF color) { return AttachNew(*this, ::CreateSolidBrush(color)); }

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
    return bitmap ? AttachNew(*this, ::CreatePatternBrush(bitmap->GetSafeHandle())) : FALSE;
}

BOOL CBrush::CreateSysColorBrush(int index) {
    if (index < 0 || index >= COLOR_COUNT) return FALSE;
    return AttachNew(*this, ::CreateSolidBrush(::GetSysColor(index)));
}

int CBrush::GetLogBrush(LOGBRUSH* logBrush) const {
    return ::GetObject(m_hObject, static_cast<int>(sizeof(LOGBRUSH)), logBrush);
}
