#include "comm/radio_watch.h"

namespace rq810 {

// The absence counts from the moment the radio was last seen, so probes a little late on a busy
// machine do not stretch it.
bool RadioWatch::probed(bool answered, int64_t nowMs) {
    if (!handled_) {
        return answered;
    }
    if (answered) {
        lastSeen_ = nowMs;
        return false;
    }
    if (nowMs - lastSeen_ >= AwayMs) {
        handled_ = false;
    }
    return false;
}

void RadioWatch::handled(int64_t nowMs) {
    handled_ = !again_;
    lastSeen_ = nowMs;
}

}  // namespace rq810
