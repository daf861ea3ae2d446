// rq810-cli: the image, codecs and transfers of the desktop tool, without a window.

#include <iostream>
#include <string_view>

#include "base/shown_text.h"
#include "cli/cli.h"

namespace {

void printUsage(std::ostream& out) {
    out << "Usage: rq810-cli <command> [options]\n"
           "\n"
           "Programs RQ-810 series radios and edits their 8192-byte data files with the same\n"
           "rules as the desktop tool.\n"
           "\n"
           "Commands:\n";
    for (const auto& verb : rq810::cli::verbs()) {
        out << "  " << verb.name << std::string(16 - std::string_view(verb.name).size(), ' ')
            << verb.summary << "\n";
    }
    out << "\n'rq810-cli <command> --help' describes a command. '-o -' writes the image to\n"
           "standard output. Files are saved through a temporary file beside them, so a failed\n"
           "save leaves the old file as it was; a target that is not a regular file (a device,\n"
           "a FIFO) or that may not be written is refused.\n"
           "\n"
           "Exit status: 0 success, 1 a failure (one line on stderr naming the cause), 2 bad\n"
           "usage. diff: 0 the files are equal, 1 they differ, 2 trouble.\n";
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace rq810::cli;
    if (argc < 2) {
        printUsage(std::cerr);
        return 2;
    }
    const std::string_view name = argv[1];
    if (name == "-h" || name == "--help") {
        printUsage(std::cout);
        return 0;
    }
    if (name == "--version") {
        std::cout << "rq810-cli " << RQ810_VERSION << "\n";
        return 0;
    }
    for (const auto& verb : verbs()) {
        if (name != verb.name) {
            continue;
        }
        std::vector<std::string> args(argv + 2, argv + argc);
        if (takeFlag(args, "--help") || takeFlag(args, "-h")) {
            std::cout << verb.help;
            return 0;
        }
        try {
            return verb.run(std::move(args));
        } catch (const UsageError& e) {
            std::cerr << "rq810-cli " << verb.name << ": " << rq810::escapeControls(e.what())
                      << " (see rq810-cli " << verb.name << " --help)\n";
            return 2;
        } catch (const std::exception& e) {
            std::cerr << "rq810-cli " << verb.name << ": " << rq810::escapeControls(e.what())
                      << "\n";
            return 1;
        }
    }
    std::cerr << "rq810-cli: unknown command '" << rq810::escapeControls(name)
              << "' (see rq810-cli --help)\n";
    return 2;
}
