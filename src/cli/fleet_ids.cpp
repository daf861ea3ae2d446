#include "cli/fleet_ids.h"

#include <algorithm>
#include <cctype>
#include <iostream>

#include "base/safe_file.h"
#include "base/shown_text.h"
#include "cli/cli.h"
#include "comm/job_log.h"

namespace rq810::cli {

namespace {
// An ID list of a few thousand radios; anything larger is no list of IDs.
constexpr std::size_t MaxIdListBytes = 1 << 20;
}  // namespace

IdOptions takeIdOptions(std::vector<std::string>& args) {
    IdOptions o;
    o.dtmfStart = takeOption(args, "--dtmf-id");
    o.mskStart = takeOption(args, "--msk-id");
    o.step = takeOption(args, "--id-step");
    o.listFile = takeOption(args, "--ids");
    if (o.listFile && (o.dtmfStart || o.mskStart || o.step)) {
        throw UsageError(
            "--ids takes the IDs from its file: not with --dtmf-id, --msk-id or "
            "--id-step");
    }
    if (o.step && !o.dtmfStart && !o.mskStart) {
        throw UsageError("--id-step goes with --dtmf-id or --msk-id");
    }
    return o;
}

IdSequence idSequence(const IdOptions& o) {
    try {
        if (o.listFile) {
            typedPath(*o.listFile, "--ids");
            std::string text;
            if (const std::error_code ec = loadFileCapped(*o.listFile, MaxIdListBytes, text)) {
                throw Failure("cannot read " + fileErrorText(*o.listFile, ec));
            }
            return IdSequence::fromList(text);
        }
        uint64_t step = 1;
        if (o.step) {
            const bool digits = !o.step->empty() && o.step->size() <= 6 &&
                                std::all_of(o.step->begin(), o.step->end(),
                                            [](unsigned char c) { return std::isdigit(c) != 0; });
            step = digits ? std::stoull(*o.step) : 0;
        }
        return IdSequence::counting(o.dtmfStart, o.mskStart, step);
    } catch (const std::invalid_argument& e) {
        throw UsageError(std::string(o.listFile ? "--ids " + *o.listFile + ": " : "") + e.what());
    }
}

IdPool idPool(const IdSequence& sequence, const std::filesystem::path& jobLog,
              std::size_t radiosAtOnce) {
    const std::size_t next = nextIdIndex(sequence, loggedRadioIds(jobLog));
    if (next > 0) {
        std::cerr << "rq810-cli write: " << escapeControls(jobLog.string())
                  << " shows IDs of this sequence as given: continuing with "
                  << radioIdText(sequence.at(next).value_or(RadioId{})) << "\n";
    }
    if (next + radiosAtOnce > sequence.size()) {
        throw Failure(next >= sequence.size()
                          ? "the IDs are used up: " + escapeControls(jobLog.string()) +
                                " shows the last one as given"
                          : "the IDs would outgrow the width of their start value before every "
                            "port's radio had one");
    }
    return IdPool(sequence, next);
}

}  // namespace rq810::cli
