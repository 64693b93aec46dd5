#pragma once
// A rectangular region in device coordinates; an empty rectangle is the empty region.

#include "platform/base/Export.h"
#include "platform/base/Geometry.h"
#include "platform/gfx/GdiObject.h"

namespace gfx {

class PELMORA_API RegionData : public GdiObject {
public:
    explicit RegionData(const RECT& r) : GdiObject(GdiKind::Region) { Set(r); }

    void Set(const RECT& r) { rect = IsRectEmpty(&r) ? RECT{} : r; }

    RECT rect{};
};

}  // namespace gfx
