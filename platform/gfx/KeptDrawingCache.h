#pragma once
// The finished pixels of drawn labels and pictures. A label (or a picture) drawn again the same
// way, at the same place relative to the rectangle it can touch, over the same pixels, comes out
// the same: so the pixels that rectangle held before and after the first drawing are kept, and a
// later drawing that finds the same pixels before only copies the after ones in, without
// rendering a glyph or compositing a picture. Exact by construction: the pixels are compared,
// not assumed.
//
// Bounded in entries and in bytes, least recently used first out.

#include "platform/base/Export.h"
#include "platform/base/Geometry.h"

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

namespace gfx {

class PELMORA_API KeptDrawingCache {
public:
    static constexpr std::size_t kMaxEntries = 256;
    static constexpr std::size_t kMaxBytes = 8u << 20;
    // Boxes larger than this are drawn each time, not kept.
    static constexpr std::size_t kMaxEntryPixels = 64 * 1024;
    static constexpr std::uint64_t kPicture = std::uint64_t{1} << 63;

    // What the drawing depends on, apart from the pixels under it.
    struct Key {
        // What is drawn: a ShapedText's serial for a label, a picture's drawing serial with
        // kPicture set for a picture.
        std::uint64_t layout = 0;
        // A label's text colour and opaque background (0xFFFFFFFF when transparent); a
        // picture's source rectangle origin.
        std::uint32_t color = 0;
        std::uint32_t background = 0;
        int originX = 0; // the layout's origin relative to the box's top left
        int originY = 0;
        int width = 0; // the box, surface pixels
        int height = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };

    static KeptDrawingCache& Instance();

    // When `box` (surface pixels, inside the surface) of `surface` holds what an earlier
    // drawing under `key` found there, writes that drawing's result and returns true.
    // Otherwise returns false and keeps the box's pixels for Store.
    //
    // `reach`, when given, is the larger rectangle (inside the surface, holding `box`) the
    // drawing could touch at all; `box` is then where it is expected to land, such as a
    // label's ink. A drawing that changed any pixel of `reach` outside `box` is not kept.
    bool Apply(const Key& key, cairo_surface_t* surface, const RECT& box, const RECT* reach = nullptr);
    // After the drawing under `key` was done in `box`: keeps the box as it is now beside
    // the pixels Apply kept.
    void Store(const Key& key, cairo_surface_t* surface, const RECT& box);

    std::size_t Size() const { return m_entries.size(); }
    std::size_t Bytes() const { return m_bytes; }
    std::uint64_t Hits() const { return m_hits; }
    void Clear();

private:
    KeptDrawingCache() = default;

    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        Key key;
        std::vector<std::uint32_t> before;
        std::vector<std::uint32_t> after;
    };

    void Evict();

    std::list<Entry> m_entries; // most recently used first
    std::unordered_multimap<Key, std::list<Entry>::iterator, KeyHash> m_index;
    std::vector<std::uint32_t> m_pending; // the box before drawing, from the last Apply miss
    std::vector<std::uint32_t> m_pendingReach; // the reach before drawing, when one was given
    RECT m_reach{};
    std::size_t m_bytes = 0;
    std::uint64_t m_hits = 0;
};

} // namespace gfx
