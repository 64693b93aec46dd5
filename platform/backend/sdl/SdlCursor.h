#pragma once
// Owner of one SDL_Cursor: a system shape or a colour cursor made from our own
// straight-alpha ARGB pixels with a hot spot.

#include "platform/base/Export.h"
#include "platform/base/Geometry.h"

#include <cstdint>
#include <memory>

struct SDL_Cursor;

class PELMORA_API SdlCursor {
public:
    SdlCursor() = default;
    // `sdlSystemCursor` is one of SDL's SDL_SystemCursor values.
    static SdlCursor System(int sdlSystemCursor);
    // Empty when the image is unusable (no pixels, empty, hot spot outside it).
    static SdlCursor FromArgb(int width, int height, POINT hotSpot, const std::uint32_t* argb);

    SDL_Cursor* get() const { return cursor_.get(); }
    explicit operator bool() const { return cursor_ != nullptr; }

private:
    struct Free {
        void operator()(SDL_Cursor* c) const;
    };
    std::unique_ptr<SDL_Cursor, Free> cursor_;
};
