#include "demo/CommandLine.h"

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args,
                                              std::string* error) {
    CommandLine result;
    auto fail = [&](const std::string& message) -> std::optional<CommandLine> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Options that take a value accept both "--opt VALUE" and "--opt=VALUE".
        auto value = [&](const char* name, std::string& out) -> bool {
            const std::string prefix = std::string(name) + "=";
            if (arg.rfind(prefix, 0) == 0) {
                out = arg.substr(prefix.size());
            } else if (i + 1 < args.size()) {
                out = args[++i];
            } else {
                return false;
            }
            return !out.empty();
        };
        auto is = [&](const char* name) {
            const std::string n(name);
            return arg == n || arg.rfind(n + "=", 0) == 0;
        };
        if (arg == "--help" || arg == "-h") {
            result.showHelp = true;
        } else if (arg == "--version") {
            result.showVersion = true;
        } else if (arg == "--headless") {
            result.backend = Backend::Headless;
        } else if (is("--screenshot")) {
            if (!value("--screenshot", result.screenshotPath))
                return fail("--screenshot needs a file name");
        } else if (is("--script")) {
            if (!value("--script", result.scriptPath))
                return fail("--script needs a file name");
        } else if (is("--profile")) {
            if (!value("--profile", result.profileDir))
                return fail("--profile needs a folder");
        } else {
            return fail("unknown option '" + arg + "'");
        }
    }
    return result;
}

std::string CommandLine::Usage(const std::string& programName) {
    return "Usage: " + programName +
           " [options]\n"
           "Shows the navigation-pane control beside its options.\n"
           "\n"
           "  --headless         use the in-memory screen even when a display exists\n"
           "  --screenshot FILE  write a PNG of the screen after start-up (or after the\n"
           "                     script) and exit\n"
           "  --script FILE      run input steps from FILE, one a line:\n"
           "                       move X Y | click X Y | dblclick X Y | rclick X Y |\n"
           "                       press X Y | release X Y | key NAME | wait MS |\n"
           "                       resize W H | screenshot FILE | close\n"
           "                     (X and Y in the dialog's client coordinates)\n"
           "  --profile DIR      keep the per-user profile in DIR\n"
           "  --version          print the version and exit\n"
           "  --help             print this text and exit\n";
}
