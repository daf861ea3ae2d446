// The protocol interpreter fed arbitrary radio bytes: each script of the read and write
// operations runs to its end against a peer that answers with the input, split into bursts that
// arrive after the sends and during the polls. No crash, every run ends, and no script succeeds
// on fewer bytes than its receives expect.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "base/error_log.h"
#include "base/platform.h"
#include "comm/interpreter.h"
#include "comm/protocol_script.h"

namespace {

constexpr int StepLimit = 200000;

// The input as the radio's side of the line: the first bytes choose the script, the rest are
// the bursts, each led by its length.
class Input {
  public:
    explicit Input(std::span<const uint8_t> data) : data_(data) {}
    uint8_t byte() { return at_ < data_.size() ? data_[at_++] : 0; }
    std::vector<uint8_t> burst() {
        const std::size_t length = std::min<std::size_t>(byte(), data_.size() - at_);
        std::vector<uint8_t> b(data_.begin() + static_cast<std::ptrdiff_t>(at_),
                               data_.begin() + static_cast<std::ptrdiff_t>(at_ + length));
        at_ += length;
        return b;
    }
    bool empty() const { return at_ >= data_.size(); }

  private:
    std::span<const uint8_t> data_;
    std::size_t at_ = 0;
};

std::size_t expectedBytes(const std::vector<std::string>& tokens) {
    std::size_t count = 0;
    bool receiving = false;
    for (const std::string& t : tokens) {
        if (t == "TX" || t == "EN") {
            receiving = false;
        } else if (t == "RX") {
            receiving = true;
        } else if (receiving) {
            ++count;
        }
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in({data, size});
    // Two statements: the high byte is read first whatever order the compiler picks.
    const unsigned high = in.byte();
    const unsigned low = in.byte();
    const uint16_t start = static_cast<uint16_t>((high << 8 | low) & 0x1FFF);
    const uint16_t end = static_cast<uint16_t>(std::min(start + in.byte(), 0x1FFF));
    const rq810::ProtocolOperation operation =
        in.byte() % 2 ? rq810::buildReadOperation(start, end)
                      : rq810::buildWriteOperation(start, end, in.byte() % 3);
    const rq810::ProtocolStep& step = operation.step(1 + in.byte() % operation.stepCount());
    const int retryCount = in.byte() % 12;

    rq810::FixedClock clock;
    rq810::ErrorLog log(clock);
    rq810::ComTrace trace;
    rq810::TransferBuffer transfer;
    for (std::size_t i = 0; i < rq810::TransferBuffer::Size; ++i) {
        transfer.bytes[i] = static_cast<uint8_t>(i);
    }
    const std::vector<std::string> tokens = rq810::ConvComCode(step.script);
    rq810::ProtocolCom com(tokens, {log, trace, transfer, retryCount, 1, "Rx: failed"});
    std::size_t delivered = 0;
    int steps = 0;
    for (; !com.finished() && steps < StepLimit; ++steps) {
        const rq810::ComActionKind kind = com.action().kind;
        if ((kind == rq810::ComActionKind::Send || kind == rq810::ComActionKind::Poll) &&
            !in.empty()) {
            const std::vector<uint8_t> burst = in.burst();
            delivered += burst.size();
            com.bytesArrived(burst);
            if (kind == rq810::ComActionKind::Poll && in.byte() % 2) {
                com.lookNow();
                continue;
            }
        }
        com.advance();
    }
    if (steps >= StepLimit) {
        std::abort();  // the script never ended
    }
    if (com.ok() && delivered < expectedBytes(tokens)) {
        std::abort();  // a success without the bytes it expects
    }
    return 0;
}
