// Draws the demo's image strips and splitter cursor into PNG files.
//
//   make-artwork OUTPUT_DIR
//
// writes strip-large.png (168 x 24, RGBA), strip-large-disabled.png (168 x 24, palette),
// strip-small.png (112 x 16, RGBA), strip-small-disabled.png (112 x 16, palette) and
// splitter-cursor.png (32 x 32, two colours on transparent), and the four strips again at twice
// the pixels for desktops at scale 2 (strip-large@2x.png 336 x 48 and so on) with
// splitter-cursor@2x.png (64 x 64), and at three times for desktops at scale 3
// (strip-large@3x.png 504 x 72 and so on).
//
// Every picture is drawn for its own size on the pixel grid (no scaling), with one palette
// and light coming from the top left, so the icons stay crisp at 1:1.

#include <cairo.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

struct Rgb {
    double r, g, b;
};
constexpr Rgb hex(unsigned v) {
    return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

// The shared palette: a dark outline per hue, a body colour and a lighter top-left highlight.
const Rgb kPaper = hex(0xFBFAF6);
const Rgb kPaperShade = hex(0xE4E1D8);
const Rgb kInk = hex(0x4A5463);
const Rgb kRed = hex(0xD8483B);
const Rgb kRedDark = hex(0x9E2C22);
const Rgb kBlue = hex(0x3D7BD0);
const Rgb kBlueDark = hex(0x26528F);
const Rgb kBlueLight = hex(0xD6E5F7);
const Rgb kGreen = hex(0x2F9D49);
const Rgb kBrown = hex(0xB7834F);
const Rgb kBrownDark = hex(0x7D5530);
const Rgb kSteel = hex(0x9AA3AE);
const Rgb kYellow = hex(0xF6D750);
const Rgb kYellowDark = hex(0xB79318);
const Rgb kYellowFold = hex(0xE2BB2C);
const Rgb kFolder = hex(0xF1BC4D);
const Rgb kFolderBack = hex(0xD99A30);
const Rgb kFolderDark = hex(0x9C6818);

void set(cairo_t* cr, Rgb c, double a = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// Fills the pixel box [x, x + w) x [y, y + h).
void box(cairo_t* cr, int x, int y, int w, int h, Rgb c) {
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    set(cr, c);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A one-pixel frame just inside the box [x, x + w) x [y, y + h).
void frame(cairo_t* cr, int x, int y, int w, int h, Rgb c) {
    box(cr, x, y, w, 1, c);
    box(cr, x, y + h - 1, w, 1, c);
    box(cr, x, y, 1, h, c);
    box(cr, x + w - 1, y, 1, h, c);
}

// A filled box with an outline and a one-pixel highlight on its top and left inner edges.
void panel(cairo_t* cr, int x, int y, int w, int h, Rgb body, Rgb outline, Rgb light) {
    box(cr, x, y, w, h, body);
    box(cr, x + 1, y + 1, w - 2, 1, light);
    box(cr, x + 1, y + 1, 1, h - 2, light);
    frame(cr, x, y, w, h, outline);
}

Rgb lighter(Rgb c, double t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t}; }

void envelope(cairo_t* cr, int s) {
    const bool big = s == 24;
    const int x = big ? 2 : 1, y = big ? 5 : 3, w = big ? 20 : 14, h = big ? 14 : 10;
    panel(cr, x, y, w, h, kPaper, kInk, kPaper);
    box(cr, x + 1, y + h - 2, w - 2, 1, kPaperShade);
    // The flap: two lines from the top corners meeting in the middle.
    cairo_save(cr);
    set(cr, kInk);
    cairo_set_line_width(cr, 1.0);
    const double mid = x + w / 2.0;
    const double tip = y + (big ? 8.5 : 5.5);
    cairo_move_to(cr, x + 1, y + 1.5);
    cairo_line_to(cr, mid, tip);
    cairo_line_to(cr, x + w - 1, y + 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
    // A red stamp in the top right corner.
    if (big)
        box(cr, x + w - 6, y + 2, 3, 3, kRed);
}

void calendar(cairo_t* cr, int s) {
    const bool big = s == 24;
    const int x = big ? 3 : 2, y = big ? 3 : 2, w = big ? 18 : 12, h = big ? 18 : 13;
    panel(cr, x, y, w, h, kPaper, kInk, kPaper);
    const int band = big ? 5 : 4;
    box(cr, x + 1, y + 1, w - 2, band - 1, kRed);
    box(cr, x + 1, y + 1, w - 2, 1, lighter(kRed, 0.35));
    box(cr, x + 1, y + band, w - 2, 1, kRedDark);
    // Rings above the band.
    const int ring = big ? 5 : 3;
    box(cr, x + ring, y - 1, 2, 3, kInk);
    box(cr, x + w - ring - 2, y - 1, 2, 3, kInk);
    // Day grid.
    const int cols = big ? 4 : 3, rows = big ? 3 : 2;
    const int cell = big ? 4 : 3;
    const int gx = x + 2, gy = y + band + 2;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            box(cr, gx + c * cell, gy + r * cell, big ? 2 : 2, big ? 2 : 2,
                (r == rows - 1 && c == 1) ? kRed : kSteel);
}

void contactCard(cairo_t* cr, int s) {
    const bool big = s == 24;
    const int x = big ? 2 : 1, y = big ? 5 : 3, w = big ? 20 : 14, h = big ? 14 : 10;
    panel(cr, x, y, w, h, kBlueLight, kBlueDark, lighter(kBlueLight, 0.6));
    // Portrait: a head and shoulders on the left.
    cairo_save(cr);
    set(cr, kBlue);
    const double hx = x + (big ? 6.5 : 4.5), hy = y + (big ? 5.5 : 3.5);
    cairo_arc(cr, hx, hy, big ? 2.5 : 1.5, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
    if (big)
        box(cr, x + 3, y + 9, 7, 3, kBlue);
    else
        box(cr, x + 2, y + 6, 5, 2, kBlue);
    // Text lines on the right.
    const int tx = x + (big ? 12 : 8), tw = big ? 6 : 4;
    box(cr, tx, y + (big ? 4 : 3), tw, 1, kBlueDark);
    box(cr, tx, y + (big ? 7 : 5), tw - 1, 1, kSteel);
    if (big)
        box(cr, tx, y + 10, tw - 2, 1, kSteel);
}

void clipboard(cairo_t* cr, int s) {
    const bool big = s == 24;
    const int x = big ? 4 : 2, y = big ? 3 : 2, w = big ? 16 : 12, h = big ? 19 : 13;
    panel(cr, x, y, w, h, kBrown, kBrownDark, lighter(kBrown, 0.3));
    box(cr, x + 2, y + (big ? 3 : 2), w - 4, h - (big ? 5 : 4), kPaper);
    // The clip.
    const int cw = big ? 8 : 6;
    box(cr, x + (w - cw) / 2, y - 1, cw, big ? 4 : 3, kSteel);
    frame(cr, x + (w - cw) / 2, y - 1, cw, big ? 4 : 3, kInk);
    // The tick.
    cairo_save(cr);
    set(cr, kGreen);
    cairo_set_line_width(cr, big ? 2.0 : 1.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    if (big) {
        cairo_move_to(cr, x + 4.5, y + 11.5);
        cairo_line_to(cr, x + 7.0, y + 14.0);
        cairo_line_to(cr, x + 11.5, y + 8.5);
    } else {
        cairo_move_to(cr, x + 3.5, y + 7.5);
        cairo_line_to(cr, x + 5.0, y + 9.0);
        cairo_line_to(cr, x + 8.5, y + 5.0);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void stickyNote(cairo_t* cr, int s) {
    const bool big = s == 24;
    const int x = big ? 3 : 2, y = big ? 3 : 2, w = big ? 18 : 12, h = big ? 18 : 12;
    const int fold = big ? 6 : 4;
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // Body with the bottom-right corner cut off.
    set(cr, kYellow);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + w, y);
    cairo_line_to(cr, x + w, y + h - fold);
    cairo_line_to(cr, x + w - fold, y + h);
    cairo_line_to(cr, x, y + h);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The folded corner.
    set(cr, kYellowFold);
    cairo_move_to(cr, x + w - fold, y + h - fold);
    cairo_line_to(cr, x + w, y + h - fold);
    cairo_line_to(cr, x + w - fold, y + h);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Outline.
    set(cr, kYellowDark);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, x + 0.5, y + 0.5);
    cairo_line_to(cr, x + w - 0.5, y + 0.5);
    cairo_line_to(cr, x + w - 0.5, y + h - fold + 0.5);
    cairo_line_to(cr, x + w - fold + 0.5, y + h - 0.5);
    cairo_line_to(cr, x + 0.5, y + h - 0.5);
    cairo_close_path(cr);
    cairo_stroke(cr);
    cairo_restore(cr);
    box(cr, x + 1, y + 1, w - 2, 1, lighter(kYellow, 0.5));
    // Written lines.
    const int lines = big ? 3 : 2;
    for (int i = 0; i < lines; ++i)
        box(cr, x + 3, y + (big ? 5 : 4) + i * (big ? 3 : 3), w - (big ? 8 : 6) - (i == lines - 1 ? 3 : 0), 1,
            kYellowDark);
}

void folder(cairo_t* cr, int s) {
    const bool big = s == 24;
    const int x = big ? 2 : 1, y = big ? 5 : 3, w = big ? 20 : 14, h = big ? 15 : 11;
    // Tab and back.
    const int tab = big ? 8 : 6;
    panel(cr, x, y, tab, 3, kFolderBack, kFolderDark, kFolderBack);
    panel(cr, x, y + 2, w, h - 2, kFolderBack, kFolderDark, kFolderBack);
    // Front flap, a little lower, lit from the top.
    panel(cr, x, y + (big ? 5 : 4), w, h - (big ? 5 : 4), kFolder, kFolderDark, lighter(kFolder, 0.45));
}

void shortcut(cairo_t* cr, int s) {
    const bool big = s == 24;
    const int x = big ? 3 : 2, y = big ? 3 : 2, w = big ? 18 : 12, h = big ? 18 : 12;
    panel(cr, x, y, w, h, kPaper, kInk, kPaper);
    // A bent arrow: up from the bottom left, then right, with its head pointing right.
    cairo_save(cr);
    set(cr, kBlue);
    cairo_set_line_width(cr, big ? 3.0 : 2.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const double sx = x + (big ? 5.5 : 4.0), sy = y + h - (big ? 3.0 : 2.0);
    const double cy = y + (big ? 8.5 : 6.0), ex = x + w - (big ? 7.0 : 5.0);
    cairo_move_to(cr, sx, sy);
    cairo_line_to(cr, sx, cy);
    cairo_line_to(cr, ex, cy);
    cairo_stroke(cr);
    const double head = big ? 4.0 : 3.0;
    cairo_move_to(cr, ex - 0.5, cy - head);
    cairo_line_to(cr, ex + head, cy);
    cairo_line_to(cr, ex - 0.5, cy + head);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    (void)kBlueDark;
}

using Painter = void (*)(cairo_t*, int);
const Painter kPictures[] = {envelope, calendar, contactCard, clipboard, stickyNote, folder, shortcut};
constexpr int kPictureCount = 7;

// `scale` 2 or 3 draws the same shapes at that many times the pixels: the pixel boxes become
// 2 x 2 (3 x 3) blocks and the lines, curves and diagonals are drawn smooth at the finer grid.
Surface drawStrip(int size, int scale = 1) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size * kPictureCount * scale, size * scale));
    Context cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), scale, scale);
    for (int i = 0; i < kPictureCount; ++i) {
        cairo_save(cr.get());
        cairo_rectangle(cr.get(), i * size, 0, size, size);
        cairo_clip(cr.get());
        cairo_translate(cr.get(), i * size, 0);
        kPictures[i](cr.get(), size);
        cairo_restore(cr.get());
    }
    cairo_surface_flush(surface.get());
    return surface;
}

// Straight (not premultiplied) RGBA of one pixel of an ARGB32 cairo surface.
struct Rgba {
    unsigned char r, g, b, a;
};
Rgba pixelAt(cairo_surface_t* s, int x, int y) {
    const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    std::uint32_t v;
    std::memcpy(&v, row + 4 * x, 4);
    Rgba p{};
    p.a = static_cast<unsigned char>(v >> 24);
    if (p.a) {
        p.r = static_cast<unsigned char>(((v >> 16) & 0xFF) * 255 / p.a);
        p.g = static_cast<unsigned char>(((v >> 8) & 0xFF) * 255 / p.a);
        p.b = static_cast<unsigned char>((v & 0xFF) * 255 / p.a);
    }
    return p;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Writes rows with libpng; colour type PNG_COLOR_TYPE_RGBA or PNG_COLOR_TYPE_PALETTE.
bool writePng(const std::string& path, int w, int h, int colorType, const std::vector<unsigned char>& rows,
              const std::vector<png_color>& palette = {}, const std::vector<png_byte>& alphas = {}) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    const int bytesPerPixel = colorType == PNG_COLOR_TYPE_RGBA ? 4 : 1;
    std::vector<png_bytep> pointers(h);
    for (int y = 0; y < h; ++y)
        pointers[y] = const_cast<png_bytep>(rows.data() + y * w * bytesPerPixel);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, w, h, 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    }
    png_write_info(png, info);
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool writeRgba(const std::string& path, cairo_surface_t* s) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    std::vector<unsigned char> rows;
    rows.reserve(w * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba p = pixelAt(s, x, y);
            rows.insert(rows.end(), {p.r, p.g, p.b, p.a});
        }
    return writePng(path, w, h, PNG_COLOR_TYPE_RGBA, rows);
}

// The disabled look: grey by luminance, washed out towards white, alpha halved in steps,
// quantised into an 8-bit palette with transparency.
bool writeDisabled(const std::string& path, cairo_surface_t* s) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    std::map<std::pair<int, int>, int> index; // (grey, alpha) -> palette entry
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    std::vector<unsigned char> rows(w * h);
    auto entry = [&](int grey, int alpha) {
        if (alpha == 0)
            grey = 0;
        auto [it, fresh] = index.try_emplace({grey, alpha}, static_cast<int>(palette.size()));
        if (fresh) {
            palette.push_back(png_color{static_cast<png_byte>(grey), static_cast<png_byte>(grey),
                                        static_cast<png_byte>(grey)});
            alphas.push_back(static_cast<png_byte>(alpha));
        }
        return it->second;
    };
    entry(0, 0); // index 0 is fully transparent
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba p = pixelAt(s, x, y);
            const double lum = 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
            int grey = static_cast<int>(std::lround(128 + lum * 0.45));
            grey = grey / 8 * 8; // 16 grey levels keep the palette far below 256 entries
            int alpha = p.a / 32 * 32 + (p.a >= 224 ? 31 : 0);
            rows[y * w + x] = static_cast<unsigned char>(entry(grey, alpha));
        }
    if (palette.size() > 256)
        return false;
    return writePng(path, w, h, PNG_COLOR_TYPE_PALETTE, rows, palette, alphas);
}

// 32 x 32, hot spot (15, 15): two bars across the middle, an arrow up above and one down below,
// black with a white outline. `scale` 2 gives 64 x 64 (hot spot (30, 30)): the same black shape
// with an outline as wide as one pixel at 1x, rounded at the corners.
Surface drawCursor(int scale = 1) {
    const int side = 32 * scale;
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side));
    std::vector<std::string> shape = {
        "...............#................",
        "..............###...............",
        ".............#####..............",
        "............#######.............",
        "...............#................",
        "...............#................",
        "...............#................",
        "...............#................",
        "...............#................",
        "...............#................",
        "................................",
        "......###################.......",
        "......###################.......",
        "................................",
        "......###################.......",
        "......###################.......",
        "................................",
        "...............#................",
        "...............#................",
        "...............#................",
        "...............#................",
        "...............#................",
        "...............#................",
        "............#######.............",
        ".............#####..............",
        "..............###...............",
        "...............#................",
    };
    // Centre the 27-row picture on the hot spot row 15 (bars at rows 11-15 in the picture → shift 2).
    const int shift = 2;
    auto black = [&](int x, int y) {
        const int py = y - shift;
        return py >= 0 && py < static_cast<int>(shape.size()) && x >= 0 && x < 32 && shape[py][x] == '#';
    };
    auto blackAt = [&](int x, int y) { return x >= 0 && y >= 0 && black(x / scale, y / scale); };
    // At 1x the outline is the 3 x 3 square around each black pixel; at 2x a disc of the same
    // width without its far corners.
    const int reach = scale;
    auto outlined = [&](int dx, int dy) { return scale == 1 || dx * dx + dy * dy <= reach * reach + 1; };
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            std::uint32_t v = 0;
            if (blackAt(x, y)) {
                v = 0xFF000000u;
            } else {
                for (int dy = -reach; dy <= reach && !v; ++dy)
                    for (int dx = -reach; dx <= reach && !v; ++dx)
                        if (outlined(dx, dy) && blackAt(x + dx, y + dy))
                            v = 0xFFFFFFFFu;
            }
            std::memcpy(data + y * stride + 4 * x, &v, 4);
        }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const Surface large = drawStrip(24);
    const Surface small = drawStrip(16);
    const Surface large2x = drawStrip(24, 2);
    const Surface small2x = drawStrip(16, 2);
    const Surface large3x = drawStrip(24, 3);
    const Surface small3x = drawStrip(16, 3);
    const Surface cursor = drawCursor();
    const Surface cursor2x = drawCursor(2);
    const bool ok = writeRgba(dir + "/strip-large.png", large.get()) &&
                    writeDisabled(dir + "/strip-large-disabled.png", large.get()) &&
                    writeRgba(dir + "/strip-small.png", small.get()) &&
                    writeDisabled(dir + "/strip-small-disabled.png", small.get()) &&
                    writeRgba(dir + "/splitter-cursor.png", cursor.get()) &&
                    writeRgba(dir + "/strip-large@2x.png", large2x.get()) &&
                    writeDisabled(dir + "/strip-large-disabled@2x.png", large2x.get()) &&
                    writeRgba(dir + "/strip-small@2x.png", small2x.get()) &&
                    writeDisabled(dir + "/strip-small-disabled@2x.png", small2x.get()) &&
                    writeRgba(dir + "/splitter-cursor@2x.png", cursor2x.get()) &&
                    writeRgba(dir + "/strip-large@3x.png", large3x.get()) &&
                    writeDisabled(dir + "/strip-large-disabled@3x.png", large3x.get()) &&
                    writeRgba(dir + "/strip-small@3x.png", small3x.get()) &&
                    writeDisabled(dir + "/strip-small-disabled@3x.png", small3x.get());
    if (!ok) {
        std::fprintf(stderr, "make-artwork: could not write the images into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
