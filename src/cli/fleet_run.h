#pragma once
// A write to several radios: every port its own station, one after another radio on each (with
// --repeat), the ports' progress as one line each.

#include <optional>
#include <string>
#include <vector>

#include "cli/fleet_ids.h"
#include "cli/transfer.h"
#include "comm/io/fleet_station.h"
#include "image/memory_image.h"

namespace rq810::cli {

// The exit status of the run.
int runFleet(const std::vector<std::string>& devs, const MemoryImage& image,
             std::optional<int> band, const std::optional<std::string>& settings,
             std::optional<Range> range, FleetOptions options, const IdOptions& ids);

}  // namespace rq810::cli
