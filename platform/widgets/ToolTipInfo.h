#pragma once
// The tool record tooltip messages carry.

#include "platform/base/Export.h"
#include "platform/base/Geometry.h"

#include <cstddef>

struct PELMORA_API TOOLINFO {
    UINT cbSize = sizeof(TOOLINFO);
    UINT uFlags = 0;
    HWND hwnd = nullptr;
    UINT_PTR uId = 0;
    RECT rect{};
    HINSTANCE hinst = nullptr;
    LPTSTR lpszText = nullptr;
    LPARAM lParam = 0;

    // Texts read back (TTM_GETTOOLINFO, TTM_GETCURRENTTOOL) fill at most this many
    // characters, the terminator included.
    static constexpr std::size_t kTextBuffer = 80;
};
using LPTOOLINFO = TOOLINFO*;
