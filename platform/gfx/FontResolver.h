#pragma once
// Maps a requested face name to a family that is really installed, through
// fontconfig. The faces older desktop programs ask for by default ("Tahoma",
// "MS Shell Dlg", ...) resolve to the desktop's sans-serif face.

#include "platform/base/Export.h"
#include <string>
#include <string_view>

namespace gfx {

class PELMORA_API FontResolver {
public:
    // The installed family fontconfig picks for `face` (never empty while any font exists).
    static std::string ResolveFamily(std::string_view face);
    // Installs the program's font configuration as fontconfig's current one; called
    // before anything asks fontconfig (or Pango) for a font.
    static void EnsureConfig();
    // The family used for the default UI font.
    static std::string DefaultUiFamily();
};

}  // namespace gfx
