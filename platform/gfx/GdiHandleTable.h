#pragma once
// The drawing objects that exist, by handle. A handle is a key into this table,
// never a pointer, and keys are never reused: a deleted or made-up handle finds
// nothing, so every call through it fails quietly.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"
#include "platform/gfx/CGdiObject.h"
#include "platform/gfx/GdiObject.h"
#include "platform/gfx/HandleRegistry.h"

#include <memory>

namespace gfx {

enum class Ownership { Deletable, Stock };

class PELMORA_API GdiHandleTable {
public:
    static GdiHandleTable& Instance();

    HGDIOBJ Add(std::shared_ptr<GdiObject> object, Ownership ownership = Ownership::Deletable);
    std::shared_ptr<GdiObject> Find(HGDIOBJ handle) const;
    template <class T>
    std::shared_ptr<T> FindAs(HGDIOBJ handle, GdiKind kind) const {
        auto object = Find(handle);
        if (!object || object->Kind() != kind) return nullptr;
        return std::static_pointer_cast<T>(object);
    }
    // The object without taking a share of it, for a caller done with it before anything
    // could delete it: no reference count is touched.
    GdiObject* Peek(HGDIOBJ handle) const;
    template <class T>
    T* PeekAs(HGDIOBJ handle, GdiKind kind) const {
        GdiObject* object = Peek(handle);
        return object && object->Kind() == kind ? static_cast<T*>(object) : nullptr;
    }
    bool IsStock(HGDIOBJ handle) const;
    // Removes a deletable handle; stock handles stay. The wrapper owning the handle
    // (if any) is told, so it does not keep a dead handle.
    bool Remove(HGDIOBJ handle);
    std::size_t Count() const { return m_entries.Count(); }

    // The C++ object standing for a handle: the one that owns it, or a wrapper that
    // lives as long as the handle does.
    CGdiObject* Wrapper(HGDIOBJ handle);
    void SetOwner(HGDIOBJ handle, CGdiObject* owner);

private:
    struct Entry {
        std::shared_ptr<GdiObject> object;
        Ownership ownership = Ownership::Deletable;
        CGdiObject* owner = nullptr;
        std::unique_ptr<CGdiObject> temporary;
    };

    GdiHandleTable() = default;
    ~GdiHandleTable();

    HandleRegistry<HGDIOBJ, Entry> m_entries{0x1000};
};

}  // namespace gfx
