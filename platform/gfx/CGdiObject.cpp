/*
 * Keeps a wrapper and the shared handle table in step: taking or giving up an owned handle also
 * updates the owner recorded in the table. New handles come in through AttachNew and Attach; they
 * leave through Detach, which DeleteObject calls before it frees the handle.
 */
#include "platform/gfx/CGdiObject.h"

#include "platform/gfx/GdiFunctions.h"
#include "platform/gfx/GdiHandleTable.h"

using gfx::GdiHandleTable;

CGdiObject::~CGdiObject() {
    if (m_hObject && !m_borrowed) ::DeleteObject(m_hObject);
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) { return GdiHandleTable::Instance().Wrapper(handle); }

BOOL CGdiObject::Attach(HGDIOBJ handle) {
    auto& table = GdiHandleTable::Instance();
    if (!table.Find(handle)) return FALSE;
    // Without this early return, attaching the handle already held would reach DeleteObject below
    // and destroy it.
    if (handle == m_hObject) return TRUE;
    CGdiObject* current = table.Wrapper(handle);
    const bool stock = table.IsStock(handle);
    if (!stock && current && !current->m_borrowed) return FALSE;  // another wrapper owns it
    DeleteObject();
    m_hObject = handle;
    m_borrowed = stock;
    if (!stock) table.SetOwner(handle, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ handle = m_hObject;
    if (handle && !m_borrowed) GdiHandleTable::Instance().SetOwner(handle, nullptr);
    m_hObject = nullptr;
    m_borrowed = false;
    return handle;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    // Detach clears the member and the table's owner first, so this wrapper no longer refers to
    // the handle being deleted.
    HGDIOBJ handle = Detach();
    return ::DeleteObject(handle);
}

int CGdiObject::GetObject(int size, void* buffer) const { return ::GetObject(m_hObject, size, buffer); }

BOOL CGdiObject::CreateStockObject(int index) {
    HGDIOBJ stock = ::GetStockObject(index);
    return stock ? Attach(stock) : FALSE;
}

BOOL CGdiObject::AttachNew(HGDIOBJ handle) {
    if (!handle) return FALSE;
    if (Attach(handle)) return TRUE;
    ::DeleteObject(handle);
    return FALSE;
}
