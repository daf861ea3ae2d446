#pragma once
// What a stop request (SIGINT, SIGTERM, SIGHUP) does at which point of a transfer. The first lets
// a radio already receiving blocks be finished, verify included, and starts no other; a read has
// nothing worth finishing and stops at the next block, and neither has a radio whose write has
// sent no block yet, which is left as it was. The second stops any transfer at the next block.
// Either way the end command goes out, so no radio is left in programming mode.

namespace rq810 {

// What a request meets.
enum class StopTarget {
    Read,          // a read of its own
    BeforeBlocks,  // a radio to be written that has been sent no block: its version read, the
                   // write's wake-up and handshake
    WriteJob,      // a radio receiving its blocks or being verified
    Nothing,       // no radio in hand: a repeat run waiting for the next
};

class StopRequests {
  public:
    // One more request, by the signal that made it.
    void request(int signal);
    int count() const { return count_; }
    // No further radio is begun.
    bool requested() const { return count_ > 0; }
    // Whether a transfer of that kind stops at its next block boundary.
    bool cutsAtBlock(StopTarget target) const;
    // The exit status of a run: 128 + the last signal when a transfer was cut short after the
    // second request, otherwise 0 when every radio handled succeeded, else 1. What the first
    // request stops ends in order, like a radio that failed.
    int exitStatus(bool allSucceeded, bool cutShort) const;

  private:
    int count_ = 0;
    int signal_ = 0;
};

}  // namespace rq810
