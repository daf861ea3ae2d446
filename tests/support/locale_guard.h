#pragma once
// The locales a user may run the programs under, in force for the length of a test: the process's
// C locale is switched as Qt switches it from the environment at start-up, and LC_ALL is set for
// the programs the test starts. A locale the system lacks fails the test rather than skipping it:
// scripts/setup.sh installs them all (locales-all).

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace rq810::test {

// Both write numbers with a decimal comma; French also groups thousands with a blank. Windows's C
// runtime names them by language and country.
#ifdef _WIN32
inline const std::vector<std::string> CommaLocales = {"German_Germany.1252", "French_France.1252"};
#else
inline const std::vector<std::string> CommaLocales = {"de_DE.UTF-8", "fr_FR.UTF-8"};
#endif

// Sets the environment variable, or removes it when value is empty.
inline void setEnvironment(const char* name, const std::string& value) {
#ifdef _WIN32
    ::_putenv_s(name, value.c_str());
#else
    if (value.empty()) {
        ::unsetenv(name);
    } else {
        ::setenv(name, value.c_str(), 1);
    }
#endif
}

class ScopedLocale {
  public:
    explicit ScopedLocale(const std::string& name) : old_(std::setlocale(LC_ALL, nullptr)) {
        if (const char* env = std::getenv("LC_ALL")) {
            oldEnv_ = env;
        }
        active_ = std::setlocale(LC_ALL, name.c_str()) != nullptr;
        setEnvironment("LC_ALL", name);
    }
    ~ScopedLocale() {
        std::setlocale(LC_ALL, old_.c_str());
        setEnvironment("LC_ALL", oldEnv_.value_or(""));
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    // The locale is in force and printf would write "10,7": without that the test shows nothing.
    bool writesDecimalComma() const {
        return active_ && std::string(std::localeconv()->decimal_point) == ",";
    }

  private:
    std::string old_;
    std::optional<std::string> oldEnv_;
    bool active_ = false;
};

}  // namespace rq810::test
