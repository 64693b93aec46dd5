#include "platform/gfx/FontResolver.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <memory>

namespace gfx {

namespace {

struct FcPatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, FcPatternFree>;

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Face names that stand for "the system's UI face" rather than a particular design.
bool IsUiAlias(const std::string& lower) {
    static constexpr std::array<std::string_view, 8> kAliases = {
        "", "tahoma", "ms shell dlg", "ms shell dlg 2", "ms sans serif", "segoe ui", "system",
        "microsoft sans serif"};
    return std::find(kAliases.begin(), kAliases.end(), lower) != kAliases.end();
}

std::string Match(const std::string& family) {
    FontResolver::EnsureConfig();
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) return {};
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match) return {};
    FcChar8* name = nullptr;
    if (FcPatternGetString(match.get(), FC_FAMILY, 0, &name) != FcResultMatch || !name) return {};
    return reinterpret_cast<const char*>(name);
}

// The font configuration of this program: the installed fonts, the metric-compatible
// aliases, and generic families that prefer the faces the UI is laid out with. The
// desktop's own configuration (hinting, substitutions, user rules) is left out, so
// text looks and measures the same on every machine with the same fonts.
constexpr const char* kConfig = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d/30-metric-aliases.conf</include>
  <alias><family>sans-serif</family>
    <prefer><family>DejaVu Sans</family><family>Liberation Sans</family></prefer></alias>
  <alias><family>serif</family>
    <prefer><family>DejaVu Serif</family><family>Liberation Serif</family></prefer></alias>
  <alias><family>monospace</family>
    <prefer><family>DejaVu Sans Mono</family><family>Liberation Mono</family></prefer></alias>
  <match target="pattern">
    <edit name="family" mode="append_last"><string>sans-serif</string></edit>
  </match>
</fontconfig>
)";

}  // namespace

void FontResolver::EnsureConfig() {
    static const bool done = [] {
        const std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcConfigCreate(), &FcConfigDestroy);
        if (!config) return false;
        const bool ok =
            FcConfigParseAndLoadFromMemory(config.get(), reinterpret_cast<const FcChar8*>(kConfig), FcTrue) &&
            FcConfigBuildFonts(config.get());
        // SetCurrent takes its own reference; ours is dropped either way.
        if (ok) FcConfigSetCurrent(config.get());
        return ok;
    }();
    (void)done;
}

std::string FontResolver::DefaultUiFamily() {
    static const std::string family = [] {
        // Prefer faces with known, hinting-friendly metrics at small UI sizes.
        for (const char* preferred : {"DejaVu Sans", "Liberation Sans"}) {
            if (Lower(Match(preferred)) == Lower(preferred)) return std::string(preferred);
        }
        std::string any = Match("sans-serif");
        return any.empty() ? std::string("sans-serif") : any;
    }();
    return family;
}

std::string FontResolver::ResolveFamily(std::string_view face) {
    static std::map<std::string, std::string> cache;
    std::string lower = Lower(face);
    if (const auto it = cache.find(lower); it != cache.end()) return it->second;
    std::string resolved;
    if (IsUiAlias(lower)) {
        resolved = DefaultUiFamily();
    } else {
        resolved = Match(std::string(face));
        if (resolved.empty()) resolved = DefaultUiFamily();
    }
    cache.emplace(std::move(lower), resolved);
    return resolved;
}

}  // namespace gfx

