#pragma once
// Ownership of SDL's video subsystem: opened once per backend, closed when the
// backend goes away, so a failed start leaves nothing initialised behind.

#include "platform/base/Export.h"
#include <memory>
#include <string>

class PELMORA_API SdlVideo {
public:
    // Null when there is no display to talk to; `error` then says why.
    static std::unique_ptr<SdlVideo> Open(std::string* error = nullptr);

    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    // True when DISPLAY or WAYLAND_DISPLAY names a display server at all.
    static bool DisplayNamed();

    // Only Open makes one; the tag keeps the constructor out of reach elsewhere.
    struct OpenTag {
        explicit OpenTag() = default;
    };
    explicit SdlVideo(OpenTag) {}
};
