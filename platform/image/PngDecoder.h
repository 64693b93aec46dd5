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
    // Largest single ancillary chunk kept in memory (text, profiles, ...).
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

// On failure `out` is left empty.
PngStatus DecodePng(std::span<const std::uint8_t> bytes, PngImage& out,
                    const PngLimits& limits = PngLimits{});
