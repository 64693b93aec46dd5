#pragma once
// The program's resources: byte blobs named by number and type name ("PNG", "CURSOR",
// "DIALOG", ...), embedded at build time by pelmora_add_resources() or registered by
// tests. Lookups go through the usual find / load / lock / size calls.

#include "platform/base/BaseTypes.h"
#include "platform/res/GlobalMemory.h"

#include <cstddef>
#include <span>
#include <string_view>

struct HRSRC__;
using HRSRC = HRSRC__*;

// A resource number carried in a name pointer; such pointers are never dereferenced.
inline bool IS_INTRESOURCE(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p) >> 16 == 0;
}
inline LPCSTR MAKEINTRESOURCE(int id) {
    return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(id)));
}
#define MAKEINTRESOURCEA MAKEINTRESOURCE

// One resource. The bytes and the type string must outlive the registration.
struct ResourceEntry {
    int id = 0;
    const char* type = "";
    const BYTE* data = nullptr;
    std::size_t size = 0;
};

class ResourceStore {
public:
    static ResourceStore& Instance();

    // Adds a table; later tables shadow earlier ones with the same (id, type).
    // Returns a key for Unregister.
    int Register(std::span<const ResourceEntry> entries);
    void Unregister(int key);

    // Type names compare without regard to ASCII case, as resource types do.
    const ResourceEntry* Find(int id, std::string_view type) const;
    // True when `entry` belongs to a table that is still registered.
    bool Contains(const ResourceEntry* entry) const;
    bool Empty() const;

private:
    ResourceStore() = default;
    struct Impl;
    Impl& impl() const;
};

// Registers a table for its own lifetime (the generated resource sources hold one of
// these as a static object; tests hold one on the stack).
class ResourceRegistration {
public:
    explicit ResourceRegistration(std::span<const ResourceEntry> entries);
    ~ResourceRegistration();
    ResourceRegistration(const ResourceRegistration&) = delete;
    ResourceRegistration& operator=(const ResourceRegistration&) = delete;

private:
    int m_key;
};

// The module that holds the program's resources, or null while none are registered.
HINSTANCE AfxGetResourceHandle();
HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type);

// `module` is the resource handle (or null for the program itself). `name` is
// MAKEINTRESOURCE(id) or "#id"; `type` a type name or MAKEINTRESOURCE(number), which
// matches the type name "#number".
HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type);
#define FindResourceA FindResource
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
// The resource's bytes (read-only), or null for a handle that names no live resource.
const void* LockResource(HGLOBAL loaded);
DWORD SizeofResource(HMODULE module, HRSRC resource);
