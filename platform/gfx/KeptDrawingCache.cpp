/*
 * Replays a drawing by copying pixels when the box holds what it held before an earlier drawing
 * under the same key. Run first leaves an empty entry as a mark for a new key, and on a later
 * request fills it with the pixels before and after. The list holds the entries in order of use,
 * while the index maps a key to its list iterators, so both must change together. Evict drops
 * entries from the list's tail until the limits on count and bytes are met.
 */
#include "platform/gfx/KeptDrawingCache.h"

#include "platform/gfx/SurfaceScale.h"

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
        // The stride counts bytes, so the row is found on the byte pointer before the cast;
        // box.left then counts pixels.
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
    // Relies on `box` lying inside `reach`, which Run checks; otherwise the lengths below could go
    // negative.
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
        // With a reach from 0 to 10 and a box from 3 to 7, this compares columns 0 to 2 and 7 to
        // 9.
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
    // `mirrored` is not mixed in: keys differing only there share a hash and are told apart by
    // operator==.
    std::size_t h = k.what.index();
    const auto mix = [&h](std::uint64_t v) { h ^= std::hash<std::uint64_t>()(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    const auto point = [](POINT p) {
        // Going through 32 bits unsigned keeps a negative y from spreading its sign over the half
        // that holds x.
        return (std::uint64_t{static_cast<std::uint32_t>(p.x)} << 32) | static_cast<std::uint32_t>(p.y);
    };
    if (const auto* text = std::get_if<TextKey>(&k.what)) {
        mix(text->layout);
        mix((std::uint64_t{text->color} << 32) | text->background);
        mix(point(text->origin));
        mix(static_cast<std::uint32_t>(text->scale));
    } else {
        const auto& picture = std::get<PictureKey>(k.what);
        mix(picture.picture);
        mix(point(picture.source));
        mix(point(picture.origin));
        mix(point(picture.phase));
        mix((std::uint64_t{static_cast<std::uint32_t>(picture.scale)} << 32) | static_cast<std::uint32_t>(picture.factor));
    }
    mix((std::uint64_t{static_cast<std::uint32_t>(k.width)} << 32) | static_cast<std::uint32_t>(k.height));
    return h;
}

KeptDrawingCache& KeptDrawingCache::Instance() {
    static KeptDrawingCache cache;
    return cache;
}

namespace {

// Whether `r` (device pixels) lies wholly inside a pixel surface.
bool InsidePixels(cairo_surface_t* surface, const RECT& r) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if ((format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) || !SurfaceHasPixels(surface)) return false;
    const RECT bounds{0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
    RECT inside{};
    // Clipping must leave the rectangle unchanged: columns 90 to 110 on a surface 100 wide would
    // shrink to 90 to 100 and be refused.
    return IntersectRect(&inside, &r, &bounds) && EqualRect(&inside, &r);
}

} // namespace

bool KeptDrawingCache::Keeps(cairo_surface_t* surface, const RECT& box) {
    if (!InsidePixels(surface, box)) return false;
    const double scale = SurfaceScale(surface);
    // The limit is in logical pixels, so at scale 2 a box may have 4 * 65536 = 262144 device
    // pixels.
    return static_cast<double>(box.right - box.left) * static_cast<double>(box.bottom - box.top) <=
           static_cast<double>(kMaxEntryPixels) * scale * scale;
}

void KeptDrawingCache::Run(const Key& key, cairo_surface_t* surface, const RECT& box, const RECT& reach, const Drawing& draw) {
    RECT held{};
    // A drawing inside a drawing (none does so today) would find the scratch lists in use.
    if (m_running || !Keeps(surface, box) || !InsidePixels(surface, reach) || !IntersectRect(&held, &reach, &box) ||
        !EqualRect(&held, &box)) {
        draw();
        return;
    }
    // Cairo must finish pending drawing before the pixels are read directly.
    cairo_surface_flush(surface);
    const Pixels pixels(surface);
    // One key can have several entries, one for each different set of pixels found under the
    // drawing.
    const auto [first, last] = m_index.equal_range(key);
    if (first == last) {
        // Asked for the first time: only remembered, so that the next request keeps it.
        m_entries.push_front(Entry{key, {}, {}});
        // List iterators survive splices and the removal of other entries, which lets the index
        // hold them.
        m_index.emplace(key, m_entries.begin());
        Evict();
        draw();
        return;
    }
    auto mark = m_entries.end(); // the key's entry that holds no pixels yet, if any
    for (auto it = first; it != last; ++it) {
        Entry& entry = *it->second;
        if (entry.before.empty()) {
            mark = it->second;
            continue;
        }
        if (!Holds(pixels, box, entry.before)) continue;
        const int w = box.right - box.left, h = box.bottom - box.top;
        for (int y = 0; y < h; ++y)
            std::memcpy(pixels.Row(box, y), entry.after.data() + static_cast<std::size_t>(y) * w, sizeof(std::uint32_t) * w);
        // Cairo has to be told about pixels written behind its back, or it may go on using stale
        // ones.
        cairo_surface_mark_dirty_rectangle(surface, box.left, box.top, w, h);
        m_entries.splice(m_entries.begin(), m_entries, it->second);
        ++m_hits;
        return;
    }
    const bool wider = !EqualRect(&reach, &box);
    // Copied before `draw` runs, since the old pixels are gone afterwards.
    CopyOut(pixels, box, m_before);
    if (wider) CopyOut(pixels, reach, m_reachBefore);
    m_running = true;
    const bool drew = draw();
    m_running = false;
    // Nothing is stored here or after the check below; a mark stays, so the next request tries
    // again.
    if (!drew) return;
    cairo_surface_flush(surface);
    if (wider && !HoldsOutside(pixels, reach, box, m_reachBefore)) return;
    // The key already has kept drawings, but over other pixels, so this one is added at once
    // without a round as a mark.
    if (mark == m_entries.end()) {
        m_entries.push_front(Entry{key, {}, {}});
        m_index.emplace(key, m_entries.begin());
        mark = m_entries.begin();
    } else {
        m_entries.splice(m_entries.begin(), m_entries, mark);
    }
    // Copied rather than moved, so the scratch list keeps its allocation for the next drawing.
    mark->before = m_before;
    CopyOut(pixels, box, mark->after);
    // Only pixels count: a 100 x 20 box adds 2 * 2000 * 4 = 16000 bytes, a mark none.
    m_bytes += (mark->before.size() + mark->after.size()) * sizeof(std::uint32_t);
    Evict();
}

void KeptDrawingCache::Evict() {
    while (!m_entries.empty() && (m_entries.size() > kMaxEntries || m_bytes > kMaxBytes)) {
        const auto victim = std::prev(m_entries.end());
        const auto [first, last] = m_index.equal_range(victim->key);
        // Entries can share a key, so the victim is found by its iterator. The index entry goes
        // first, while the victim's key can still be read, and the loop must stop there because
        // erasing invalidates `it`.
        for (auto it = first; it != last; ++it)
            if (it->second == victim) {
                m_index.erase(it);
                break;
            }
        m_bytes -= (victim->before.size() + victim->after.size()) * sizeof(std::uint32_t);
        m_entries.erase(victim);
    }
}

// The hit count is left as it is, so it runs on across a clear.
void KeptDrawingCache::Clear() {
    m_index.clear();
    m_entries.clear();
    m_bytes = 0;
}

} // namespace gfx
