#pragma once
// The command line's progress of a fleet run: one line per port. On a terminal the lines form a
// block that is drawn again in place at each change; elsewhere (a pipe, a log file) each change
// of state is one plain line, and progress within a phase only at every quarter, so a log stays
// short. Only formatting lives here: the caller writes what it returns to standard error.

#include <cstddef>
#include <string>
#include <vector>

#include "comm/transfer_progress.h"

namespace rq810::cli {

class ProgressLines {
  public:
    // columns: the terminal's width; a longer line would wrap and break the block, so it is cut.
    ProgressLines(std::vector<std::string> ports, const SoftFaceCatalogue& texts, bool terminal,
                  int columns);

    // The port's new state; what to write, empty when nothing shows a change.
    std::string update(std::size_t port, const PortProgress& progress);
    // On a terminal, before other output: the block erased, the cursor where it began.
    std::string aside();
    // After that output: the block drawn again below it.
    std::string restore();
    // At the end of the run: the cursor below the block.
    std::string finish();

    static constexpr int PlainStepPercent = 25;

  private:
    std::string line(std::size_t port) const;
    std::string draw();

    std::vector<std::string> ports_;
    std::vector<PortProgress> states_;
    std::vector<bool> shown_;
    const SoftFaceCatalogue& texts_;
    bool terminal_;
    std::size_t columns_;
    bool drawn_ = false;
};

}  // namespace rq810::cli
