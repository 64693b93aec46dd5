#pragma once
// The finished pixels of drawn labels and pictures. A label (or a picture) drawn again the same
// way, at the same place relative to the rectangle it can touch, over the same pixels, comes out
// the same: so the pixels that rectangle held before and after a drawing are kept, and a later
// drawing that finds the same pixels before only copies the after ones in, without rendering a
// glyph or compositing a picture. Exact by construction: the pixels are compared, not assumed.
//
// A drawing is kept from the second time it is asked for on: one that comes once (a label
// shown for one paint, say) costs no copies. Bounded in entries and in bytes, least recently
// used first out.

#include "platform/base/Export.h"
#include "platform/base/Geometry.h"

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace gfx {

class PELMORA_API KeptDrawingCache {
public:
    static constexpr std::size_t kMaxEntries = 256;
    static constexpr std::size_t kMaxBytes = 8u << 20;
    // Boxes of more logical pixels than this are drawn each time, not kept.
    static constexpr std::size_t kMaxEntryPixels = 64 * 1024;

    // What a label's drawing depends on, apart from its box's size and the pixels under it.
    struct TextKey {
        std::uint64_t layout = 0;     // the ShapedText's serial
        std::uint32_t color = 0;      // the text colour
        std::uint32_t background = 0; // the opaque background, kTransparent when there is none
        // The layout's origin relative to the box's top left in 1/kOriginSteps device pixels:
        // glyphs land on device pixels by where the origin falls inside one.
        POINT origin{};
        int scale = 16; // device pixels per logical one, in 16ths
        bool mirrored = false; // drawn by a right-to-left DC
        static constexpr std::uint32_t kTransparent = 0xFFFFFFFFu;
        static constexpr int kOriginSteps = 4096;
        friend bool operator==(const TextKey&, const TextKey&) = default;
    };
    // What a picture's drawing depends on, apart from its box's size and the pixels under it.
    struct PictureKey {
        std::uint64_t picture = 0; // the picture's drawing serial
        POINT source{};            // the source rectangle's top left in the picture
        POINT origin{};            // where that top left lands relative to the box's top left
        // Off scale 1: where the picture's origin falls inside a device pixel (in
        // 1/TextKey::kOriginSteps), the scale in 16ths and the factor of the picture drawn.
        POINT phase{};
        int scale = 16;
        int factor = 1;
        bool mirrored = false; // drawn by a right-to-left DC
        friend bool operator==(const PictureKey&, const PictureKey&) = default;
    };

    static KeptDrawingCache& Instance();

    // Whether a drawing in `box` (device pixels) of `surface` can be kept at all: a 32-bit image
    // surface holding the whole box, and a box of no more than kMaxEntryPixels logical pixels.
    static bool Keeps(cairo_surface_t* surface, const RECT& box);

    // Draws with `draw` (a callable returning whether it drew anything) in `box` of `surface`,
    // or, when the box holds what an earlier drawing under the same key found there, writes
    // that drawing's result instead. `reach` (holding `box`) is all the drawing could touch;
    // `box` is where it is expected to land, such as a label's ink. A drawing that changed a
    // pixel of `reach` outside `box` is not kept. Where Keeps says no, `draw` simply runs.
    template <class Draw>
    void DrawOrReuse(const TextKey& key, cairo_surface_t* surface, const RECT& box, const RECT& reach, Draw&& draw) {
        Run(Key{key, box}, surface, box, reach, Drawing(draw));
    }
    template <class Draw>
    void DrawOrReuse(const PictureKey& key, cairo_surface_t* surface, const RECT& box, Draw&& draw) {
        Run(Key{key, box}, surface, box, box, Drawing(draw));
    }

    // Entries, the keys asked for once and not kept yet included.
    std::size_t Size() const { return m_entries.size(); }
    std::size_t Bytes() const { return m_bytes; }
    std::uint64_t Hits() const { return m_hits; }
    // Forgets every kept drawing, and which keys were asked for once.
    void Clear();

private:
    KeptDrawingCache() = default;

    // A callable seen through a pointer: the drawing is called at most once, inside Run.
    class Drawing {
    public:
        template <class F>
        explicit Drawing(F& f) : m_object(const_cast<void*>(static_cast<const void*>(&f))), m_call([](void* o) { return static_cast<bool>((*static_cast<F*>(o))()); }) {}
        bool operator()() const { return m_call(m_object); }

    private:
        void* m_object;
        bool (*m_call)(void*);
    };

    // A drawing's key with its box's size.
    struct Key {
        Key(const TextKey& k, const RECT& box) : what(k), width(box.right - box.left), height(box.bottom - box.top) {}
        Key(const PictureKey& k, const RECT& box) : what(k), width(box.right - box.left), height(box.bottom - box.top) {}
        std::variant<TextKey, PictureKey> what;
        int width;
        int height;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    // A kept drawing; with no pixels, a key asked for once and not kept yet.
    struct Entry {
        Key key;
        std::vector<std::uint32_t> before;
        std::vector<std::uint32_t> after;
    };

    void Run(const Key& key, cairo_surface_t* surface, const RECT& box, const RECT& reach, const Drawing& draw);
    void Evict();

    std::list<Entry> m_entries; // most recently used first
    std::unordered_multimap<Key, std::list<Entry>::iterator, KeyHash> m_index;
    std::vector<std::uint32_t> m_before; // a drawing's box and reach before it, while it runs
    std::vector<std::uint32_t> m_reachBefore;
    bool m_running = false;
    std::size_t m_bytes = 0;
    std::uint64_t m_hits = 0;
};

} // namespace gfx
