#pragma once
// SDL key codes to our virtual-key codes, and the characters a key press
// produces by itself (Enter, Tab, Backspace, Escape), which SDL's text input
// never reports.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class PELMORA_API SdlKeyMap {
public:
    // 0 for keys we have no code for.
    static UINT VirtualKey(std::int32_t sdlKeycode);
    // The control character WM_CHAR carries for this key, 0 when none.
    static UINT ControlChar(std::int32_t sdlKeycode);
    // UTF-8 text to code points; malformed bytes become U+FFFD, never dropped silently.
    static std::vector<char32_t> CodePoints(const std::string& utf8);
};
