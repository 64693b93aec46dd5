#include "platform/gfx/GdiHandleTable.h"

#include "platform/gfx/CBitmap.h"
#include "platform/gfx/CBrush.h"
#include "platform/gfx/CFont.h"
#include "platform/gfx/CGdiObject.h"
#include "platform/gfx/CPen.h"
#include "platform/gfx/CRgn.h"

namespace gfx {

GdiHandleTable& GdiHandleTable::Instance() {
    // Never destroyed: wrappers with static storage may release handles during exit,
    // after function-local statics would already be gone.
    static GdiHandleTable* table = new GdiHandleTable;
    return *table;
}

GdiHandleTable::~GdiHandleTable() = default;

HGDIOBJ GdiHandleTable::Add(std::shared_ptr<GdiObject> object, Ownership ownership) {
    if (!object) return nullptr;
    Entry entry;
    entry.object = std::move(object);
    entry.ownership = ownership;
    return m_entries.Add(std::move(entry));
}

std::shared_ptr<GdiObject> GdiHandleTable::Find(HGDIOBJ handle) const {
    const Entry* e = m_entries.Find(handle);
    return e ? e->object : nullptr;
}

GdiObject* GdiHandleTable::Peek(HGDIOBJ handle) const {
    const Entry* e = m_entries.Find(handle);
    return e ? e->object.get() : nullptr;
}

bool GdiHandleTable::IsStock(HGDIOBJ handle) const {
    const Entry* e = m_entries.Find(handle);
    return e && e->ownership == Ownership::Stock;
}

bool GdiHandleTable::Remove(HGDIOBJ handle) {
    const Entry* e = m_entries.Find(handle);
    if (!e) return false;
    if (e->ownership == Ownership::Stock) return true;  // stock objects are never deleted
    if (e->owner) e->owner->m_hObject = nullptr;
    // Taken out first: the temporary wrapper's destructor must not find the entry.
    Entry doomed;
    m_entries.Take(handle, doomed);
    return true;
}

CGdiObject* GdiHandleTable::Wrapper(HGDIOBJ handle) {
    Entry* found = m_entries.Find(handle);
    if (!found) return nullptr;
    Entry& e = *found;
    if (e.owner) return e.owner;
    if (!e.temporary) {
        // A wrapper of the object's own class, so FromHandle of each class can return it.
        switch (e.object->Kind()) {
        case GdiKind::Font: e.temporary = std::make_unique<CFont>(); break;
        case GdiKind::Pen: e.temporary = std::make_unique<CPen>(); break;
        case GdiKind::Brush: e.temporary = std::make_unique<CBrush>(); break;
        case GdiKind::Bitmap: e.temporary = std::make_unique<CBitmap>(); break;
        case GdiKind::Region: e.temporary = std::make_unique<CRgn>(); break;
        }
        e.temporary->m_hObject = handle;
        e.temporary->m_borrowed = true;
    }
    return e.temporary.get();
}

void GdiHandleTable::SetOwner(HGDIOBJ handle, CGdiObject* owner) {
    if (Entry* e = m_entries.Find(handle)) e->owner = owner;
}

}  // namespace gfx
