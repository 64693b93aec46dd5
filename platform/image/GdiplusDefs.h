#pragma once
// Plain types of the image library: status codes, pixel formats, rectangles, colours,
// lock descriptors, and the start-up / shut-down pair every image operation needs.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"

#include <cstdint>

// Pixel formats are named outside the namespace too, as callers write them unqualified.
using PixelFormat = int;
constexpr PixelFormat PixelFormatUndefined = 0;
constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;

namespace Gdiplus {

using INT = int;
using UINT32 = std::uint32_t;
using ARGB = std::uint32_t;
using REAL = float;

enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
};

using ::PixelFormat;
using ::PixelFormat24bppRGB;
using ::PixelFormat32bppARGB;
using ::PixelFormat32bppPARGB;
using ::PixelFormat32bppRGB;
using ::PixelFormatUndefined;

enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3, UnitInch = 4 };

enum ImageLockMode : UINT {
    ImageLockModeRead = 0x0001,
    ImageLockModeWrite = 0x0002,
    ImageLockModeUserInputBuf = 0x0004,
};

struct PELMORA_API Rect {
    INT X = 0;
    INT Y = 0;
    INT Width = 0;
    INT Height = 0;
    Rect() = default;
    Rect(INT x, INT y, INT width, INT height) : X(x), Y(y), Width(width), Height(height) {}
};

class PELMORA_API Color {
public:
    Color() = default;
    Color(BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(255, r, g, b)) {}
    Color(BYTE a, BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(a, r, g, b)) {}
    explicit Color(ARGB argb) : m_argb(argb) {}

    BYTE GetA() const { return static_cast<BYTE>(m_argb >> 24); }
    BYTE GetR() const { return static_cast<BYTE>(m_argb >> 16); }
    BYTE GetG() const { return static_cast<BYTE>(m_argb >> 8); }
    BYTE GetB() const { return static_cast<BYTE>(m_argb); }
    ARGB GetValue() const { return m_argb; }
    void SetValue(ARGB argb) { m_argb = argb; }

    static constexpr ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
        return static_cast<ARGB>(a) << 24 | static_cast<ARGB>(r) << 16 |
               static_cast<ARGB>(g) << 8 | b;
    }

private:
    ARGB m_argb = 0xFF000000u;
};

// Describes locked pixels: Scan0 points at the first row, rows are Stride bytes apart.
struct BitmapData {
    UINT Width = 0;
    UINT Height = 0;
    INT Stride = 0;
    Gdiplus::PixelFormat PixelFormat = PixelFormatUndefined;
    void* Scan0 = nullptr;
    UINT_PTR Reserved = 0;
};

struct GdiplusStartupInput {
    UINT32 GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};

struct GdiplusStartupOutput {
    void* NotificationHook = nullptr;
    void* NotificationUnhook = nullptr;
};

// Each successful start-up yields its own non-zero token; the library runs while any
// token is outstanding. Images cannot be created while it is not running.
PELMORA_API Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input,
                      GdiplusStartupOutput* output);
PELMORA_API void GdiplusShutdown(ULONG_PTR token);
PELMORA_API bool IsGdiplusRunning();

// Test hooks: the next operation of the named kind fails with OutOfMemory.
enum class Fault { Decode, Clone, LockBits, Create };
PELMORA_API void InjectFault(Fault fault);
PELMORA_API void ClearFaults();
PELMORA_API bool TakeFault(Fault fault);

}  // namespace Gdiplus
