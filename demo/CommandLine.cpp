/*
 * Turns the argument strings into a CommandLine value and builds the help text. Parse goes once
 * from left to right and gives up at the first fault, so a caller gets either a complete result or
 * none. A repeated option overwrites its earlier value, and the help and version flags are merely
 * recorded while parsing goes on. Usage takes its key names from KeyChord, which keeps the help in
 * step with the names KeyChord accepts.
 */
#include "demo/CommandLine.h"

#include "demo/KeyChord.h"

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
            // Only the "=" right after the name separates, so "--script=a=b" gives "a=b".
            const std::string prefix = std::string(name) + "=";
            if (arg.rfind(prefix, 0) == 0) {
                out = arg.substr(prefix.size());
            } else if (i + 1 < args.size()) {
                // Stepping i, captured by reference, keeps the value from being read as an option
                // next. The value may look like one: "--script --help" names a script "--help".
                out = args[++i];
            } else {
                return false;
            }
            // "--script=" counts as a missing value, since an empty field already means that the
            // option was not given.
            return !out.empty();
        };
        auto is = [&](const char* name) {
            const std::string n(name);
            // The "=" is part of the test, so "--scripts" does not pass for "--script".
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

namespace {

// "  TERM  text..." with the text wrapped at 79 columns below the option texts' column.
std::string Wrapped(const std::string& term, const std::string& text) {
    // The same column as the texts in Usage's literal lines; change them together.
    constexpr std::size_t kIndent = 21;
    constexpr std::size_t kWidth = 79;
    // "  key NAME" has 10 characters, so 21 - 10 - 2 = 9 spaces follow; a term too long for the
    // column still gets one.
    std::string out = "  " + term + std::string(kIndent > term.size() + 2 ? kIndent - term.size() - 2 : 1, ' ');
    std::size_t column = out.size();
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        // The 1 is the space before the word: at column 75 a three-letter word ends at 79 and
        // stays, a four-letter one wraps. A word wider than the whole text column is never split.
        if (column > kIndent && column + 1 + word.size() > kWidth) {
            out += "\n" + std::string(kIndent, ' ');
            column = kIndent;
        } else if (column > kIndent) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        at = end + 1;
    }
    return out + "\n";
}

} // namespace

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
           "                       press X Y | release X Y | key NAME | type TEXT |\n"
           "                       wait MS | resize W H | screenshot FILE | close\n"
           "                     (X and Y in the dialog's client coordinates)\n" +
           Wrapped("  key NAME", KeyChord::NameList() + " (key ctrl+up, key shift+tab, key alt+m, key menu)") +
           "  --profile DIR      keep the per-user profile in DIR\n"
           "  --version          print the version and exit\n"
           "  --help             print this text and exit\n";
}
