#pragma once
// The per-radio IDs of a fleet write: counted from a start value or taken from a list, and never
// one the job log shows as given already.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "workspace/radio_ids.h"

namespace rq810::cli {

// The per-radio IDs asked for on the command line.
struct IdOptions {
    std::optional<std::string> dtmfStart;
    std::optional<std::string> mskStart;
    std::optional<std::string> step;
    std::optional<std::string> listFile;
    bool given() const { return dtmfStart || mskStart || listFile; }
};

// "--dtmf-id", "--msk-id", "--id-step" and "--ids", checked against each other.
IdOptions takeIdOptions(std::vector<std::string>& args);
IdSequence idSequence(const IdOptions& o);

// Refused before the first radio: a run that could not give every port's radio its own ID, or
// whose log shows the sequence already given out.
IdPool idPool(const IdSequence& sequence, const std::filesystem::path& jobLog,
              std::size_t radiosAtOnce);

}  // namespace rq810::cli
