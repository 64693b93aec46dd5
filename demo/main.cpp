// The demonstration program: the navigation-pane control in its dialog.
//
// With a display it runs interactively; without one (or with --headless) it runs on
// the in-memory screen, where --script plays input steps and --screenshot writes what
// the screen shows. Without a display and without either option it writes a
// screenshot, says where, and ends.

#include "demo/App.h"
#include "demo/CommandLine.h"
#include "demo/DemoBackend.h"
#include "demo/ScreenshotFile.h"
#include "demo/Script.h"
#include "demo/ScriptFile.h"
#include "demo/ScriptRunner.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#ifndef PELMORA_VERSION
#define PELMORA_VERSION "0"
#endif

// The one application object; the platform's start-up runs it.
App theApp;

namespace {

std::string ProgramName(const char* argv0) {
    const std::string path = argv0 && *argv0 ? argv0 : "pelmora_demo";
    return path.substr(path.find_last_of('/') + 1);
}

} // namespace

int main(int argc, char** argv) {
    // Texts in the user's language (the library hands translations over in UTF-8 whatever
    // the character type says). The other categories stay "C": numbers in files and on the
    // command line read the same everywhere, and Xlib's input and window titles, which follow
    // the character type, stay as they are in every language.
    std::setlocale(LC_MESSAGES, "");
    const std::string name = ProgramName(argc > 0 ? argv[0] : nullptr);
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);

    std::string error;
    const std::optional<CommandLine> cl = CommandLine::Parse(args, &error);
    if (!cl) {
        std::cerr << name << ": " << error << "\nTry '" << name << " --help'.\n";
        return 2;
    }
    if (cl->showHelp) {
        std::cout << CommandLine::Usage(name);
        return 0;
    }
    if (cl->showVersion) {
        std::cout << name << " " << PELMORA_VERSION << "\n";
        return 0;
    }

    std::vector<ScriptStep> steps;
    if (!cl->scriptPath.empty()) {
        const std::optional<std::string> text = ScriptFile::Read(cl->scriptPath, &error);
        if (!text) {
            std::cerr << name << ": " << error << "\n";
            return 2;
        }
        std::optional<std::vector<ScriptStep>> parsed = Script::Parse(*text, &error);
        if (!parsed) {
            std::cerr << name << ": " << cl->scriptPath << ": " << error << "\n";
            return 2;
        }
        steps = std::move(*parsed);
    }

    if (!cl->profileDir.empty()) {
        std::error_code ec;
        const std::filesystem::path dir = std::filesystem::absolute(cl->profileDir, ec);
        theApp.SetProfileFolder(ec ? cl->profileDir : dir.string());
    }

    DemoBackend backend;
    std::string why;
    const DemoBackend::Kind wanted = cl->backend == CommandLine::Backend::Headless
                                         ? DemoBackend::Kind::Headless
                                         : DemoBackend::Kind::Desktop;
    const bool headless = backend.Install(wanted, &why) == DemoBackend::Kind::Headless;

    // On the in-memory screen nobody can use the dialog: without instructions, show
    // what it looks like instead.
    std::string screenshot = cl->screenshotPath;
    const bool onlyLooking = headless && screenshot.empty() && steps.empty();
    std::optional<ScreenshotFile> ownShot;
    if (onlyLooking) {
        std::vector<std::string> passedOver;
        ownShot = ScreenshotFile::Create(&error, &passedOver);
        for (const std::string& line : passedOver)
            std::cerr << name << ": " << line << "\n";
        if (!ownShot) {
            std::cerr << name << ": " << error << "\n";
            return 1;
        }
        screenshot = ownShot->Path();
    }

    ScriptRunner runner(std::move(steps),
                        [&backend, &ownShot](const std::string& path) {
                            // Our own file is written through its descriptor, never by name.
                            if (ownShot && path == ownShot->Path())
                                return ownShot->Write(backend.Picture().get());
                            return backend.Screenshot(path);
                        },
                        screenshot,
                        // After its script the in-memory screen has nobody left to use it.
                        screenshot.empty() && !headless ? ScriptRunner::AtEnd::KeepRunning
                                                        : ScriptRunner::AtEnd::CloseMainWindow);
    if (!cl->scriptPath.empty() || !screenshot.empty())
        runner.Start();

    const int result = AfxWinMain(argc, argv);

    if (ownShot && (!runner.Error().empty() || !runner.Finished()))
        ownShot->Remove();
    if (!runner.Error().empty()) {
        std::cerr << name << ": " << runner.Error() << "\n";
        return 1;
    }
    if (const std::string unplayed = runner.Unplayed(); !unplayed.empty()) {
        std::cerr << name << ": " << unplayed << "\n";
        return 1;
    }
    if (!screenshot.empty() && !runner.Finished()) {
        std::cerr << name << ": the dialog ended before the screenshot was taken\n";
        return 1;
    }
    if (onlyLooking) {
        if (!why.empty())
            std::cout << why << "\n";
        std::cout << "Wrote a screenshot of the demo to " << screenshot << "\n";
        // A display that was named but could not be reached is already said above.
        const char* x = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const bool named = (x && *x) || (wayland && *wayland);
        if (wanted == DemoBackend::Kind::Desktop && !named)
            std::cout << "To use it, start it in a desktop session (DISPLAY or WAYLAND_DISPLAY set).\n";
        else if (wanted == DemoBackend::Kind::Desktop)
            std::cout << "To use it, start that display server, or point DISPLAY or WAYLAND_DISPLAY at one that runs.\n";
    } else if (!cl->screenshotPath.empty()) {
        std::cout << screenshot << "\n";
    }
    return result;
}
