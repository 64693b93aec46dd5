#pragma once
// A private X server for tests that need a real display: starts Xvfb on a free
// display number, runs X tools (xdotool, xwd) against it and reads the screen.
// Tests skip themselves when Xvfb is not installed.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class XvfbDisplay {
public:
    // The screen as read back from the server, 0x00RRGGBB per pixel.
    struct Screenshot {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;
        std::uint32_t At(int x, int y) const {
            return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(x)];
        }
    };

    // Full path of an executable found on PATH, empty when there is none.
    static std::string FindProgram(const std::string& name);

    // Null (and `error` set) when Xvfb is missing or does not come up.
    static std::unique_ptr<XvfbDisplay> Start(int width, int height, std::string* error = nullptr);
    // What a test on the server needs besides it.
    struct Needs {
        bool xdotool = true;        // to drive it with real X input
        bool windowManager = false; // openbox managing the screen (StartWindowManager)
    };
    // The one set-up of every test on a private X server: the server and what the test needs
    // on it. Null, with why in `whyNot` for the test's skip message, when any is missing.
    static std::unique_ptr<XvfbDisplay> StartForTest(int width, int height, Needs needs, std::string* whyNot);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // ":N", the value for DISPLAY.
    const std::string& Name() const { return name_; }

    // Starts `argv` with DISPLAY set to this server; -1 when it cannot start.
    pid_t Spawn(const std::vector<std::string>& argv) const;
    // Waits for a child started by Spawn; its exit status, or nullopt on a
    // timeout (the child is then killed).
    static std::optional<int> Wait(pid_t pid, std::chrono::milliseconds timeout);
    // Spawn and Wait in one; true when the program exits with 0.
    bool Run(const std::vector<std::string>& argv,
             std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // Starts a window manager (openbox) on this server and waits until it manages
    // the screen; false (and `error` set) when it is missing or does not come up.
    // It ends with the server.
    bool StartWindowManager(std::string* error = nullptr);
    // What an X tool run against this server prints; nullopt when it fails.
    std::optional<std::string> Output(const std::vector<std::string>& argv) const;

    // The whole root window through xwd; nullopt with `error` set on failure.
    std::optional<Screenshot> Capture(std::string* error = nullptr) const;
    // Decodes an xwd dump of a TrueColor screen; exposed for its own tests.
    static std::optional<Screenshot> DecodeXwd(const std::vector<unsigned char>& data,
                                               std::string* error = nullptr);

    struct StartTag {
        explicit StartTag() = default;
    };
    XvfbDisplay(StartTag, pid_t server, std::string name);

private:
    pid_t server_ = -1;
    pid_t windowManager_ = -1;
    std::string name_;
};
