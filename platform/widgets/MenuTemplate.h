#pragma once
// A menu template: a tree of popups, commands and separators.
//
// Text form, one directive a line (tokens as TemplateLexer splits them):
//
//     menu                              # first directive, exactly once
//     popup "DUMMY"                     # opens a popup; `end` closes it
//         item 401 "Show more"          # command id (1..65535) and text
//         item 402 "Show less" grayed   # optional flags: grayed, checked
//         separator
//         popup "More"
//             item 410 "Deeper"
//         end
//     end
//
// The top level holds popups (and may hold commands). Popups nest at most
// kMaxDepth deep; every popup must be closed.

#include "platform/base/Export.h"
#include "platform/base/BaseTypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PELMORA_API MenuTemplate {
    enum class Kind { Command, Separator, Popup };
    struct Entry {
        Kind kind = Kind::Command;
        UINT id = 0;
        std::string text;
        bool grayed = false;
        bool checked = false;
        std::vector<Entry> children;  // popups only
    };

    std::vector<Entry> entries;

    static constexpr int kMaxDepth = 16;
    static constexpr std::size_t kMaxEntries = 4096;

    static std::optional<MenuTemplate> Parse(std::string_view text, std::string* error = nullptr);
    // Reads template `id` from the resource store (type "MENU").
    static std::optional<MenuTemplate> Load(HINSTANCE module, int id, std::string* error = nullptr);
};
