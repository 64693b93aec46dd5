#pragma once
// Writes small PNG files in memory for tests, in any colour type and bit depth, so
// decoders can be fed exactly the layout a case needs.

#include <cstdint>
#include <vector>

struct PngLayout {
    int width = 1;
    int height = 1;
    int colorType = 6;  // PNG_COLOR_TYPE_*: 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    int bitDepth = 8;
    bool interlaced = false;
    // Packed rows in the file's own sample layout (big-endian 16-bit samples), no filter byte.
    std::vector<std::uint8_t> rows;
    std::vector<std::uint8_t> paletteRgb;  // 3 bytes an entry
    std::vector<std::uint8_t> trns;        // palette alphas, or one grey / RGB key (16-bit each)
};

// Empty on failure.
std::vector<std::uint8_t> EncodePng(const PngLayout& layout);
// An 8-bit RGBA image from 0xAARRGGBB pixels.
std::vector<std::uint8_t> EncodeRgbaPng(int width, int height, const std::vector<std::uint32_t>& argb);
