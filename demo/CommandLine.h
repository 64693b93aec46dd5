#pragma once
// The demonstration program's command line.

#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    enum class Backend { Auto, Headless };

    Backend backend = Backend::Auto;
    std::string screenshotPath; // empty: no screenshot
    std::string scriptPath;     // empty: no script
    std::string profileDir;     // empty: the default per-user location
    bool showHelp = false;
    bool showVersion = false;

    // Parses argv[1..]; on a fault returns nullopt and a message naming it in *error.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string* error);
    static std::string Usage(const std::string& programName);
};
