#pragma once
// The locales the translation tests run in, made by localedef into a folder of the test
// process and used through LOCPATH, so nothing depends on what the machine has generated.
// While an object lives the messages category follows the environment as the demo sets it;
// afterwards it is "C" again.

#include "tests/support/ScopedEnvVar.h"

#include <string>

class TestLocales {
public:
    // The locales every shipped language needs: de_DE, fr_FR, es_ES, ar_EG, he_IL (UTF-8).
    TestLocales();
    ~TestLocales();
    TestLocales(const TestLocales&) = delete;
    TestLocales& operator=(const TestLocales&) = delete;

    // False (with the reason in Error) when localedef could not make them.
    bool Ready() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

    // Sets the messages category from the environment as it is now (LANGUAGE, LC_ALL, LC_MESSAGES,
    // LANG); true when the messages category took a locale other than "C".
    static bool FromEnvironment();
    // The locale name of a shipped language ("de" gives "de_DE.UTF-8").
    static std::string LocaleOf(const std::string& language);

private:
    static const std::string& Folder(std::string* error);

    std::string error_;  // before locPath_, which fills it
    ScopedEnvVar locPath_;
};
