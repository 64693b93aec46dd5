/*
 * Starts GDI+ on construction; destruction clears injected faults before shutting down, so neither
 * outlives the test.
 */
#pragma once
// Keeps the image library running for one test.

#include "platform/image/GdiplusDefs.h"

class ScopedGdiplus {
public:
    ScopedGdiplus() {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
    }
    ~ScopedGdiplus() {
        Gdiplus::ClearFaults();
        Gdiplus::GdiplusShutdown(m_token);
    }
    // A copy would shut the same token down twice.
    ScopedGdiplus(const ScopedGdiplus&) = delete;
    ScopedGdiplus& operator=(const ScopedGdiplus&) = delete;

private:
    ULONG_PTR m_token = 0;
};
