#pragma once
// A small memory surface for the style tests to paint on and read pixels back from.

#include "platform/gfx/CBitmap.h"
#include "platform/gfx/CDC.h"

namespace styletest {

// A colour no style paints, so untouched pixels stand out.
inline constexpr COLORREF Untouched = RGB(1, 2, 3);

class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height) {
        dc_.CreateCompatibleDC(nullptr);
        bitmap_.CreateCompatibleBitmap(&dc_, width, height);
        previous_ = dc_.SelectObject(&bitmap_);
        dc_.FillSolidRect(0, 0, width, height, Untouched);
        dc_.SetBkMode(TRANSPARENT);
    }
    ~Canvas() { dc_.SelectObject(previous_); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    CDC* dc() { return &dc_; }
    int width() const { return width_; }
    int height() const { return height_; }
    COLORREF At(int x, int y) const { return dc_.GetPixel(x, y); }

    // Number of pixels of `rect` that have `color`.
    int Count(const RECT& rect, COLORREF color) const {
        int n = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                n += At(x, y) == color ? 1 : 0;
        return n;
    }
    bool All(const RECT& rect, COLORREF color) const {
        return Count(rect, color) == (rect.right - rect.left) * (rect.bottom - rect.top);
    }
    bool None(const RECT& rect, COLORREF color) const { return Count(rect, color) == 0; }
    // Whether any pixel of `rect` differs from `color`.
    bool AnyOther(const RECT& rect, COLORREF color) const { return !All(rect, color); }

private:
    int width_;
    int height_;
    CDC dc_;
    CBitmap bitmap_;
    CBitmap* previous_ = nullptr;
};

} // namespace styletest
