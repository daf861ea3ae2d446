// rq810-cli: the image, codecs and transfers of the desktop tool, without a window.

#include <iostream>
#include <string_view>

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
    out << "\n'rq810-cli <command> --help' describes a command.\n";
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
            std::cerr << "rq810-cli " << verb.name << ": " << e.what() << " (see rq810-cli "
                      << verb.name << " --help)\n";
            return 2;
        } catch (const std::exception& e) {
            std::cerr << "rq810-cli " << verb.name << ": " << e.what() << "\n";
            return 1;
        }
    }
    std::cerr << "rq810-cli: unknown command '" << name << "' (see rq810-cli --help)\n";
    return 2;
}
