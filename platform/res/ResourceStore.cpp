/*
 * Keeps the registered resource tables in one process-wide, mutex-guarded list and answers find,
 * load, lock and size calls from it. A handle is simply the address of a ResourceEntry:
 * FindResource searches for it, and the later calls check that address against the registered
 * tables before reading through it. Tables belong either to the program or to one library module,
 * and a lookup stays within the module it was asked for. The store holds views, so the entry
 * arrays remain with whoever registered them.
 */
#include "platform/res/ResourceStore.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The span does not own its entries, so the array must stay in place while the table is
// registered; handles point straight into it.
struct Table {
    int key;
    std::span<const ResourceEntry> entries;
    HINSTANCE module; // the program's (ProgramModule) or a library's
};

// Folds only A to Z, whatever the locale: "png" equals "PNG", while bytes outside ASCII must match
// exactly.
bool SameTypeName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// "#123" names resource 123.
bool ParseNumberName(std::string_view s, int* id) {
    // A lone "#" is too short to hold a number.
    if (s.size() < 2 || s[0] != '#') return false;
    int v = 0;
    auto [end, ec] = std::from_chars(s.data() + 1, s.data() + s.size(), v);
    // The digits must run to the end and fit 16 bits: "#12a" stops early, "#70000" is too large,
    // and "#-5" parses but is negative. On failure *id is left alone.
    if (ec != std::errc() || end != s.data() + s.size() || v < 0 || v > 0xFFFF) return false;
    *id = v;
    return true;
}

// Only the address matters: it gives the program a non-null module handle that no library tag can
// share.
char g_moduleTag;
HINSTANCE ProgramModule() { return reinterpret_cast<HINSTANCE>(&g_moduleTag); }

HINSTANCE ModuleOf(HMODULE module) { return module ? module : ProgramModule(); }

}  // namespace

struct ResourceStore::Impl {
    mutable std::mutex mutex;
    std::vector<Table> tables;
    // Both kinds of registration draw from this counter, so a key is not handed out again when its
    // table goes.
    int nextKey = 1;
    // A library module's handle points at one of these tags; they live with the program.
    std::vector<std::unique_ptr<char>> moduleTags;
};

ResourceStore& ResourceStore::Instance() {
    static ResourceStore store;
    return store;
}

ResourceStore::Impl& ResourceStore::impl() const {
    // Built on first use, so a static ResourceRegistration in another source can register whatever
    // the initialization order. It is also complete before that object is, and therefore destroyed
    // after it.
    static Impl impl;
    return impl;
}

int ResourceStore::Register(std::span<const ResourceEntry> entries) {
    Impl& d = impl();
    std::lock_guard lock(d.mutex);
    const int key = d.nextKey++;
    d.tables.push_back(Table{key, entries, ProgramModule()});
    return key;
}

HINSTANCE ResourceStore::RegisterModule(std::span<const ResourceEntry> entries) {
    Impl& d = impl();
    std::lock_guard lock(d.mutex);
    // Each tag has its own allocation, so growth of the vector does not change handles already
    // given out.
    d.moduleTags.push_back(std::make_unique<char>());
    const auto module = reinterpret_cast<HINSTANCE>(d.moduleTags.back().get());
    d.tables.push_back(Table{d.nextKey++, entries, module});
    return module;
}

void ResourceStore::Unregister(int key) {
    Impl& d = impl();
    std::lock_guard lock(d.mutex);
    std::erase_if(d.tables, [key](const Table& t) { return t.key == key; });
}

const ResourceEntry* ResourceStore::Find(int id, std::string_view type) const {
    return Find(ProgramModule(), id, type);
}

const ResourceEntry* ResourceStore::Find(HINSTANCE module, int id, std::string_view type) const {
    Impl& d = impl();
    std::lock_guard lock(d.mutex);
    // Walks from the newest table back, which is what makes later tables shadow earlier ones;
    // within one table the first match wins.
    for (auto t = d.tables.rbegin(); t != d.tables.rend(); ++t)
        if (t->module == module)
            for (const ResourceEntry& e : t->entries)
                if (e.id == id && e.type && SameTypeName(e.type, type)) return &e;
    return nullptr;
}

// Compares addresses only and does not read through `entry`, so a stale handle can be asked about.
bool ResourceStore::Contains(const ResourceEntry* entry) const {
    Impl& d = impl();
    std::lock_guard lock(d.mutex);
    for (const Table& t : d.tables)
        for (const ResourceEntry& e : t.entries)
            if (&e == entry) return true;
    return false;
}

bool ResourceStore::Contains(HINSTANCE module, const ResourceEntry* entry) const {
    Impl& d = impl();
    std::lock_guard lock(d.mutex);
    for (const Table& t : d.tables)
        if (t.module == module)
            for (const ResourceEntry& e : t.entries)
                if (&e == entry) return true;
    return false;
}

bool ResourceStore::Empty() const {
    Impl& d = impl();
    std::lock_guard lock(d.mutex);
    // A registered table without entries still counts as empty.
    return std::none_of(d.tables.begin(), d.tables.end(),
                        [](const Table& t) { return t.module == ProgramModule() && !t.entries.empty(); });
}

ResourceRegistration::ResourceRegistration(std::span<const ResourceEntry> entries)
    : m_key(ResourceStore::Instance().Register(entries)) {}

ResourceRegistration::~ResourceRegistration() { ResourceStore::Instance().Unregister(m_key); }

HINSTANCE AfxGetResourceHandle() {
    return ResourceStore::Instance().Empty() ? nullptr : ProgramModule();
}

HINSTANCE AfxFindResourceHandle(LPCSTR, LPCSTR) { return AfxGetResourceHandle(); }

HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type) {
    // MAKEINTRESOURCE(0) is a null pointer and ends here; resource 0 can be reached as "#0".
    if (!name || !type) return nullptr;
    int id = 0;
    if (IS_INTRESOURCE(name))
        id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
    else if (!ParseNumberName(name, &id))
        return nullptr;
    // A numeric type becomes text so that one comparison serves both forms: MAKEINTRESOURCE(10)
    // looks for "#10".
    std::string typeName = IS_INTRESOURCE(type)
                               ? std::string("#").append(std::to_string(reinterpret_cast<std::uintptr_t>(type)))
                               : std::string(type);
    const ResourceEntry* e = ResourceStore::Instance().Find(ModuleOf(module), id, typeName);
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(e));
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    auto* e = reinterpret_cast<const ResourceEntry*>(resource);
    if (!e || !ResourceStore::Instance().Contains(ModuleOf(module), e)) return nullptr;
    return reinterpret_cast<HGLOBAL>(const_cast<ResourceEntry*>(e));
}

const void* LockResource(HGLOBAL loaded) {
    auto* e = reinterpret_cast<const ResourceEntry*>(loaded);
    // Global memory handles are odd numbers and never name a resource.
    if (!e || (reinterpret_cast<std::uintptr_t>(e) & 1) != 0) return nullptr;
    // No module is passed to this call, so a table of any module will do.
    if (!ResourceStore::Instance().Contains(e)) return nullptr;
    // A resource without bytes still yields a non-null pointer, which keeps null for failure; its
    // size tells the caller how much may be read.
    static const BYTE empty = 0;
    return e->data ? e->data : &empty;
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    auto* e = reinterpret_cast<const ResourceEntry*>(resource);
    if (!e || !ResourceStore::Instance().Contains(ModuleOf(module), e)) return 0;
    return static_cast<DWORD>(e->size);
}
