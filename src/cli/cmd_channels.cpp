// channels, import-channels: the channel table as CSV, out and back in with the editor's rules.
// channels-move, channels-copy, channels-sort: the channel grid's whole-record operations.

#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>

#include "base/path_text.h"
#include "base/safe_file.h"
#include "channels/ch_mem.h"
#include "channels/channel_csv.h"
#include "channels/channel_table_ops.h"
#include "cli/cli.h"
#include "workspace/passes.h"

namespace rq810::cli {

namespace {

// An absent --format and "native" both give the native layout, "chirp" gives the community layout,
// and any other value is bad usage.
ChCsvFormat parseFormat(const std::optional<std::string>& text) {
    if (!text || *text == "native") {
        return ChCsvFormat::Native;
    }
    if (*text == "chirp") {
        return ChCsvFormat::Community;
    }
    throw UsageError("--format must be native or chirp");
}

// An absent --group means group 0. L or R may be given in either case and map to 0 and 1.
int parseGroup(const std::optional<std::string>& text) {
    if (!text || *text == "L" || *text == "l") {
        return 0;
    }
    if (*text == "R" || *text == "r") {
        return 1;
    }
    throw UsageError("--group must be L or R");
}

// Only 1 to 6 digits pass, so std::stoi cannot overflow: "007" gives 7, while "-1" and an empty
// value are refused. Without the option the import gets no base at all.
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

// Without the option packing starts at position 0. parsePosition also accepts positions past the
// memory channels, so the second test keeps only memory channels.
int parseStartPosition(const std::optional<std::string>& text) {
    if (!text) {
        return 0;
    }
    const auto p = parsePosition(*text);
    if (!p || *p >= ChMemoryCount) {
        throw UsageError("--start-position must be a memory channel 00-99");
    }
    return *p;
}

// Accepts any position parsePosition knows; the message lists the spellings it takes.
int parsePositionArg(const std::string& text) {
    if (const auto p = parsePosition(text)) {
        return *p;
    }
    throw UsageError("'" + text + "' is no channel position (00-99, L0, U0, L1, U1, CALL, VFO)");
}

// Opens IMAGE as the desktop tool holds it, lets edit change the table, writes the collected
// image to OUT.
void editTable(const std::string& image, const std::string& out,
               const std::optional<std::string>& settings,
               const std::function<void(ChTable&)>& edit) {
    // The session may create the data folder, since a backup folder is set up under it.
    Session session(std::nullopt, settings);
    Workspace& ws = session.ws();
    ws.TempData = loadImage(pathFromUtf8(image));
    // The steps run in this order: decode the table from the loaded image, bring it to the state
    // the desktop tool holds after opening, let edit change it, then collect it back into
    // TempData.
    ChInfoSaveSol(ws.chMem, ws.TempData, ws.log, 1);
    SoftDisplay(ws);
    // A Failure thrown by edit leaves before the collect and the save, so OUT is not written.
    edit(ws.chMem.ChInfo);
    // Without this collect, the edit would stay in ChInfo and the saved image would keep the old
    // channel bytes.
    SetConvIicDat(ws);
    saveImage(pathFromUtf8(out), ws.TempData);
}

std::string requireOut(const std::optional<std::string>& out) {
    if (!out) {
        throw UsageError("-o FILE is required");
    }
    return *out;
}

}  // namespace

int runChannelsMove(std::vector<std::string> args) {
    const auto out = takeOption(args, "-o");
    const auto settings = takeOption(args, "--settings");
    const int group = parseGroup(takeOption(args, "--group"));
    // All options are taken first, so what remains must be exactly IMAGE FROM TO. Both positions
    // are parsed before any file is read.
    expectPositionals(args, 3);
    const int from = parsePositionArg(args[1]);
    const int to = parsePositionArg(args[2]);
    editTable(args[0], requireOut(out), settings, [&](ChTable& table) {
        // When moveChannel reports false, the move is refused and OUT is not written.
        if (!moveChannel(table, group, from, to)) {
            throw Failure("cannot move " + positionLabel(from) + " to " + positionLabel(to) +
                          ": both must lie in 00-99 or in L0-U1");
        }
    });
    return 0;
}

int runChannelsCopy(std::vector<std::string> args) {
    const auto out = takeOption(args, "-o");
    const auto settings = takeOption(args, "--settings");
    const int group = parseGroup(takeOption(args, "--group"));
    const auto toGroupText = takeOption(args, "--to-group");
    // Without --to-group the copy lands in the same group it came from.
    const int toGroup = toGroupText ? parseGroup(toGroupText) : group;
    const auto countText = takeOption(args, "--count");
    int count = 1;
    if (countText) {
        // At most 3 digits keeps std::stoi in range, and the test below 1 refuses "0" and "000".
        if (countText->empty() || countText->size() > 3 ||
            countText->find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(*countText) < 1) {
            throw UsageError("--count must be a whole number from 1");
        }
        count = std::stoi(*countText);
    }
    expectPositionals(args, 3);
    const int from = parsePositionArg(args[1]);
    const int to = parsePositionArg(args[2]);
    // Only the source range is checked here. With from at ChGroupSize - 2 and a count of 3, the
    // sum is ChGroupSize + 1 and the copy is refused. Overflow at the destination is left to the
    // paste result.
    if (from + count > ChGroupSize) {
        throw UsageError("--count runs past VFO");
    }
    editTable(args[0], requireOut(out), settings, [&](ChTable& table) {
        std::vector<int> positions;
        positions.reserve(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) {
            positions.push_back(from + k);
        }
        // All clips are taken before any paste, so a copy onto overlapping positions pastes the
        // original records.
        const std::vector<ChClip> clips = copyChannels(table, group, positions);
        const ChPasteResult result = pasteChannels(table, toGroup, to, clips);
        // An incomplete paste throws out of edit, so even the records that fit are never saved.
        if (!result.complete()) {
            throw Failure(std::to_string(result.written.size()) + " of " +
                          std::to_string(clips.size()) + " channels fit: a paste stops at " +
                          positionLabel(*result.stoppedAt) + "; nothing written");
        }
    });
    return 0;
}

int runChannelsSort(std::vector<std::string> args) {
    const auto out = takeOption(args, "-o");
    const auto settings = takeOption(args, "--settings");
    const int group = parseGroup(takeOption(args, "--group"));
    const auto by = takeOption(args, "--by");
    // --by is checked before any file is read. Without it the sort goes by receive frequency.
    if (by && *by != "freq" && *by != "name") {
        throw UsageError("--by must be freq or name");
    }
    const auto firstText = takeOption(args, "--from");
    const auto lastText = takeOption(args, "--to");
    expectPositionals(args, 1);
    const int first = firstText ? parsePositionArg(*firstText) : 0;
    // Without --to the range runs from first to the last position of the block that holds first.
    const int last = lastText ? parsePositionArg(*lastText) : blockOf(first).last;
    editTable(args[0], requireOut(out), settings, [&](ChTable& table) {
        const ChSortKey key = by && *by == "name" ? ChSortKey::Name : ChSortKey::RxFrequency;
        // When sortChannels refuses the range, a Failure is thrown and nothing is saved.
        if (!sortChannels(table, group, first, last, key)) {
            throw Failure("cannot sort " + positionLabel(first) + " to " + positionLabel(last) +
                          ": the range must lie in 00-99 or in L0-U1");
        }
    });
    return 0;
}

int runChannels(std::vector<std::string> args) {
    const bool all = takeFlag(args, "--all");
    const ChCsvFormat format = parseFormat(takeOption(args, "--format"));
    const int group = parseGroup(takeOption(args, "--group"));
    const auto settings = takeOption(args, "--settings");
    expectPositionals(args, 1);
    // This command only reads, so start-up must not create the data folder.
    Session session(std::nullopt, settings, DiskUse::ReadOnly);
    Workspace& ws = session.ws();
    ws.TempData = loadImage(pathFromUtf8(args[0]));
    // The table as decoded, with the CALL and VFO fill, but none of the display write-backs.
    ChInfoSaveSol(ws.chMem, ws.TempData, ws.log, 1);
    // CSV goes to standard output, and loss notes go to stderr, so redirected output stays pure
    // CSV.
    std::cout << exportChannels(ws.chMem.ChInfo, format, all, group);
    if (format == ChCsvFormat::Community) {
        for (const std::string& line :
             describeLosses(communityExportLosses(ws.chMem.ChInfo, group, ws.chMem.DefChInfo),
                            englishTexts())) {
            std::cerr << line << "\n";
        }
    }
    return 0;
}

int runImportChannels(std::vector<std::string> args) {
    const auto out = takeOption(args, "-o");
    const auto settings = takeOption(args, "--settings");
    ChImportOptions options;
    options.strict = takeFlag(args, "--strict");
    options.group = parseGroup(takeOption(args, "--group"));
    options.locationBase = parseBase(takeOption(args, "--location-base"));
    options.pack = takeFlag(args, "--pack");
    const auto start = takeOption(args, "--start-position");
    // The value is parsed before the --pack check, so a bad position is reported first.
    options.startPosition = parseStartPosition(start);
    if (start && !options.pack) {
        throw UsageError("--start-position needs --pack");
    }
    expectPositionals(args, 2);
    if (!out) {
        throw UsageError("-o FILE is required");
    }
    std::string text;
    // The list path is checked and read before the session starts, so an unreadable list fails
    // before any settings are loaded.
    typedPath(args[1], "file");
    const std::filesystem::path list = pathFromUtf8(args[1]);
    if (const std::error_code ec = loadFileCapped(list, CsvFileCap, text)) {
        throw Failure("cannot read " + fileErrorText(list, ec, CsvFileCap));
    }
    Session session(std::nullopt, settings);
    Workspace& ws = session.ws();
    ws.TempData = loadImage(pathFromUtf8(args[0]));
    // Rows are compared with the table as `channels` exports it, and applied to the table as the
    // desktop tool holds it after opening the file.
    ChInfoSaveSol(ws.chMem, ws.TempData, ws.log, 1);
    // This copy keeps the table as decoded, before SoftDisplay changes ChInfo. The import gets
    // both tables.
    const ChTable exported = ws.chMem.ChInfo;
    SoftDisplay(ws);
    const ChImportInput input{exported,          ws.chMem.ChInfo,   ws.chMem.DefChInfo,
                              ws.chMem.RxFreMin, ws.chMem.RxFreMax, ws.BandIndex};
    const ChImportResult result = importChannels(text, input, options);
    // Every issue is printed, even when the import then fails, so one run shows all the faulty
    // rows.
    for (const CsvIssue& issue : result.issues) {
        std::cerr << describeIssue(issue, englishTexts()) << "\n";
    }
    if (!result.ok()) {
        throw Failure(args[1] + " cannot be applied; nothing written");
    }
    if (const std::string replaced = replacedNotice(result, englishTexts()); !replaced.empty()) {
        std::cerr << replaced << "\n";
    }
    std::cerr << importSummary(result, englishTexts()) << "\n";
    // The imported table replaces ChInfo and is collected into TempData, so the save writes it.
    ws.chMem.ChInfo = result.table;
    SetConvIicDat(ws);
    saveImage(pathFromUtf8(*out), ws.TempData);
    return 0;
}

}  // namespace rq810::cli
