/*
 * Settles how many device pixels one logical pixel takes. From tries its sources in turn and the
 * first usable one wins; a set but unusable environment value is noted and the next source gets
 * its chance. FromEnvironment feeds it the process environment and prints that note, while
 * XftDpiFromResources digs the third input out of resource text. Environment values and resource
 * text both go through Number.
 */
#include "platform/core/DisplayScale.h"

#include "platform/base/QuotedText.h"

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The whole trimmed text must parse: "1.5x" stops from_chars early and is refused, and so are
// "inf" and "nan", which from_chars itself accepts. No locale is consulted, so the decimal mark is
// a point.
std::optional<double> Number(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool Usable(double v) { return v >= DisplayScale::kMin && v <= DisplayScale::kMax; }

}  // namespace

double DisplayScale::From(const char* pelmoraScale, const char* gdkScale, std::optional<double> xftDpi,
                          std::string* passedOver) {
    std::string said;
    auto passOver = [&said](const char* name, const char* value, const char* wanted) {
        said += (said.empty() ? "" : "; ") + std::string(name) + " " + QuotedText::Of(value) + " is not " + wanted;
    };
    std::optional<double> chosen;
    if (pelmoraScale != nullptr && *pelmoraScale != '\0') {
        if (const std::optional<double> v = Number(pelmoraScale); v && Usable(*v)) chosen = *v;
        else passOver("PELMORA_SCALE", pelmoraScale, "a number from 0.5 to 8");
    }
    // Looked at only while nothing is chosen, so a bad GDK_SCALE goes unmentioned beside a usable
    // PELMORA_SCALE.
    if (!chosen && gdkScale != nullptr && *gdkScale != '\0') {
        if (const std::optional<double> v = Number(gdkScale); v && Usable(*v) && *v == std::floor(*v) && *v >= 1)
            chosen = *v;
        else passOver("GDK_SCALE", gdkScale, "a whole number from 1 to 8");
    }
    if (!chosen && xftDpi && std::isfinite(*xftDpi)) {
        // 110 dpi: 110 / 96 * 4 is 4.58, rounded to 5, giving 1.25.
        const double quarters = std::round(*xftDpi / 96.0 * 4.0) / 4.0;
        // The range test precedes the floor of 1: 72 dpi gives 0.75, which is usable and becomes
        // 1; 800 dpi gives 8.25 and is dropped without a note.
        if (Usable(quarters)) chosen = std::max(1.0, quarters);
    }
    const double scale = chosen.value_or(1.0);
    if (passedOver) {
        if (!said.empty()) {
            char used[32];
            std::snprintf(used, sizeof used, "%g", scale);
            said += "; the scale is " + std::string(used);
        }
        *passedOver = said;
    }
    return scale;
}

double DisplayScale::FromEnvironment(std::optional<double> xftDpi) {
    std::string passedOver;
    const double scale = From(std::getenv("PELMORA_SCALE"), std::getenv("GDK_SCALE"), xftDpi, &passedOver);
    static bool said = false;
    if (!passedOver.empty() && !said) {
        said = true;
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, passedOver.c_str());
    }
    return scale;
}

std::optional<double> DisplayScale::XftDpiFromResources(std::string_view resources) {
    constexpr std::string_view kName = "Xft.dpi:";
    while (!resources.empty()) {
        const std::size_t end = resources.find('\n');
        const std::string_view line = resources.substr(0, end);
        // The first matching line settles it: if its value is no number the result is empty, and
        // later lines are not tried.
        if (line.substr(0, kName.size()) == kName) return Number(line.substr(kName.size()));
        if (end == std::string_view::npos) break;
        resources.remove_prefix(end + 1);
    }
    return std::nullopt;
}
