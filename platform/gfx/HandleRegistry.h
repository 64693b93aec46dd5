#pragma once
// Values by opaque handle. A handle is a key, never a pointer to the value, and
// keys are never reused: a removed or made-up handle finds nothing, so calls
// through stale handles fail quietly instead of touching another object.
// The nodes of a few removed entries are kept for the next ones added, so handles
// that come and go all the time (a device context per paint) allocate nothing.
// Lookups go through a small table of recent handles first: a paint looks up the same
// few pens, fonts and regions again and again.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace gfx {

template <class Handle, class Value>
class HandleRegistry {
public:
    // `first` spaces the handle values of different registries apart.
    explicit HandleRegistry(std::uint64_t first) : m_next(first) {}

    Handle Add(Value value) {
        const auto handle = reinterpret_cast<Handle>(static_cast<std::uintptr_t>(++m_next) << 4);
        if (m_spare.empty()) {
            m_values.emplace(handle, std::move(value));
        } else {
            auto node = std::move(m_spare.back());
            m_spare.pop_back();
            node.key() = handle;
            node.mapped() = std::move(value);
            m_values.insert(std::move(node));
        }
        return handle;
    }
    bool Remove(Handle handle) {
        Forget(handle);
        auto node = m_values.extract(handle);
        if (node.empty()) return false;
        Recycle(std::move(node));
        return true;
    }
    // Takes the value out, so it is destroyed outside the registry.
    bool Take(Handle handle, Value& out) {
        const auto it = m_values.find(handle);
        if (it == m_values.end()) return false;
        Forget(handle);
        out = std::move(it->second);
        Recycle(m_values.extract(it));
        return true;
    }
    Value* Find(Handle handle) {
        if (!handle) return nullptr;
        Recent& recent = m_recent[Slot(handle)];
        if (recent.handle == handle) return recent.value;
        const auto it = m_values.find(handle);
        if (it == m_values.end()) return nullptr;
        // The map's values stay where they are until erased, which forgets them here.
        recent = Recent{handle, &it->second};
        return &it->second;
    }
    const Value* Find(Handle handle) const { return const_cast<HandleRegistry*>(this)->Find(handle); }
    std::size_t Count() const { return m_values.size(); }

private:
    using Map = std::unordered_map<Handle, Value>;
    static constexpr std::size_t kSpareNodes = 16;
    static constexpr std::size_t kRecent = 64; // a power of two

    struct Recent {
        Handle handle = nullptr;
        Value* value = nullptr;
    };
    // Handles are consecutive multiples of 16, so their low bits above those spread them.
    static std::size_t Slot(Handle handle) { return (reinterpret_cast<std::uintptr_t>(handle) >> 4) & (kRecent - 1); }
    void Forget(Handle handle) {
        Recent& recent = m_recent[Slot(handle)];
        if (recent.handle == handle) recent = Recent{};
    }

    // The value goes at once, as with erase; the node stays for a later Add.
    void Recycle(typename Map::node_type node) {
        node.mapped() = Value{};
        if (m_spare.size() < kSpareNodes) m_spare.push_back(std::move(node));
    }

    std::uint64_t m_next;
    Map m_values;
    std::vector<typename Map::node_type> m_spare;
    Recent m_recent[kRecent]{};
};

}  // namespace gfx
