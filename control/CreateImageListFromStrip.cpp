// Turns an alpha image strip into what a list control can draw: 24-bit images with a
// one-bit mask. Transparency is carried only by the mask colour, white.

#include "control/PelmoraTabCtrl.h"

#include "platform/gfx/CBitmap.h"
#include "platform/gfx/CImageList.h"
#include "platform/image/Gdiplus.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr std::uint32_t MaskPixel = 0x00FFFFFF; // white, alpha 0
constexpr COLORREF MaskColour = RGB(255, 255, 255);
constexpr COLORREF NoBackground = static_cast<COLORREF>(-1);

std::uint32_t Blend(std::uint32_t channel, std::uint32_t back, std::uint32_t a) {
    return (channel * a + back * (255 - a)) / 255;
}

// One ARGB pixel as the list will hold it.
std::uint32_t ConvertPixel(std::uint32_t argb, COLORREF background) {
    const std::uint32_t a = argb >> 24;
    if (a == 0) return MaskPixel;
    if (a == 255 || background == NoBackground) return argb;
    const std::uint32_t r = Blend((argb >> 16) & 0xFF, GetRValue(background), a);
    const std::uint32_t g = Blend((argb >> 8) & 0xFF, GetGValue(background), a);
    const std::uint32_t b = Blend(argb & 0xFF, GetBValue(background), a);
    return (r << 16) | (g << 8) | b;
}

// Converts the locked pixels in place and adds them to the list in one go.
bool AddConverted(Gdiplus::BitmapData& data, int width, int height, COLORREF background, CImageList& list) {
    CBitmap device;
    if (!device.CreateBitmap(width, height, 1, 32, nullptr)) return false;
    std::vector<std::uint32_t> pixels;
    try {
        pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    } catch (const std::bad_alloc&) {
        return false;
    }
    auto* base = static_cast<std::uint8_t*>(data.Scan0);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * data.Stride);
        for (int x = 0; x < width; ++x) {
            row[x] = ConvertPixel(row[x], background);
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = row[x];
        }
    }
    device.SetBitmapBits(static_cast<DWORD>(pixels.size() * 4), pixels.data());
    return list.Add(&device, MaskColour) != -1;
}

} // namespace

bool PelmoraTabCtrl::CreateImageListFromStrip(Gdiplus::Bitmap* strip, int imageWidth, COLORREF background,
                                              CImageList* imageList) {
    if (!strip || !imageList || imageWidth <= 0) return false;
    const int height = static_cast<int>(strip->GetHeight());
    const int width = static_cast<int>(strip->GetWidth());

    if (!imageList->Create(imageWidth, height, ILC_COLOR24 | ILC_MASK, 1, 0)) return false;

    bool converted = false;
    // All work happens on a copy: the strip is still drawn by the styles.
    std::unique_ptr<Gdiplus::Bitmap> copy(
        strip->Clone(Gdiplus::Rect(0, 0, width, height), PixelFormat32bppARGB));
    if (copy && copy->GetLastStatus() == Gdiplus::Ok) {
        Gdiplus::Rect all(0, 0, width, height);
        Gdiplus::BitmapData data{};
        if (copy->LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite,
                           PixelFormat32bppARGB, &data) == Gdiplus::Ok) {
            converted = AddConverted(data, width, height, background, *imageList);
            copy->UnlockBits(&data);
        }
    }
    copy.reset();

    if (!converted) imageList->DeleteImageList();
    return converted;
}
