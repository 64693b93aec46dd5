#include "tests/support/TestLocales.h"

#include "tests/support/TempFolder.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

const std::map<std::string, std::string>& Locales() {
    static const std::map<std::string, std::string> locales{
        {"de", "de_DE"}, {"fr", "fr_FR"}, {"es", "es_ES"}, {"ar", "ar_EG"}, {"he", "he_IL"}};
    return locales;
}

}  // namespace

const std::string& TestLocales::Folder(std::string* error) {
    // Made once a process: localedef takes about a second a locale.
    static TempFolder folder;
    static std::string failure = [] {
        for (const auto& [language, locale] : Locales()) {
            const std::string out = folder.Path() + "/" + locale + ".UTF-8";
            const std::string command = "localedef -i " + locale + " -f UTF-8 '" + out + "' >/dev/null 2>&1";
            // localedef warns (and exits 1) about some locale sources it still compiles.
            int status = std::system(command.c_str());
            if (!std::filesystem::exists(out + "/LC_MESSAGES"))
                return "localedef could not make " + locale + " (status " + std::to_string(status) + ")";
        }
        return std::string();
    }();
    *error = failure;
    return folder.Path();
}

TestLocales::TestLocales() : locPath_("LOCPATH", Folder(&error_)) {}

TestLocales::~TestLocales() {
    std::setlocale(LC_MESSAGES, "C");
}

bool TestLocales::FromEnvironment() {
    // A program starts in "C" and stays there when the environment names no locale it has.
    const char* messages = std::setlocale(LC_MESSAGES, "");
    if (!messages) messages = std::setlocale(LC_MESSAGES, "C");
    return messages && std::string(messages) != "C" && std::string(messages) != "POSIX";
}

std::string TestLocales::LocaleOf(const std::string& language) {
    auto found = Locales().find(language);
    return found == Locales().end() ? language : found->second + ".UTF-8";
}
