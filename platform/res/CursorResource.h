#pragma once
// Cursor resources (type "CURSOR") hold a cursor file: a directory of images with
// their hot spots, each image a device-independent bitmap with a colour (XOR) part and
// a one-bit transparency (AND) part. Monochrome and 32-bit images are understood.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"
#include "platform/base/Geometry.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct CursorImage {
    int width = 0;
    int height = 0;
    POINT hotSpot;
    // Straight (not premultiplied) 0xAARRGGBB, row after row from the top.
    std::vector<std::uint32_t> argb;
};

constexpr const char* kCursorResourceType = "CURSOR";

// The first image of a cursor file. Screen-inverting pixels of monochrome cursors
// come out as opaque black, the usual way to show them without inversion.
PELMORA_API std::optional<CursorImage> ParseCursorFile(std::span<const BYTE> bytes);

// Writes a one-image monochrome cursor file: alpha below 128 becomes transparent, the
// rest black or white by brightness. Empty when the image is larger than 256 x 256.
PELMORA_API std::vector<BYTE> WriteMonochromeCursorFile(const CursorImage& image);

// Cursor resource `id` of the resource module `instance`.
PELMORA_API std::optional<CursorImage> LoadCursorResource(HINSTANCE instance, int id);
