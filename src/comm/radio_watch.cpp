#include "comm/radio_watch.h"

namespace rq810 {

// The absence counts from the moment the radio was last seen, so probes a little late on a busy
// machine do not stretch it.
ProbeVerdict RadioWatch::probed(bool answered, int64_t nowMs) {
    if (!handled_) {
        return answered ? ProbeVerdict::Write : ProbeVerdict::Nothing;
    }
    if (answered) {
        if (idGiven_) {
            return ProbeVerdict::Identify;
        }
        lastSeen_ = nowMs;
        return ProbeVerdict::StillThere;
    }
    if (nowMs - lastSeen_ >= AwayMs) {
        handled_ = false;
    }
    return ProbeVerdict::Nothing;
}

bool RadioWatch::identified(bool holdsIdJustWritten, int64_t nowMs) {
    if (holdsIdJustWritten) {
        lastSeen_ = nowMs;
        return false;
    }
    handled_ = false;
    return true;
}

void RadioWatch::handled(int64_t nowMs, bool idGiven) {
    handled_ = !again_;
    idGiven_ = idGiven;
    lastSeen_ = nowMs;
    handledAt_ = nowMs;
}

}  // namespace rq810
