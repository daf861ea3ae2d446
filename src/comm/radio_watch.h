#pragma once
// Repeat write: which radio on the line is to be written. The line is probed about once a
// second, and every 50 ms in the first second after a radio was dealt with while no radio
// answers, so a radio swapped at once is found at once; a radio that answers is written
// unless it is the one just dealt with. With per-radio IDs the radio tells who it is: one holding
// the ID just written is that radio, any other is written at once. Without an ID the radio just
// dealt with must first have been away (only unanswered probes for at least AwayMs since it was
// last seen), so a radio left on the cable is not written twice.

#include <cstdint>
#include <optional>

namespace rq810 {

enum class ProbeVerdict {
    Nothing,     // no radio, or the one dealt with is gone but not yet for long enough
    Write,       // a radio to write now
    Identify,    // a radio answers after one was given an ID: read its ID fields first
    StillThere,  // the radio dealt with is still on the cable
};

class RadioWatch {
  public:
    static constexpr int ProbeIntervalMs = 1000;
    // Probes soon after a radio was dealt with come sooner: a radio swapped at once is found
    // within this, not within a whole interval. A probe of an empty line costs next to nothing.
    static constexpr int QuickProbeMs = 50;
    static constexpr int QuickProbeWindowMs = 1000;
    static constexpr int AwayMs = 3000;

    // again: the user asks for a radio to be written again without its being away.
    explicit RadioWatch(bool again = false) : again_(again) {}

    ProbeVerdict probed(bool answered, int64_t nowMs);
    // After Identify: whether the radio's ID fields hold the ID just written. True when the
    // radio is another one, to be written now.
    bool identified(bool holdsIdJustWritten, int64_t nowMs);
    // The radio on the line has been written, refused or failed at nowMs; idGiven when it was
    // written with its own ID, which then tells it apart.
    void handled(int64_t nowMs, bool idGiven = false);
    // A radio has been dealt with and has not yet been away.
    bool waitingForAway() const { return handled_; }
    // The wait before the next probe after one no radio answered.
    int nextProbeMs(int64_t nowMs) const {
        return handledAt_ && nowMs - *handledAt_ < QuickProbeWindowMs ? QuickProbeMs
                                                                      : ProbeIntervalMs;
    }

  private:
    bool again_;
    bool handled_ = false;
    bool idGiven_ = false;
    int64_t lastSeen_ = 0;
    std::optional<int64_t> handledAt_;
};

}  // namespace rq810
