#pragma once
// The owner of one drawing-object handle. Deleting the wrapper deletes the
// handle; a wrapper made by FromHandle for a handle it does not own only
// borrows it and lives as long as the handle.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"

namespace gfx {
class GdiHandleTable;
}

class PELMORA_API CGdiObject {
public:
    CGdiObject() = default;
    virtual ~CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    // The wrapper of a live handle, or null.
    static CGdiObject* FromHandle(HGDIOBJ handle);

    // The handle; null while there is none.
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }

    // Takes ownership of a handle that no other wrapper owns.
    BOOL Attach(HGDIOBJ handle);
    // Gives up ownership; the handle stays alive.
    HGDIOBJ Detach();
    // Deletes the owned handle (a borrowed one is only let go); the object can be created anew.
    BOOL DeleteObject();
    // Copies the object's description (LOGPEN, LOGBRUSH, LOGFONT, BITMAP) into `buffer`;
    // returns the bytes copied, 0 on failure.
    int GetObject(int size, void* buffer) const;
    // Borrows the stock object `index` (WHITE_BRUSH, BLACK_PEN, DEFAULT_GUI_FONT, ...).
    BOOL CreateStockObject(int index);

    // The handle this object owns or borrows.
    HGDIOBJ m_hObject = nullptr;

protected:
    // Takes a freshly created handle; deletes it if it cannot be taken. Null fails.
    BOOL AttachNew(HGDIOBJ handle);

private:
    friend class gfx::GdiHandleTable;
    // Set when this wrapper only borrows the handle (stock objects, FromHandle wrappers).
    bool m_borrowed = false;
};
