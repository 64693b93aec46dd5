#pragma once
// The shared data behind a drawing-object handle (font, pen, brush, bitmap,
// region). Device contexts hold these by shared pointer, so deleting a handle
// while its object is still selected somewhere never leaves a dangling object.

#include "platform/base/Export.h"

namespace gfx {

enum class GdiKind { Font, Pen, Brush, Bitmap, Region };

class PELMORA_API GdiObject {
public:
    explicit GdiObject(GdiKind kind) : m_kind(kind) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    GdiKind Kind() const { return m_kind; }

private:
    GdiKind m_kind;
};

}  // namespace gfx
