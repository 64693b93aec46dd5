/*
 * Saves two environment variables on construction, before either is changed, and restores both on
 * destruction; a variable that was unset is removed again rather than left empty.
 */
#include "support/ScopedDisplayEnv.h"

#include <cstdlib>

namespace {

std::optional<std::string> Get(const char* name) {
    // The value is copied below because a later setenv may overwrite what getenv points to.
    const char* v = std::getenv(name);
    if (v == nullptr) return std::nullopt;
    return std::string(v);
}

void Put(const char* name, const std::optional<std::string>& value) {
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

}  // namespace

ScopedDisplayEnv::ScopedDisplayEnv(const std::string& display)
    : oldDisplay_(Get("DISPLAY")), oldWayland_(Get("WAYLAND_DISPLAY")) {
    ::setenv("DISPLAY", display.c_str(), 1);
    // A desktop session's Wayland socket would otherwise win over the test server.
    ::unsetenv("WAYLAND_DISPLAY");
}

ScopedDisplayEnv::~ScopedDisplayEnv() {
    Put("DISPLAY", oldDisplay_);
    Put("WAYLAND_DISPLAY", oldWayland_);
}
