// channels, import-channels: the channel table as CSV, out and back in with the editor's rules.

#include <fstream>
#include <iostream>
#include <iterator>

#include "channels/ch_mem.h"
#include "channels/channel_csv.h"
#include "cli/cli.h"
#include "image/passes.h"

namespace rq810::cli {

namespace {

ChCsvFormat parseFormat(const std::optional<std::string>& text) {
    if (!text || *text == "native") {
        return ChCsvFormat::Native;
    }
    if (*text == "chirp") {
        return ChCsvFormat::Community;
    }
    throw UsageError("--format must be native or chirp");
}

int parseGroup(const std::optional<std::string>& text) {
    if (!text || *text == "L" || *text == "l") {
        return 0;
    }
    if (*text == "R" || *text == "r") {
        return 1;
    }
    throw UsageError("--group must be L or R");
}

std::optional<int> parseBase(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    if (text->empty() || text->size() > 6 ||
        text->find_first_not_of("0123456789") != std::string::npos) {
        throw UsageError("--location-base must be a whole number");
    }
    return std::stoi(*text);
}

}  // namespace

int runChannels(std::vector<std::string> args) {
    const bool all = takeFlag(args, "--all");
    const ChCsvFormat format = parseFormat(takeOption(args, "--format"));
    const int group = parseGroup(takeOption(args, "--group"));
    const auto settings = takeOption(args, "--settings");
    expectPositionals(args, 1);
    Session session(std::nullopt, settings);
    Workspace& ws = session.ws();
    ws.TempData = loadImage(args[0]);
    // The table as decoded, with the CALL and VFO fill, but none of the display write-backs.
    ChInfoSaveSol(ws, 1);
    std::cout << exportChannels(ws.chMem.ChInfo, format, all, group);
    return 0;
}

int runImportChannels(std::vector<std::string> args) {
    const auto out = takeOption(args, "-o");
    const auto settings = takeOption(args, "--settings");
    ChImportOptions options;
    options.strict = takeFlag(args, "--strict");
    options.group = parseGroup(takeOption(args, "--group"));
    options.locationBase = parseBase(takeOption(args, "--location-base"));
    expectPositionals(args, 2);
    if (!out) {
        throw UsageError("-o FILE is required");
    }
    std::ifstream in(args[1], std::ios::binary);
    if (!in) {
        throw Failure("cannot read " + args[1]);
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Session session(std::nullopt, settings);
    Workspace& ws = session.ws();
    ws.TempData = loadImage(args[0]);
    // Rows are compared with the table as `channels` exports it, and applied to the table as the
    // desktop tool holds it after opening the file.
    ChInfoSaveSol(ws, 1);
    const ChTable exported = ws.chMem.ChInfo;
    SoftDisplay(ws);
    const ChImportInput input{exported,          ws.chMem.ChInfo,   ws.chMem.DefChInfo,
                              ws.chMem.RxFreMin, ws.chMem.RxFreMax, ws.BandIndex};
    const ChImportResult result = importChannels(text, input, options);
    for (const CsvIssue& issue : result.issues) {
        std::cerr << describeIssue(issue, englishTexts()) << "\n";
    }
    if (!result.ok()) {
        throw Failure(args[1] + " cannot be applied; nothing written");
    }
    ws.chMem.ChInfo = result.table;
    SetConvIicDat(ws);
    saveImage(*out, ws.TempData);
    return 0;
}

}  // namespace rq810::cli
