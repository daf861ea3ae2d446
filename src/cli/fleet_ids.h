#pragma once
// The per-radio IDs of a write: counted from a start value or taken from a list for a fleet, or
// one chosen ID for one radio, each kept in the ID record of its sequence.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/platform.h"
#include "workspace/id_record.h"
#include "workspace/radio_ids.h"

namespace rq810::cli {

// The per-radio IDs asked for on the command line.
struct IdOptions {
    std::optional<std::string> dtmfStart;
    std::optional<std::string> mskStart;
    std::optional<std::string> step;
    std::optional<std::string> listFile;
    std::optional<std::string> sequence;
    bool newId = false;
    bool given() const { return dtmfStart || mskStart || listFile; }
};

// "--dtmf-id", "--msk-id", "--id-step", "--ids", "--sequence" and "--new-id", checked against
// each other; fleet tells a run of several radios from a write of one.
IdOptions takeIdOptions(std::vector<std::string>& args, bool fleet);
IdSequence idSequence(const IdOptions& o);
// The one ID of a write of one radio, exactly as given.
RadioId chosenId(const IdOptions& o);

// The record of the sequence the IDs belong to, begun or continued; what the record says of it
// goes to stderr. Refused (Failure) before the first radio when the sequence cannot serve the run.
std::unique_ptr<IdRecord> idRecord(const IdOptions& o, const IdSequence& sequence,
                                   const std::filesystem::path& backupFolder,
                                   const std::filesystem::path& dataFile, const Clock& clock,
                                   std::size_t radiosAtOnce);

}  // namespace rq810::cli
