// ids: the radio IDs the tool has handed out, per sequence.

#include <iostream>

#include "base/path_text.h"
#include "base/safe_file.h"
#include "base/shown_text.h"
#include "cli/cli.h"
#include "workspace/backups.h"
#include "workspace/id_record.h"

namespace rq810::cli {

int runIds(std::vector<std::string> args) {
    const auto settings = takeOption(args, "--settings");
    if (!args.empty()) {
        // This check applies only when arguments remain. It refuses an unknown option or more than
        // one sequence name.
        expectPositionals(args, 1);
    }
    std::optional<std::string> sequence;
    if (!args.empty()) {
        if (!sequenceNameAllowed(args[0])) {
            throw UsageError("a sequence name is 1 to 64 letters, digits, '.', '_' or '-'");
        }
        sequence = args[0];
    }
    // Listing only reads, so start-up creates no folder.
    Session session(std::nullopt, settings, DiskUse::ReadOnly);
    const std::filesystem::path file = backupFolder(session.ws()) / IdRecordName;
    std::vector<IdRecordLine> lines;
    if (const std::error_code ec = readIdRecord(file, lines)) {
        throw Failure("cannot read the ID record " + fileErrorText(file, ec));
    }
    const std::vector<std::string> listing = idRecordListing(lines, sequence);
    // An empty listing is a Failure only for a named sequence; with no name an empty record prints
    // nothing and returns 0.
    if (sequence && listing.empty()) {
        throw Failure("no sequence " + *sequence + " in " + escapeControls(utf8Of(file)));
    }
    for (const std::string& line : listing) {
        std::cout << line << "\n";
    }
    // Flushed here so that a failed write of the listing surfaces while the program ends.
    std::cout.flush();
    return 0;
}

}  // namespace rq810::cli
