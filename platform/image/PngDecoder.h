#pragma once
// Decodes PNG files held in memory into straight (not premultiplied) 32-bit ARGB.
// Every colour type and bit depth is accepted (palettes with transparency, grey with
// or without alpha, 16-bit channels reduced to 8). Hostile input fails cleanly: sizes
// beyond the limits are refused before anything large is allocated.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct PngLimits {
    std::uint32_t maxWidth = 16384;
    std::uint32_t maxHeight = 16384;
    std::uint64_t maxPixels = 64ull * 1024 * 1024;
    // Largest single block libpng may allocate beyond a row's needs.
    std::size_t maxChunkBytes = 8u * 1024 * 1024;
};

enum class PngStatus {
    Ok,
    NotPng,      // no PNG signature
    Corrupt,     // broken or truncated data
    TooLarge,    // beyond the limits
    OutOfMemory,
};

struct PngImage {
    int width = 0;
    int height = 0;
    // 0xAARRGGBB, row after row from the top, no padding.
    std::vector<std::uint32_t> argb;
};

// What a decode asked of memory inside libpng (the image itself aside).
struct PngDecodeStats {
    // The largest single block libpng asked for, granted or not.
    std::size_t largestLibraryBlock = 0;
};

// On failure `out` is left empty. A chunk that claims more bytes than the file holds is
// refused before libpng reads it, the ancillary chunks the decoder has no use for (text,
// profiles, palettes suggestions, ...) are skipped unread, and libpng gets no single block
// above the chunk limit (plus what a row of the widest image needs).
PngStatus DecodePng(std::span<const std::uint8_t> bytes, PngImage& out,
                    const PngLimits& limits = PngLimits{}, PngDecodeStats* stats = nullptr);
