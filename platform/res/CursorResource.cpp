/*
 * Converts cursor files to top-down ARGB pixels and back. The resource loader passes the raw bytes
 * to the file parser, which checks the directory, cuts out the first image's slice and leaves it
 * to the bitmap parser to merge colour and mask parts. The writer produces the layout the parser
 * reads: directory, header, palette, colour rows, mask rows. The little-endian readers and the bit
 * reader do no bounds checks, so sizes have to be checked before they are called.
 */
#include "platform/res/CursorResource.h"

#include "platform/res/ResourceStore.h"

namespace {

constexpr std::size_t kDirHeader = 6;
constexpr std::size_t kDirEntry = 16;
constexpr std::size_t kInfoHeader = 40;
constexpr int kMaxSide = 256;

std::uint32_t U16(std::span<const BYTE> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8;
}
std::uint32_t U32(std::span<const BYTE> b, std::size_t at) {
    return U16(b, at) | U16(b, at + 2) << 16;
}
std::int32_t S32(std::span<const BYTE> b, std::size_t at) {
    return static_cast<std::int32_t>(U32(b, at));
}

// Bitmap rows are padded to whole 32-bit units. At one bit per pixel a width of 32 gives (32 + 31)
// / 32 = 1 unit, or 4 bytes, while 33 gives 2 units, or 8 bytes.
std::size_t RowBytes(int width, int bits) {
    return ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
}

// The leftmost pixel sits in the highest bit: x = 10 reads byte 1 and shifts it right by 5.
bool Bit(const BYTE* row, int x) { return (row[x / 8] >> (7 - x % 8)) & 1; }

// Computes where palette, colour rows and mask rows start, checks that they all fit in `dib`, and
// then builds each pixel from both parts. Any header it can't handle gives nullopt.
std::optional<CursorImage> ParseDib(std::span<const BYTE> dib, POINT hotSpot) {
    // The length test comes first because U32 would read past the end of a shorter span.
    if (dib.size() < kInfoHeader || U32(dib, 0) < kInfoHeader) return std::nullopt;
    const std::size_t headerSize = U32(dib, 0);
    const std::int32_t width = S32(dib, 4);
    const std::int32_t doubleHeight = S32(dib, 8);
    const std::uint32_t planes = U16(dib, 12);
    const int bits = static_cast<int>(U16(dib, 14));
    const std::uint32_t compression = U32(dib, 16);
    std::uint32_t colours = U32(dib, 32);
    // The stored height covers the colour part and the mask, one above the other.
    if (width <= 0 || width > kMaxSide || doubleHeight <= 0 || doubleHeight % 2 != 0 ||
        doubleHeight / 2 > kMaxSide || planes != 1 || compression != 0 || (bits != 1 && bits != 32))
        return std::nullopt;
    const int height = doubleHeight / 2;
    // A count of 0 stands for the full palette, which is two entries at one bit per pixel. A count
    // of 1 is kept, since it moves the start of the colour rows.
    if (bits == 1 && (colours == 0 || colours > 2)) colours = 2;
    if (bits == 32) colours = 0;
    if (headerSize > dib.size()) return std::nullopt;
    const std::size_t paletteAt = headerSize;
    const std::size_t xorAt = paletteAt + colours * 4;
    const std::size_t xorRow = RowBytes(width, bits);
    const std::size_t andRow = RowBytes(width, 1);
    const std::size_t andAt = xorAt + xorRow * height;
    // This one check covers every later read, as palette and colour rows lie before the mask. A 32
    // x 32 monochrome image with a 40-byte header has its colour rows at 48, its mask at 48 + 4 *
    // 32 = 176, and needs 304 bytes.
    if (andAt + andRow * height > dib.size()) return std::nullopt;

    CursorImage img;
    img.width = width;
    img.height = height;
    img.hotSpot = hotSpot;
    img.argb.resize(static_cast<std::size_t>(width) * height);
    // A 32-bit image whose alpha bytes are all zero would come out invisible, so it takes its
    // transparency from the mask instead. One non-zero alpha byte is enough to make the alpha
    // channel count for the whole image.
    bool anyAlpha = false;
    if (bits == 32)
        for (int y = 0; y < height && !anyAlpha; ++y)
            for (int x = 0; x < width && !anyAlpha; ++x)
                anyAlpha = dib[xorAt + y * xorRow + x * 4 + 3] != 0;

    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up.
        const BYTE* xr = dib.data() + xorAt + (height - 1 - y) * xorRow;
        const BYTE* ar = dib.data() + andAt + (height - 1 - y) * andRow;
        for (int x = 0; x < width; ++x) {
            std::uint32_t colour = 0;
            if (bits == 1) {
                // Palette entries are stored blue, green, red, unused. With a one-entry palette
                // both bit values use entry 0, because the next four bytes already belong to the
                // colour rows.
                const BYTE* q = dib.data() + paletteAt + (Bit(xr, x) && colours > 1 ? 4 : 0);
                colour = static_cast<std::uint32_t>(q[2]) << 16 | q[1] << 8 | q[0];
            } else {
                const BYTE* q = xr + x * 4;
                colour = static_cast<std::uint32_t>(q[3]) << 24 | q[2] << 16 | q[1] << 8 | q[0];
            }
            // Stays 0, fully transparent, when the mask bit is set and the colour is black.
            std::uint32_t out = 0;
            if (bits == 32 && anyAlpha) {
                out = colour;
            } else if (!Bit(ar, x)) {
                out = 0xFF000000u | (colour & 0xFFFFFFu);
            } else if ((colour & 0xFFFFFFu) != 0) {
                out = 0xFF000000u;  // inverts the screen there: shown black
            }
            img.argb[static_cast<std::size_t>(y) * width + x] = out;
        }
    }
    return img;
}

}  // namespace

std::optional<CursorImage> ParseCursorFile(std::span<const BYTE> bytes) {
    if (bytes.size() < kDirHeader + kDirEntry) return std::nullopt;
    // A cursor directory starts with a zero word, the type 2 (icons have 1) and an image count,
    // which must not be zero.
    if (U16(bytes, 0) != 0 || U16(bytes, 2) != 2 || U16(bytes, 4) == 0) return std::nullopt;
    const std::size_t e = kDirHeader;
    const POINT hot{static_cast<LONG>(U16(bytes, e + 4)), static_cast<LONG>(U16(bytes, e + 6))};
    const std::size_t size = U32(bytes, e + 8);
    const std::size_t offset = U32(bytes, e + 12);
    // Testing the offset first keeps the subtraction from wrapping, and subtracting avoids a sum
    // of offset and size that could overflow.
    if (offset > bytes.size() || size > bytes.size() - offset) return std::nullopt;
    auto img = ParseDib(bytes.subspan(offset, size), hot);
    // The hot spot is compared with the size from the bitmap header, so this has to wait until the
    // image is parsed. The directory's own width and height bytes are not used.
    if (!img || hot.x >= img->width || hot.y >= img->height) return std::nullopt;
    return img;
}

std::vector<BYTE> WriteMonochromeCursorFile(const CursorImage& image) {
    const int w = image.width, h = image.height;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide ||
        image.argb.size() != static_cast<std::size_t>(w) * h || image.hotSpot.x < 0 ||
        image.hotSpot.y < 0 || image.hotSpot.x >= w || image.hotSpot.y >= h)
        return {};
    const std::size_t row = RowBytes(w, 1);
    // The 8 bytes are the two palette entries. The factor 2 is there because colour and mask rows
    // have the same length at one bit per pixel.
    const std::size_t dibSize = kInfoHeader + 8 + 2 * row * h;
    std::vector<BYTE> out;
    auto put16 = [&](std::uint32_t v) {
        out.push_back(static_cast<BYTE>(v));
        out.push_back(static_cast<BYTE>(v >> 8));
    };
    auto put32 = [&](std::uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    put16(0);
    put16(2);
    put16(1);
    // A byte can't hold 256, so the format writes that side as 0.
    out.push_back(static_cast<BYTE>(w == kMaxSide ? 0 : w));
    out.push_back(static_cast<BYTE>(h == kMaxSide ? 0 : h));
    out.push_back(2);
    out.push_back(0);
    put16(static_cast<std::uint32_t>(image.hotSpot.x));
    put16(static_cast<std::uint32_t>(image.hotSpot.y));
    put32(static_cast<std::uint32_t>(dibSize));
    put32(static_cast<std::uint32_t>(kDirHeader + kDirEntry));
    put32(kInfoHeader);
    put32(static_cast<std::uint32_t>(w));
    // The height counts colour and mask rows together, so a 32-row cursor stores 64.
    put32(static_cast<std::uint32_t>(2 * h));
    put16(1);
    put16(1);
    // Compression, image size, both resolutions and both colour counts. ParseDib reads the zero
    // colour count as two entries.
    for (int i = 0; i < 6; ++i) put32(0);
    put32(0x000000);  // palette: black, white
    put32(0xFFFFFF);
    const std::size_t xorAt = out.size();
    // Starting from zeros means black and opaque pixels need no write; the loop just sets bits.
    out.resize(xorAt + 2 * row * h, 0);
    const std::size_t andAt = xorAt + row * h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = image.argb[static_cast<std::size_t>(y) * w + x];
            // Rows are stored bottom-up, so y = 0 goes into the last row of each part.
            const std::size_t r = static_cast<std::size_t>(h - 1 - y) * row + x / 8;
            const BYTE bit = static_cast<BYTE>(0x80 >> (x % 8));
            if ((p >> 24) < 128) {
                out[andAt + r] |= bit;
                // The colour bit has to stay 0 here: a set mask bit over white would mean
                // inversion, and ParseDib would return opaque black instead of a transparent
                // pixel.
                continue;
            }
            // The weights add up to 1000, so the result stays within 0 to 255. Pure red gives 76
            // and turns black; pure green gives 149 and turns white.
            const unsigned luma = (((p >> 16) & 0xFF) * 299 + ((p >> 8) & 0xFF) * 587 +
                                   (p & 0xFF) * 114) / 1000;
            if (luma >= 128) out[xorAt + r] |= bit;
        }
    }
    return out;
}

std::optional<CursorImage> LoadCursorResource(HINSTANCE instance, int id) {
    if (!instance) return std::nullopt;
    HRSRC found = FindResource(instance, MAKEINTRESOURCE(id), kCursorResourceType);
    if (!found) return std::nullopt;
    HGLOBAL loaded = LoadResource(instance, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return std::nullopt;
    return ParseCursorFile({static_cast<const BYTE*>(data), SizeofResource(instance, found)});
}
