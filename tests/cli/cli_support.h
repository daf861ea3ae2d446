#pragma once
// The command line run against a settings file of the test's own, so a user's settings beside
// the built programs never change a result.

#include <string>
#include <vector>

#include "base/builtin_settings.h"
#include "support/test_support.h"

namespace rq810::test {

struct Cli {
    TempDir dir;
    std::string settings = (dir / "Uninstall.exe").string();
    Cli() { writeFile(settings, std::string(builtinSettingsTemplate())); }
    // Runs a verb with --settings added.
    ProgramResult run(const std::string& verb, std::vector<std::string> args) const {
        args.insert(args.begin(), {verb, "--settings", settings});
        return runProgram("rq810-cli", args);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
};

inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace rq810::test
