/*
 * Builds a PNG in memory with libpng. EncodePng prepares the rows and owns the vectors, Write
 * makes the libpng calls that may fail, and Append collects the encoded bytes in the result;
 * EncodeRgbaPng only rearranges its pixels into a layout for EncodePng. A libpng failure ends in
 * an empty vector.
 */
#include "PngEncoder.h"

#include <png.h>

#include <csetjmp>

namespace {

void Append(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
// Memory needs no flush, but without this function libpng would use its default one, which expects
// a FILE*.
void Flush(png_structp) {}

// Plain data only inside the jump frame.
bool Write(png_structp png, png_infop info, const PngLayout* s, png_bytepp rows) {
    // libpng reports errors by jumping back here, which skips destructors; the vectors therefore
    // live in EncodePng, outside the jump.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(s->width), static_cast<png_uint_32>(s->height),
                 s->bitDepth, s->colorType,
                 s->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    const int entries = static_cast<int>(s->paletteRgb.size() / 3);
    if (entries > 0) {
        for (int i = 0; i < entries && i < 256; ++i)
            palette[i] = png_color{s->paletteRgb[i * 3], s->paletteRgb[i * 3 + 1],
                                   s->paletteRgb[i * 3 + 2]};
        png_set_PLTE(png, info, palette, entries);
    }
    png_color_16 key{};
    if (!s->trns.empty()) {
        if (s->colorType == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, s->trns.data(), static_cast<int>(s->trns.size()), nullptr);
        } else {
            // A colour key is made of big-endian 16-bit values at any bit depth: bytes 01 02 give
            // 258.
            auto v = [&](std::size_t i) {
                return static_cast<png_uint_16>(s->trns[i * 2] << 8 | s->trns[i * 2 + 1]);
            };
            if (s->colorType == PNG_COLOR_TYPE_GRAY) {
                key.gray = v(0);
            } else {
                key.red = v(0);
                key.green = v(1);
                key.blue = v(2);
            }
            png_set_tRNS(png, info, nullptr, 0, &key);
        }
    }
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const PngLayout& layout) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return out;
    png_infop info = png_create_info_struct(png);
    const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    // Rounded up to whole bytes: 10 one-bit palette pixels need (10 + 7) / 8 = 2 bytes.
    const std::size_t rowBytes =
        (static_cast<std::size_t>(layout.width) * channels[layout.colorType] * layout.bitDepth + 7) / 8;
    std::vector<std::uint8_t> rowsCopy = layout.rows;
    // Pads missing rows with zeros so that each row pointer has a full row behind it. It has to
    // come before the pointers are taken, as it may move the buffer.
    rowsCopy.resize(rowBytes * layout.height);
    std::vector<png_bytep> rows(layout.height);
    for (int y = 0; y < layout.height; ++y) rows[y] = rowsCopy.data() + y * rowBytes;
    png_set_write_fn(png, &out, Append, Flush);
    const bool ok = info && Write(png, info, &layout, rows.data());
    png_destroy_write_struct(&png, info ? &info : nullptr);
    // Bytes written before the error may already be in out.
    if (!ok) out.clear();
    return out;
}

std::vector<std::uint8_t> EncodeRgbaPng(int width, int height, const std::vector<std::uint32_t>& argb) {
    PngLayout s;
    s.width = width;
    s.height = height;
    s.colorType = 6;
    // 0x80FF0010 becomes FF 00 10 80, as PNG stores alpha last.
    for (std::uint32_t p : argb) {
        s.rows.push_back(static_cast<std::uint8_t>(p >> 16));
        s.rows.push_back(static_cast<std::uint8_t>(p >> 8));
        s.rows.push_back(static_cast<std::uint8_t>(p));
        s.rows.push_back(static_cast<std::uint8_t>(p >> 24));
    }
    return EncodePng(s);
}
