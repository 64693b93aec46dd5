#pragma once
// A key with its modifiers as a script names it: "Enter", "q", "ctrl+up", "shift+tab",
// "alt+m", "ctrl+shift+f10", "menu". Names and modifiers are matched without regard to
// case; a single character names its own key and is typed with it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct KeyChord {
    unsigned key = 0;        // the virtual key
    char32_t character = 0;  // the character the key types, 0 when none (or Ctrl is held)
    std::vector<unsigned> modifiers; // VK_CONTROL, VK_SHIFT, VK_MENU, in the order named

    // Nullopt for an unknown name or modifier.
    static std::optional<KeyChord> Parse(std::string_view name);
    // Every name Parse knows, for the help text and error messages.
    static std::string NameList();
};
