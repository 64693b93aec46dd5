/*
 * Picks the display scale by trying the settings in order and taking the first that parses
 * completely and is in range. From decides from plain arguments, FromEnvironment supplies the two
 * variables, and XftDpiFromResources extracts a DPI in the form both take last.
 */
#include "platform/core/DisplayScale.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

std::optional<double> Number(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    // The number must fill the whole text: "1.5x" stops before the end and is refused. from_chars
    // also reads "inf" and "nan", hence the finite test.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool Usable(double v) { return v >= DisplayScale::kMin && v <= DisplayScale::kMax; }

}  // namespace

double DisplayScale::From(const char* pelmoraScale, const char* gdkScale, std::optional<double> xftDpi) {
    if (pelmoraScale != nullptr)
        if (const std::optional<double> v = Number(pelmoraScale); v && Usable(*v)) return *v;
    if (gdkScale != nullptr)
        if (const std::optional<double> v = Number(gdkScale); v && Usable(*v) && *v == std::floor(*v))
            return *v;
    if (xftDpi && std::isfinite(*xftDpi)) {
        // 120 dpi gives 1.25 * 4 = 5, so 1.25; 100 dpi gives 4.17, rounded to 4, so 1.
        const double quarters = std::round(*xftDpi / 96.0 * 4.0) / 4.0;
        // A low DPI never shrinks the display: 72 dpi gives 0.75, raised to 1. Only the two
        // variables can go below 1.
        if (Usable(quarters)) return std::max(1.0, quarters);
    }
    return 1.0;
}

double DisplayScale::FromEnvironment(std::optional<double> xftDpi) {
    return From(std::getenv("PELMORA_SCALE"), std::getenv("GDK_SCALE"), xftDpi);
}

std::optional<double> DisplayScale::XftDpiFromResources(std::string_view resources) {
    constexpr std::string_view kName = "Xft.dpi:";
    while (!resources.empty()) {
        const std::size_t end = resources.find('\n');
        const std::string_view line = resources.substr(0, end);
        // The first line starting with the name decides, even when its number is unreadable.
        if (line.substr(0, kName.size()) == kName) return Number(line.substr(kName.size()));
        if (end == std::string_view::npos) break;
        resources.remove_prefix(end + 1);
    }
    return std::nullopt;
}
