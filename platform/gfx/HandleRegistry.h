#pragma once
// Values by opaque handle. A handle is a key, never a pointer to the value, and
// keys are never reused: a removed or made-up handle finds nothing, so calls
// through stale handles fail quietly instead of touching another object.

#include <cstdint>
#include <unordered_map>
#include <utility>

namespace gfx {

template <class Handle, class Value>
class HandleRegistry {
public:
    // `first` spaces the handle values of different registries apart.
    explicit HandleRegistry(std::uint64_t first) : m_next(first) {}

    Handle Add(Value value) {
        const auto handle = reinterpret_cast<Handle>(static_cast<std::uintptr_t>(++m_next) << 4);
        m_values.emplace(handle, std::move(value));
        return handle;
    }
    bool Remove(Handle handle) { return m_values.erase(handle) > 0; }
    // Takes the value out, so it is destroyed outside the registry.
    bool Take(Handle handle, Value& out) {
        const auto it = m_values.find(handle);
        if (it == m_values.end()) return false;
        out = std::move(it->second);
        m_values.erase(it);
        return true;
    }
    Value* Find(Handle handle) {
        if (!handle) return nullptr;
        const auto it = m_values.find(handle);
        return it == m_values.end() ? nullptr : &it->second;
    }
    const Value* Find(Handle handle) const { return const_cast<HandleRegistry*>(this)->Find(handle); }
    std::size_t Count() const { return m_values.size(); }

private:
    std::uint64_t m_next;
    std::unordered_map<Handle, Value> m_values;
};

}  // namespace gfx
