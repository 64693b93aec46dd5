#pragma once
// The texts a program shows, in the user's language, through gettext.
//
// The language is the one the environment names (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), once
// the program has set its message category from it (setlocale(LC_MESSAGES, "")); before that,
// or for a language without a catalog, every text stays the English one it was written in.
// A domain's catalogs are looked for beside the binary that holds it (<prefix>/share/locale
// seen from its lib or bin folder), then in the installed locale folder, then in the build
// tree, so a program finds them installed and uninstalled alike. Translations come back in
// UTF-8 whatever the character type category says.

#include "platform/base/Export.h"

#include <string>

class PELMORA_API TextDomain {
public:
    // The library's own domain: message box buttons and the other texts the platform makes.
    static constexpr const char* kLibrary = "pelmora-tabctrl";

    // `text` in the library's domain.
    static const char* Library(const char* text);
    // `text` in `domain`, bound on first use with `anchor` (any address inside the binary
    // that ships the domain; null for the library itself). An empty or null text is given back
    // as it is (gettext would give the catalog's header for it).
    static const char* Translate(const char* domain, const char* text, const void* anchor = nullptr);
    // The folder `domain` was bound to (empty when no catalog of it was found anywhere).
    static std::string Folder(const char* domain, const void* anchor = nullptr);
    // True when the language the library's texts are shown in reads right to left: the
    // catalog gettext chose (the first of LANGUAGE's list that has one) says so. English,
    // and every language without a catalog, reads left to right.
    static bool IsRightToLeft();

    // The domain of the program's resources: the texts of the dialog and menu templates it
    // loads from them are shown through it. Without one (the default) they show as written.
    static void SetResourceDomain(const std::string& domain, const void* anchor);
    static std::string Resource(const std::string& text);
};
