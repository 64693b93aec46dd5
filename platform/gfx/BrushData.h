#pragma once
// A brush: a solid colour, nothing (hollow), or a pattern bitmap tiled from the
// brush origin. The pattern is the brush's own copy of the bitmap it came from.

#include "platform/base/Export.h"
#include "platform/gfx/BitmapData.h"
#include "platform/gfx/GdiDefs.h"
#include "platform/gfx/GdiObject.h"

#include <memory>

namespace gfx {

class PELMORA_API BrushData : public GdiObject {
public:
    static std::shared_ptr<BrushData> Solid(COLORREF c) {
        auto b = std::make_shared<BrushData>();
        b->style = BS_SOLID;
        b->color = c & 0xFFFFFF;
        return b;
    }
    static std::shared_ptr<BrushData> Hollow() {
        auto b = std::make_shared<BrushData>();
        b->style = BS_NULL;
        return b;
    }
    static std::shared_ptr<BrushData> Pattern(std::shared_ptr<BitmapData> bitmap) {
        auto b = std::make_shared<BrushData>();
        b->style = BS_PATTERN;
        b->pattern = std::move(bitmap);
        return b;
    }

    BrushData() : GdiObject(GdiKind::Brush) {}

    UINT style = BS_SOLID;
    COLORREF color = 0;
    std::shared_ptr<BitmapData> pattern;
};

}  // namespace gfx
