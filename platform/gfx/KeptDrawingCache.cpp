#include "platform/gfx/KeptDrawingCache.h"


#include <cstring>
#include <functional>
#include <iterator>

namespace gfx {

namespace {

// The pixels of an image surface, looked up once per call rather than once per row.
struct Pixels {
    unsigned char* data;
    int stride;
    explicit Pixels(cairo_surface_t* surface)
        : data(cairo_image_surface_get_data(surface)), stride(cairo_image_surface_get_stride(surface)) {}
    // The first pixel of row `y` of the box.
    std::uint32_t* Row(const RECT& box, int y) const {
        return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(box.top + y) * stride) + box.left;
    }
};

void CopyOut(const Pixels& surface, const RECT& box, std::vector<std::uint32_t>& pixels) {
    const int w = box.right - box.left, h = box.bottom - box.top;
    pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * w, surface.Row(box, y), sizeof(std::uint32_t) * w);
}

// Whether every pixel of `reach` outside `box` is as `pixels` (the whole reach) has it.
bool HoldsOutside(const Pixels& surface, const RECT& reach, const RECT& box, const std::vector<std::uint32_t>& pixels) {
    const int w = reach.right - reach.left, h = reach.bottom - reach.top;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* kept = pixels.data() + static_cast<std::size_t>(y) * w;
        const std::uint32_t* now = surface.Row(reach, y);
        const int row = reach.top + y;
        if (row < box.top || row >= box.bottom) {
            if (std::memcmp(kept, now, sizeof(std::uint32_t) * w) != 0) return false;
            continue;
        }
        const int left = box.left - reach.left, right = box.right - reach.left;
        if (std::memcmp(kept, now, sizeof(std::uint32_t) * left) != 0 ||
            std::memcmp(kept + right, now + right, sizeof(std::uint32_t) * (w - right)) != 0)
            return false;
    }
    return true;
}

bool Holds(const Pixels& surface, const RECT& box, const std::vector<std::uint32_t>& pixels) {
    const int w = box.right - box.left, h = box.bottom - box.top;
    if (pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return false;
    for (int y = 0; y < h; ++y)
        if (std::memcmp(pixels.data() + static_cast<std::size_t>(y) * w, surface.Row(box, y), sizeof(std::uint32_t) * w) != 0)
            return false;
    return true;
}

} // namespace

std::size_t KeptDrawingCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::uint64_t>()(k.layout);
    for (const std::uint64_t v : {std::uint64_t{k.color}, std::uint64_t{k.background}, static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.originX)),
                                  static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.originY)),
                                  static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.width)),
                                  static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.height))})
        h ^= std::hash<std::uint64_t>()(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

KeptDrawingCache& KeptDrawingCache::Instance() {
    static KeptDrawingCache cache;
    return cache;
}

bool KeptDrawingCache::Apply(const Key& key, cairo_surface_t* surface, const RECT& box, const RECT* reach) {
    m_pending.clear();
    m_pendingReach.clear();
    cairo_surface_flush(surface);
    const Pixels pixels(surface);
    const auto [first, last] = m_index.equal_range(key);
    for (auto it = first; it != last; ++it) {
        Entry& entry = *it->second;
        if (!Holds(pixels, box, entry.before)) continue;
        const int w = box.right - box.left, h = box.bottom - box.top;
        for (int y = 0; y < h; ++y)
            std::memcpy(pixels.Row(box, y), entry.after.data() + static_cast<std::size_t>(y) * w, sizeof(std::uint32_t) * w);
        cairo_surface_mark_dirty_rectangle(surface, box.left, box.top, w, h);
        m_entries.splice(m_entries.begin(), m_entries, it->second);
        ++m_hits;
        return true;
    }
    CopyOut(pixels, box, m_pending);
    if (reach && !EqualRect(reach, &box)) {
        m_reach = *reach;
        CopyOut(pixels, m_reach, m_pendingReach);
    }
    return false;
}

void KeptDrawingCache::Store(const Key& key, cairo_surface_t* surface, const RECT& box) {
    if (m_pending.empty()) return;
    cairo_surface_flush(surface);
    const Pixels pixels(surface);
    if (!m_pendingReach.empty()) {
        const bool inside = HoldsOutside(pixels, m_reach, box, m_pendingReach);
        m_pendingReach.clear();
        if (!inside) {
            m_pending.clear();
            return;
        }
    }
    Entry entry;
    entry.key = key;
    entry.before = std::move(m_pending);
    m_pending = {};
    CopyOut(pixels, box, entry.after);
    m_bytes += (entry.before.size() + entry.after.size()) * sizeof(std::uint32_t);
    m_entries.push_front(std::move(entry));
    m_index.emplace(key, m_entries.begin());
    Evict();
}

void KeptDrawingCache::Evict() {
    while (!m_entries.empty() && (m_entries.size() > kMaxEntries || m_bytes > kMaxBytes)) {
        const auto victim = std::prev(m_entries.end());
        const auto [first, last] = m_index.equal_range(victim->key);
        for (auto it = first; it != last; ++it)
            if (it->second == victim) {
                m_index.erase(it);
                break;
            }
        m_bytes -= (victim->before.size() + victim->after.size()) * sizeof(std::uint32_t);
        m_entries.erase(victim);
    }
}

void KeptDrawingCache::Clear() {
    m_index.clear();
    m_entries.clear();
    m_pending.clear();
    m_pendingReach.clear();
    m_bytes = 0;
}

} // namespace gfx
