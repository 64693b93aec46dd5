/*
 * Turns words for a colour scheme and an accent into an Appearance, and names a scheme in return.
 * FromEnvironment passes two variables to FromOverride, which parses each by itself, so one bad
 * value does not discard the other, and gathers the complaints into one line.
 */
#include "platform/gfx/Appearance.h"

#include "platform/base/QuotedText.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // Changes ASCII letters only, so the result does not depend on the locale.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<ColorScheme> Appearance::ParseScheme(std::string_view word) {
    const std::string w = Lower(word);
    if (w == "light") return ColorScheme::Light;
    if (w == "dark") return ColorScheme::Dark;
    if (w == "high-contrast") return ColorScheme::HighContrast;
    return std::nullopt;
}

std::optional<COLORREF> Appearance::ParseAccent(std::string_view word) {
    // Drops at most one "#", so "##3584E4" is still seven characters long and is refused.
    if (!word.empty() && word.front() == '#') word.remove_prefix(1);
    if (word.size() != 6) return std::nullopt;
    int v[6];
    for (int i = 0; i < 6; ++i)
        if ((v[i] = HexDigit(word[static_cast<std::size_t>(i)])) < 0) return std::nullopt;
    // Each pair of digits makes one channel: "3584E4" gives 3, 5, 8, 4, 14, 4 and so red 53, green
    // 132, blue 228.
    return RGB(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
}

std::optional<Appearance> Appearance::FromOverride(const char* scheme, const char* accent, std::string* complaint) {
    std::optional<Appearance> result;
    std::string said;
    if (scheme != nullptr && *scheme != '\0') {
        if (const std::optional<ColorScheme> s = ParseScheme(scheme)) {
            result = Appearance{*s, std::nullopt};
        } else {
            said = "PELMORA_COLOR_SCHEME " + QuotedText::Of(scheme) + " is not light, dark or high-contrast";
        }
    }
    if (accent != nullptr && *accent != '\0') {
        if (const std::optional<COLORREF> a = ParseAccent(accent)) {
            // An accent given without a usable scheme goes with the default light scheme.
            if (!result) result = Appearance{};
            result->accent = a;
        } else {
            said += (said.empty() ? "" : "; ") + std::string("PELMORA_ACCENT_COLOR ") + QuotedText::Of(accent) +
                    " is not a colour like #3584E4";
        }
    }
    // Written on success too, so a caller's old text is cleared when nothing is wrong.
    if (complaint) *complaint = said.empty() ? said : said + "; it is ignored";
    return result;
}

std::optional<Appearance> Appearance::FromEnvironment() {
    std::string complaint;
    std::optional<Appearance> a =
        FromOverride(std::getenv("PELMORA_COLOR_SCHEME"), std::getenv("PELMORA_ACCENT_COLOR"), &complaint);
    if (!complaint.empty()) std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, complaint.c_str());
    return a;
}

const char* Appearance::SchemeName(ColorScheme scheme) {
    switch (scheme) {
    case ColorScheme::Dark: return "dark";
    case ColorScheme::HighContrast: return "high-contrast";
    case ColorScheme::Light: break;
    }
    return "light";
}
