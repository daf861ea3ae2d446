#pragma once
// What a stop request (SIGINT, SIGTERM, SIGHUP) does at which point of a transfer. The first lets
// the radio being written be finished, verify included, and starts no other; a read has nothing
// worth finishing and stops at the next block. The second stops any transfer at the next block.
// Either way the end command goes out, so no radio is left in programming mode.

namespace rq810 {

// The transfer a request meets: a read of its own, or any part (version read, write, verify) of
// a radio being written.
enum class StopTarget { Read, WriteJob };

class StopRequests {
  public:
    // One more request, by the signal that made it.
    void request(int signal);
    int count() const { return count_; }
    // No further radio is begun.
    bool requested() const { return count_ > 0; }
    // Whether a transfer of that kind stops at its next block boundary.
    bool cutsAtBlock(StopTarget target) const;
    // The exit status of a run: 128 + the last signal when a request cut a transfer short,
    // otherwise 0 when every radio handled succeeded, else 1.
    int exitStatus(bool allSucceeded, bool cutShort) const;

  private:
    int count_ = 0;
    int signal_ = 0;
};

}  // namespace rq810
