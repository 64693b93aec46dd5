#pragma once
// The program's resources: byte blobs named by number and type name ("PNG", "CURSOR",
// "DIALOG", ...), embedded at build time by pelmora_add_resources() or registered by
// tests. Lookups go through the usual find / load / lock / size calls.

#include "platform/base/Export.h"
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

class PELMORA_API ResourceStore {
public:
    static ResourceStore& Instance();

    // Adds a table to the program's resources; later tables shadow earlier ones with the same
    // (id, type). Returns a key for Unregister.
    int Register(std::span<const ResourceEntry> entries);
    void Unregister(int key);
    // A library's own resources, kept apart from the program's for as long as the program
    // runs: the returned module handle is what FindResource takes to reach them.
    HINSTANCE RegisterModule(std::span<const ResourceEntry> entries);

    // In the program's resources (a null or the program's module) or in a library's module.
    // Type names compare without regard to ASCII case, as resource types do.
    const ResourceEntry* Find(int id, std::string_view type) const;
    const ResourceEntry* Find(HINSTANCE module, int id, std::string_view type) const;
    // True when `entry` belongs to a table that is still registered.
    bool Contains(const ResourceEntry* entry) const;
    bool Contains(HINSTANCE module, const ResourceEntry* entry) const;
    // True while the program has no resources (a library's module does not count).
    bool Empty() const;

private:
    ResourceStore() = default;
    struct Impl;
    Impl& impl() const;
};

// Registers a table for its own lifetime (the generated resource sources hold one of
// these as a static object; tests hold one on the stack).
class PELMORA_API ResourceRegistration {
public:
    explicit ResourceRegistration(std::span<const ResourceEntry> entries);
    ~ResourceRegistration();
    ResourceRegistration(const ResourceRegistration&) = delete;
    ResourceRegistration& operator=(const ResourceRegistration&) = delete;

private:
    int m_key;
};

// The module that holds the program's resources, or null while none are registered.
PELMORA_API HINSTANCE AfxGetResourceHandle();
PELMORA_API HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type);

// `module` is the resource handle (null for the program itself) or a library's module. `name` is
// MAKEINTRESOURCE(id) or "#id"; `type` a type name or MAKEINTRESOURCE(number), which
// matches the type name "#number".
PELMORA_API HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type);
#define FindResourceA FindResource
PELMORA_API HGLOBAL LoadResource(HMODULE module, HRSRC resource);
// The resource's bytes (read-only), or null for a handle that names no live resource.
PELMORA_API const void* LockResource(HGLOBAL loaded);
PELMORA_API DWORD SizeofResource(HMODULE module, HRSRC resource);
