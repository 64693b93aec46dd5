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
    const auto handle = reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(++m_next) << 4);
    Entry entry;
    entry.object = std::move(object);
    entry.ownership = ownership;
    m_entries.emplace(handle, std::move(entry));
    return handle;
}

std::shared_ptr<GdiObject> GdiHandleTable::Find(HGDIOBJ handle) const {
    if (!handle) return nullptr;
    const auto it = m_entries.find(handle);
    return it == m_entries.end() ? nullptr : it->second.object;
}

bool GdiHandleTable::IsStock(HGDIOBJ handle) const {
    const auto it = m_entries.find(handle);
    return it != m_entries.end() && it->second.ownership == Ownership::Stock;
}

bool GdiHandleTable::Remove(HGDIOBJ handle) {
    const auto it = m_entries.find(handle);
    if (it == m_entries.end()) return false;
    if (it->second.ownership == Ownership::Stock) return true;  // stock objects are never deleted
    if (it->second.owner) it->second.owner->m_hObject = nullptr;
    // Move the entry out first: the temporary wrapper's destructor must not see it.
    Entry doomed = std::move(it->second);
    m_entries.erase(it);
    return true;
}

CGdiObject* GdiHandleTable::Wrapper(HGDIOBJ handle) {
    const auto it = m_entries.find(handle);
    if (it == m_entries.end()) return nullptr;
    Entry& e = it->second;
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
    const auto it = m_entries.find(handle);
    if (it != m_entries.end()) it->second.owner = owner;
}

}  // namespace gfx
