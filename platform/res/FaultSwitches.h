#pragma once
// One-shot failure switches for tests: arming a kind makes the next operation of that
// kind fail once. Operations ask with Take(), which also disarms.

#include <array>
#include <cstddef>
#include <mutex>

template <class Kind, std::size_t Count>
class FaultSwitches {
public:
    void Arm(Kind kind) {
        std::lock_guard lock(m_mutex);
        m_armed[Index(kind)] = true;
    }
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_armed.fill(false);
    }
    bool Take(Kind kind) {
        std::lock_guard lock(m_mutex);
        const bool was = m_armed[Index(kind)];
        m_armed[Index(kind)] = false;
        return was;
    }

private:
    static std::size_t Index(Kind kind) { return static_cast<std::size_t>(kind); }

    std::mutex m_mutex;
    std::array<bool, Count> m_armed{};
};
