#include "platform/image/PngDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>

// libpng reports errors by longjmp. The functions that call setjmp below hold only
// plain data, so jumping out of libpng never skips a destructor; everything with one
// lives in DecodePng, outside the jump frames.

namespace {

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t n) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    // pos never exceeds size, so the subtraction cannot wrap, whereas pos + n might. With size 100
    // and pos 96, a request for 8 bytes exceeds the 4 left and png_error jumps away before the
    // copy.
    if (n > r->size - r->pos) png_error(png, "truncated");
    std::memcpy(out, r->data + r->pos, n);
    r->pos += n;
}

// libpng's memory: any block above the budget is refused (libpng then fails cleanly), and
// the largest request is kept for the caller.
struct Memory {
    std::size_t budget;
    std::size_t largest;
};

png_voidp Allocate(png_structp png, png_alloc_size_t size) {
    auto* m = static_cast<Memory*>(png_get_mem_ptr(png));
    if (m) {
        if (size > m->largest) m->largest = size;
        if (size > m->budget) return nullptr;
    }
    return std::malloc(size);
}

void Free(png_structp, png_voidp block) { std::free(block); }

std::uint32_t Be32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Every chunk header up to IEND, from the bytes alone: false when one claims a length
// beyond PNG's 2^31 - 1 or beyond the bytes that follow it, before libpng sees that claim.
bool ChunkLengthsFit(std::span<const std::uint8_t> bytes) {
    std::size_t pos = 8;
    while (bytes.size() - pos >= 8) {
        const std::uint64_t length = Be32(bytes.data() + pos);
        if (length > 0x7FFFFFFFu || length + 12 > bytes.size() - pos) return false;
        if (std::memcmp(bytes.data() + pos + 4, "IEND", 4) == 0) return true;
        pos += static_cast<std::size_t>(length) + 12;
    }
    return true;
}

// The chunks that change nothing in the decoded pixels here: skipped without reading them
// into memory. (tRNS is used; PLTE and IDAT are critical.)
constexpr png_byte kUnusedChunks[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0sPLT\0sRGB\0"
                                     "sTER\0tEXt\0tIME\0zTXt\0";

// libpng requires its error handler not to return; the jump lands in whichever setjmp ran last.
void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

struct Header {
    png_uint_32 width;
    png_uint_32 height;
};

// Reads up to the image data and sets up the transformations to 8-bit RGBA.
bool ReadHeader(png_structp png, png_infop info, Header* h) {
    // An error in the calls below comes back here with a non-zero value. ReadRows sets its own
    // jump point because this one dies when the function returns.
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    const int colour = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_scale_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Adds an opaque fourth byte only where there is no alpha channel; alpha from the file or from
    // tRNS is kept.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    h->width = png_get_image_width(png, info);
    h->height = png_get_image_height(png, info);
    // DecodePng spaces its rows width * 4 bytes apart, so any other row size would write outside
    // them.
    return png_get_rowbytes(png, info) == static_cast<png_size_t>(h->width) * 4;
}

bool ReadRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    return true;
}

class PngReadHandle {
public:
    explicit PngReadHandle(Memory* memory) {
        m_png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning, memory, Allocate, Free);
        if (m_png) m_info = png_create_info_struct(m_png);
    }
    ~PngReadHandle() {
        if (m_png) png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr);
    }
    PngReadHandle(const PngReadHandle&) = delete;
    PngReadHandle& operator=(const PngReadHandle&) = delete;
    bool ok() const { return m_png && m_info; }
    png_structp png() const { return m_png; }
    png_infop info() const { return m_info; }

private:
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

PngStatus Decode(PngReadHandle& handle, std::span<const std::uint8_t> bytes, PngImage& out, const PngLimits& limits);

}  // namespace

PngStatus DecodePng(std::span<const std::uint8_t> bytes, PngImage& out, const PngLimits& limits,
                    PngDecodeStats* stats) {
    out = PngImage{};
    if (stats) *stats = PngDecodeStats{};
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return PngStatus::NotPng;

    // A row of the widest image in 16-bit RGBA, twice over (libpng keeps the previous row),
    // and zlib's state come on top of the chunk limit.
    Memory memory{limits.maxChunkBytes + 16 * static_cast<std::size_t>(limits.maxWidth) + 65536, 0};
    const PngStatus status = [&] {
        PngReadHandle handle(&memory);
        if (!handle.ok()) return PngStatus::OutOfMemory;
        return Decode(handle, bytes, out, limits);
    }();
    if (stats) stats->largestLibraryBlock = memory.largest;
    return status;
}

namespace {

PngStatus Decode(PngReadHandle& handle, std::span<const std::uint8_t> bytes, PngImage& out, const PngLimits& limits) {
    png_structp png = handle.png();
    Reader reader{bytes.data(), bytes.size(), 0};
    png_set_read_fn(png, &reader, ReadBytes);
    png_set_user_limits(png, limits.maxWidth, limits.maxHeight);
    png_set_chunk_malloc_max(png, limits.maxChunkBytes);
    png_set_chunk_cache_max(png, 1000);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kUnusedChunks,
                                static_cast<int>(sizeof kUnusedChunks / 5));

    // Refuse oversized images from the header alone, before libpng allocates anything
    // for them; libpng's own user limits back this up.
    if (bytes.size() >= 24 && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0) {
        auto be32 = [&](std::size_t at) {
            return static_cast<std::uint64_t>(bytes[at]) << 24 | bytes[at + 1] << 16 |
                   bytes[at + 2] << 8 | bytes[at + 3];
        };
        const std::uint64_t w = be32(16), ht = be32(20);
        if (w > limits.maxWidth || ht > limits.maxHeight || w * ht > limits.maxPixels)
            return PngStatus::TooLarge;
    }
    if (!ChunkLengthsFit(bytes)) return PngStatus::Corrupt;

    Header h{};
    if (!ReadHeader(png, handle.info(), &h) || h.width == 0 || h.height == 0)
        return PngStatus::Corrupt;
    if (h.width > limits.maxWidth || h.height > limits.maxHeight ||
        static_cast<std::uint64_t>(h.width) * h.height > limits.maxPixels)
        return PngStatus::TooLarge;

    const std::size_t count = static_cast<std::size_t>(h.width) * h.height;
    PngImage img;
    std::vector<png_bytep> rows;
    try {
        img.argb.resize(count);
        rows.resize(h.height);
    } catch (const std::bad_alloc&) {
        return PngStatus::OutOfMemory;
    }
    // libpng writes R, G, B, A bytes into the pixel buffer; each pixel is then packed
    // in place into a 0xAARRGGBB word.
    auto* bytesOut = reinterpret_cast<std::uint8_t*>(img.argb.data());
    for (png_uint_32 y = 0; y < h.height; ++y)
        rows[y] = bytesOut + static_cast<std::size_t>(y) * h.width * 4;
    if (!ReadRows(png, rows.data())) return PngStatus::Corrupt;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t p[4];
        std::memcpy(p, bytesOut + i * 4, 4);
        img.argb[i] = static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
                      static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    }
    img.width = static_cast<int>(h.width);
    img.height = static_cast<int>(h.height);
    out = std::move(img);
    return PngStatus::Ok;
}

}  // namespace
