#pragma once
// The style names that dialog templates may use in place of numbers: window styles
// (WS_*), extended styles (WS_EX_*), dialog styles (DS_*) and the styles of the
// standard controls (BS_*, SS_*, LVS_*).

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"

#include <optional>
#include <string_view>

class PELMORA_API StyleNames {
public:
    static std::optional<DWORD> Lookup(std::string_view name);
};
