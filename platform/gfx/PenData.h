#pragma once
// A cosmetic or wide pen: style, width in pixels and colour.

#include "platform/base/Export.h"
#include "platform/gfx/GdiDefs.h"
#include "platform/gfx/GdiObject.h"

namespace gfx {

class PELMORA_API PenData : public GdiObject {
public:
    PenData(int style, int width, COLORREF color)
        : GdiObject(GdiKind::Pen), style(style), width(width < 1 ? 1 : width), color(color & 0xFFFFFF) {}

    const int style;
    const int width;
    const COLORREF color;
};

}  // namespace gfx
