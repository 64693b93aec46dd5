#pragma once
// Points DISPLAY at a test server for the lifetime of the object, then puts the
// old values back, so in-process SDL code talks to the private server only.

#include <optional>
#include <string>

class ScopedDisplayEnv {
public:
    explicit ScopedDisplayEnv(const std::string& display);
    ~ScopedDisplayEnv();
    ScopedDisplayEnv(const ScopedDisplayEnv&) = delete;
    ScopedDisplayEnv& operator=(const ScopedDisplayEnv&) = delete;

private:
    std::optional<std::string> oldDisplay_;
    std::optional<std::string> oldWayland_;
};
