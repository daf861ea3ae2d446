/*
 * Counts stop requests, keeping the last signal, and derives from them where transfers stop and
 * the run's exit status.
 */
#include "comm/stop_request.h"

namespace rq810 {

namespace {
constexpr int SignalStatusBase = 128;
}  // namespace

void StopRequests::request(int signal) {
    ++count_;
    signal_ = signal;
}

bool StopRequests::cutsAtBlock(StopTarget target) const {
    return count_ >= (target == StopTarget::WriteJob ? 2 : 1);
}

int StopRequests::exitStatus(bool allSucceeded, bool cutShort) const {
    if (cutShort && count_ > 1) {
        // SIGINT is 2, so a run it cuts short exits with 130.
        return SignalStatusBase + signal_;
    }
    return allSucceeded ? 0 : 1;
}

}  // namespace rq810
