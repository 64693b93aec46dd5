#pragma once
// How many device pixels a logical pixel takes on a desktop: PELMORA_SCALE when it names a
// usable factor, else GDK_SCALE (a whole number, as GTK reads it), else the X resource
// Xft.dpi over 96, in steps of a quarter (1, 1.25, 1.5, 2 ...), else 1. Every layout
// figure stays in logical pixels; only buffers and pointer positions meet the factor.

#include "platform/base/Export.h"
#include <optional>
#include <string>
#include <string_view>

class PELMORA_API DisplayScale {
public:
    static constexpr double kMin = 0.5;
    static constexpr double kMax = 8.0;

    // The factor from the three settings as given (null or empty: not set). A value that
    // is no number, out of range or not whole for GDK_SCALE is passed over, and said in
    // `*passedOver` (one line, the values quoted, the scale used; empty when none was).
    static double From(const char* pelmoraScale, const char* gdkScale, std::optional<double> xftDpi,
                       std::string* passedOver = nullptr);
    // The same from this process's environment and the given Xft.dpi; what was passed over
    // goes to stderr, once per process.
    static double FromEnvironment(std::optional<double> xftDpi);
    // Xft.dpi from the text of an X server's resource database (RESOURCE_MANAGER).
    static std::optional<double> XftDpiFromResources(std::string_view resources);
};
