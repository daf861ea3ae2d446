#pragma once
// Repeat write: which radio on the line is to be written. The line is probed about once a
// second; a radio that answers is written unless it is the one just dealt with, which must first
// have been away (only unanswered probes for at least AwayMs since it was last seen), so a radio
// left on the cable is not written twice.

#include <cstdint>

namespace rq810 {

class RadioWatch {
  public:
    static constexpr int ProbeIntervalMs = 1000;
    static constexpr int AwayMs = 3000;

    // again: the user asks for a radio to be written again without its being away.
    explicit RadioWatch(bool again = false) : again_(again) {}

    // The outcome of a probe at nowMs; true when the radio that answered is to be written now.
    bool probed(bool answered, int64_t nowMs);
    // The radio on the line has been written, refused or failed at nowMs.
    void handled(int64_t nowMs);
    // A radio has been dealt with and has not yet been away.
    bool waitingForAway() const { return handled_; }

  private:
    bool again_;
    bool handled_ = false;
    int64_t lastSeen_ = 0;
};

}  // namespace rq810
