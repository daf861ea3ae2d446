// rq810-cli: the image, codecs and transfers of the desktop tool, without a window.

#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/shown_text.h"
#include "base/std_streams.h"
#include "cli/cli.h"
#include "comm/io/qt_paths.h"

namespace {

// Each verb name is padded to 16 columns, so the summaries line up; "diff" gets 12 spaces.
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
           "Exit status: 0 success, 1 a failure (a line on stderr names the cause), 2 bad\n"
           "usage. diff: 0 the files are equal, 1 they differ, 2 trouble. Before it, a\n"
           "transfer says every retry on stderr as it happens, terminal or not, one line each\n"
           "('retrying block 0x1D40 (retry 2 of 11): no reply within 131 ms'). Output that\n"
           "cannot be written (a full disk, a closed pipe) is a failure; during read and write\n"
           "it never stops the radio being handled, and the exit status tells of it afterwards.\n";
}

int runCommand(int argc, char* argv[]) {
    using namespace rq810::cli;
    // The arguments are taken as UTF-8. Without a command, the usage goes to standard error with
    // status 2.
    const std::vector<std::string> all = rq810::utf8Arguments(argc, argv);
    if (all.empty()) {
        printUsage(std::cerr);
        return 2;
    }
    const std::string_view name = all.front();
    // --help and --version count only as the first argument.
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
        // The command's own arguments start after its name. --help or -h among them prints the
        // command's help and runs nothing.
        std::vector<std::string> args(all.begin() + 1, all.end());
        if (takeFlag(args, "--help") || takeFlag(args, "-h")) {
            std::cout << verb.help;
            return 0;
        }
        // UsageError is caught before std::exception, so bad usage gives status 2 with a pointer
        // to the help, and any other exception gives 1. Messages are escaped so control characters
        // in them are not carried out.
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

}  // namespace

// StandardStreams lives for the whole run, so finish can turn output that failed to be written
// into a failure status.
int main(int argc, char* argv[]) {
    rq810::StandardStreams streams;
    const int status = runCommand(argc, argv);
    const auto& verbs = rq810::cli::verbs();
    // The command is found again from argv[1] only to name it in finish's message and to choose
    // its failure status; the argc check covers a run without arguments.
    const auto verb = std::find_if(verbs.begin(), verbs.end(), [&](const auto& v) {
        return argc >= 2 && std::string_view(argv[1]) == v.name;
    });
    // An unknown command, or none at all, uses status 1 and the plain program name.
    if (verb == verbs.end()) {
        return streams.finish(status, 1, "rq810-cli");
    }
    // diff's 1 means "the files differ": output that could not be written is trouble.
    const int failure = std::string_view(verb->name) == "diff" ? 2 : 1;
    return streams.finish(status, failure, std::string("rq810-cli ") + verb->name);
}
