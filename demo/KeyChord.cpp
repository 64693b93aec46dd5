/*
 * Translates a script's key name into a virtual key, the modifiers held with it and the character
 * it types. Parse strips modifiers from the front one at a time, then looks the rest up among the
 * named keys, and last tries it as a single character. NameList is built from the same key table,
 * so a key added there is both parsed and listed.
 */
#include "demo/KeyChord.h"

#include "platform/core/Messages.h"

#include <algorithm>
#include <cctype>

namespace {

struct NamedKey {
    const char* name;
    unsigned vk;
};
constexpr NamedKey kKeys[] = {
    {"Enter", VK_RETURN}, {"Escape", VK_ESCAPE}, {"Tab", VK_TAB},        {"Space", VK_SPACE},
    {"Backspace", VK_BACK}, {"Up", VK_UP},       {"Down", VK_DOWN},      {"Left", VK_LEFT},
    {"Right", VK_RIGHT},  {"Home", VK_HOME},     {"End", VK_END},        {"PageUp", VK_PRIOR},
    {"PageDown", VK_NEXT}, {"Insert", VK_INSERT}, {"Delete", VK_DELETE}, {"Menu", VK_APPS},
    {"F1", VK_F1},        {"F2", VK_F2},         {"F3", VK_F3},          {"F4", VK_F4},
    {"F5", VK_F5},        {"F6", VK_F6},         {"F7", VK_F7},          {"F8", VK_F8},
    {"F9", VK_F9},        {"F10", VK_F10},       {"F11", VK_F11},        {"F12", VK_F12},
};
constexpr NamedKey kModifiers[] = {{"ctrl", VK_CONTROL}, {"shift", VK_SHIFT}, {"alt", VK_MENU}};

// The size test comes first because std::equal takes b to be as long as a. tolower needs unsigned
// char values, as a negative char would be undefined.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::optional<KeyChord> KeyChord::Parse(std::string_view name) {
    KeyChord chord;
    // Modifiers end at a "+"; a "+" at the start or after another is the key itself.
    for (auto plus = name.find('+'); plus != std::string_view::npos && plus > 0; plus = name.find('+')) {
        // "ctrl++" loses "ctrl+" and leaves "+", whose plus at position 0 ends the loop. "ctrl+"
        // leaves an empty name, which is rejected further down.
        const auto m = std::find_if(std::begin(kModifiers), std::end(kModifiers),
                                    [&](const NamedKey& k) { return SameName(k.name, name.substr(0, plus)); });
        if (m == std::end(kModifiers)) return std::nullopt;
        // A repeated modifier is kept once, so "ctrl+ctrl+a" holds Ctrl a single time.
        if (std::find(chord.modifiers.begin(), chord.modifiers.end(), m->vk) == chord.modifiers.end())
            chord.modifiers.push_back(m->vk);
        name.remove_prefix(plus + 1);
    }
    const auto k = std::find_if(std::begin(kKeys), std::end(kKeys),
                                [&](const NamedKey& n) { return SameName(n.name, name); });
    if (k != std::end(kKeys)) {
        // Named keys leave character at 0, including Enter and Space.
        chord.key = k->vk;
        return chord;
    }
    // Accepts printable ASCII without the space, which has to be written as "Space".
    if (name.size() != 1 || static_cast<unsigned char>(name[0]) < 0x21 || static_cast<unsigned char>(name[0]) > 0x7E)
        return std::nullopt;
    const char c = name[0];
    const bool lower = c >= 'a' && c <= 'z';
    // The virtual keys of letters are their capitals, so "q" and "Q" give the same key.
    chord.key = lower ? static_cast<unsigned>(c - 'a' + 'A') : static_cast<unsigned>(c);
    auto held = [&](unsigned vk) {
        return std::find(chord.modifiers.begin(), chord.modifiers.end(), vk) != chord.modifiers.end();
    };
    // "alt+m" types 'm', "shift+m" types 'M', and "ctrl+m" types nothing.
    if (!held(VK_CONTROL))
        chord.character = static_cast<char32_t>(lower && held(VK_SHIFT) ? c - 'a' + 'A' : c);
    return chord;
}

std::string KeyChord::NameList() {
    std::string out;
    for (const NamedKey& k : kKeys) out += std::string(out.empty() ? "" : " ") + k.name;
    out += ", or one character; each after any of ctrl+ shift+ alt+";
    return out;
}
