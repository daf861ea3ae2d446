/*
 * Runs one protocol script as a step-driven state machine, keeps the read/write trace and reads
 * and writes the transfer buffer for variable tokens. ConvComCode cuts a script into two-character
 * tokens. ProtocolCom walks its TX sections, each a burst to send and, after RX, the reply it
 * expects, and tells its driver through action() to pause, clear buffers, send or poll. The driver
 * calls advance() once the action is done and bytesArrived() with what the port delivered. Each
 * burst and reply goes to ComTrace as hex lines, and a mismatch, time-out or error ends the script
 * with ok() false.
 */
#include "comm/interpreter.h"

#include <algorithm>

#include "base/convert.h"
#include "base/error_log.h"
#include "base/errors.h"
#include "image/memory_image.h"

namespace rq810 {

namespace {

// Returned past the last token; it matches no keyword, so the script finishes there.
const std::string NoToken;

// The byte a two-digit token stands for; anything else is a type mismatch.
uint8_t tokenByte(const std::string& token) {
    const int high = token.size() == 2 ? hexDigitValue(token[0]) : -1;
    const int low = token.size() == 2 ? hexDigitValue(token[1]) : -1;
    if (high < 0 || low < 0) {
        raiseError(err::TypeMismatch, "modCommun", "not a byte token: " + token);
    }
    // Two hex digits combine into one byte; for example "1F" gives 1 * 16 + 15 = 31.
    return static_cast<uint8_t>(high * 16 + low);
}

void checkPosition(std::size_t first, std::size_t count) {
    // Positions 0 or 129 with a count of 1 both fall outside 1 .. Size and raise IndexOutOfRange.
    if (first < 1 || first + count - 1 > TransferBuffer::Size) {
        raiseError(err::IndexOutOfRange, "TransferBuffer");
    }
}

}  // namespace

uint8_t TransferBuffer::at(int position) const {
    // A negative position is clamped to 0 before the unsigned cast, so it fails the range check
    // instead of wrapping. The -1 then turns the 1-based position into an array index.
    checkPosition(static_cast<std::size_t>(std::max(position, 0)), 1);
    return bytes[static_cast<std::size_t>(position - 1)];
}

void TransferBuffer::set(int position, uint8_t value) {
    checkPosition(static_cast<std::size_t>(std::max(position, 0)), 1);
    bytes[static_cast<std::size_t>(position - 1)] = value;
}

std::span<uint8_t> TransferBuffer::first(std::size_t count) {
    if (count > Size) {
        raiseError(err::IndexOutOfRange, "TransferBuffer");
    }
    return std::span(bytes).first(count);
}

std::span<const uint8_t> TransferBuffer::first(std::size_t count) const {
    if (count > Size) {
        raiseError(err::IndexOutOfRange, "TransferBuffer");
    }
    return std::span(bytes).first(count);
}

void ComTrace::reset() {
    lines_.clear();
    counter_ = 0;
    notify({true, {}});
}

void ComTrace::addLine(std::string line) {
    if (counter_ >= MaxLines) {
        reset();
    }
    lines_.push_back(std::move(line));
    ++counter_;
    notify({false, lines_.back()});
}

void ComTrace::ComDataShow(bool received, std::span<const uint8_t> bytes) {
    for (std::string& line : traceLines(received, bytes)) {
        addLine(std::move(line));
    }
}

void ComTrace::notify(const Change& change) {
    if (listener_) {
        listener_(change);
    }
}

std::vector<std::string> traceLines(bool received, std::span<const uint8_t> bytes) {
    constexpr std::size_t FirstLineBytes = 4;
    constexpr std::size_t LineBytes = 16;
    auto hex = [](std::span<const uint8_t> part) {
        std::string text;
        for (uint8_t b : part) {
            text += FormatByteDat(b) + " ";
        }
        return text;
    };
    // A burst shorter than four bytes fills only the label line, and an empty burst yields the
    // label alone.
    const std::size_t head = std::min(FirstLineBytes, bytes.size());
    std::vector<std::string> lines{(received ? "Rx: " : "Tx: ") + hex(bytes.first(head))};
    for (std::size_t i = head; i < bytes.size(); i += LineBytes) {
        const std::size_t count = std::min(LineBytes, bytes.size() - i);
        // For example, 22 bytes give the label line with 4 bytes, a seven-space line with 16 bytes
        // and a four-space line with the last 2.
        const char* indent = count == LineBytes ? "       " : "    ";
        lines.push_back(indent + hex(bytes.subspan(i, count)));
    }
    return lines;
}

std::vector<std::string> ConvComCode(std::string_view script) {
    std::vector<std::string> tokens;
    // Only whole pairs are taken: "TX01A" gives TX and 01.
    for (std::size_t i = 0; i + 1 < script.size(); i += 2) {
        tokens.emplace_back(script.substr(i, 2));
    }
    return tokens;
}

// A negative count counts as 0. Counts 0 to 3 give 80, 110, 140 and 170. Counts 4 to 7 cycle on t
// % 3, so 4 gives 160, 5 gives 220 and 6 gives 100. From 8 on the result cycles on t % 5 between
// 160 and 240.
int rxPollCount(int retryCount) {
    const int t = std::max(retryCount, 0);
    if (t <= 3) {
        return 80 + 30 * t;
    }
    if (t <= 7) {
        return 100 + 60 * (t % 3);
    }
    return 160 + 20 * (t % 5);
}

int rxWaitPolls(int retryCount, int pollDelayMs, int slackMs) {
    const int delay = std::max(pollDelayMs, 1);
    // The slack is rounded up to whole polls of a delay clamped to at least 1 ms. For example,
    // retry 0 with a 10 ms delay waits 80 + 1 + 5 = 86 polls.
    const int slackPolls = (std::max(slackMs, 0) + delay - 1) / delay;
    return rxPollCount(retryCount) + 1 + slackPolls;
}

ProtocolCom::ProtocolCom(std::vector<std::string> tokens, ComRunSetup setup)
    : tokens_(std::move(tokens)), setup_(std::move(setup)) {
    // The first action is always a section pause, before any token is examined.
    nextSection();
}

const std::string& ProtocolCom::tokenAt(std::size_t cursor) const {
    return cursor < tokens_.size() ? tokens_[cursor] : NoToken;
}

void ProtocolCom::setAction(ComActionKind kind, int ms, std::vector<uint8_t> bytes) {
    action_ = {kind, std::move(bytes), ms};
}

bool ProtocolCom::guarded(const char* label, const std::function<void()>& body) {
    return guard(setup_.log, label, body);
}

void ProtocolCom::nextSection() {
    stage_ = Stage::Pausing;
    setAction(ComActionKind::Pause, SectionPauseMs);
}

void ProtocolCom::finish() {
    stage_ = Stage::Done;
    setAction(ComActionKind::Finished);
}

void ProtocolCom::fail() {
    guarded("modCommun->ComDataShow", [&] { setup_.trace.addLine(setup_.rxFailedText); });
    ok_ = false;
}

void ProtocolCom::advance() {
    switch (stage_) {
        case Stage::Pausing: {
            const std::string& token = tokenAt(cursor_);
            // TX opens a section, while RF and WF are skipped together with their three following
            // tokens. Anything else, including EN or the end of the tokens, finishes the script.
            if (token == "TX") {
                // An error here ends the script as failed, so a half-run script never counts as
                // a success.
                if (!guarded("modCommun->ProtocolCom", [&] { collectSection(); })) {
                    ok_ = false;
                    finish();
                    return;
                }
                ok_ = true;
                stage_ = Stage::Clearing;
                setAction(ComActionKind::ClearBuffers);
            } else if (token == "RF" || token == "WF") {
                cursor_ += 4;
                nextSection();
            } else {
                finish();
            }
            return;
        }
        case Stage::Clearing:
            // Leftover input is dropped so that the echo and the reply are counted from this burst
            // alone.
            input_.clear();
            // A section with nothing to send goes straight to its receive, or to the next section.
            if (burst_.empty()) {
                afterSend();
                return;
            }
            guarded("modCommun->ComDataShow", [&] { setup_.trace.ComDataShow(false, burst_); });
            stage_ = Stage::Sending;
            setAction(ComActionKind::Send, 0, burst_);
            return;
        case Stage::Sending:
            afterSend();
            return;
        case Stage::Receiving:
            // The poll is counted before the look. With a limit of 86, this allows 85 looks after
            // the free one made in afterSend.
            if (++polls_ >= pollLimit_) {
                fail();
                finish();
                return;
            }
            lookAtInput();
            return;
        case Stage::Done:
            return;
    }
}

int ProtocolCom::pollsLeft() const {
    return stage_ == Stage::Receiving ? pollLimit_ - polls_ : 0;
}

void ProtocolCom::pollsPassed(int count) {
    // The loop stops early once a look takes the reply or the receive fails, because either one
    // leaves Receiving.
    for (; count > 0 && stage_ == Stage::Receiving; --count) {
        advance();
    }
}

void ProtocolCom::lookNow() {
    if (stage_ == Stage::Receiving) {
        lookAtInput();
    }
}

void ProtocolCom::bytesArrived(std::span<const uint8_t> bytes) {
    input_.insert(input_.end(), bytes.begin(), bytes.end());
}

void ProtocolCom::collectSection() {
    burst_.clear();
    expected_.clear();
    // The cursor steps past TX. When the function returns, it rests on the token that ended the
    // section, and the next pause examines that token.
    ++cursor_;
    bool expecting = false;
    for (; cursor_ < tokens_.size(); ++cursor_) {
        const std::string& token = tokens_[cursor_];
        if (expecting) {
            // After RX, only a section keyword ends the expected reply, and every other token, VA
            // included, becomes one expected byte.
            if (token == "TX" || token == "EN" || token == "RF" || token == "WF") {
                return;
            }
            expected_.push_back(token);
        } else if (token == "EN") {
            return;
        } else if (token == "RX") {
            expecting = true;
        } else {
            // A burst holds at most 101 bytes; the next byte raises an error, and that ends the
            // script as failed.
            if (burst_.size() >= static_cast<std::size_t>(MaxBurstBytes)) {
                raiseError(err::IndexOutOfRange, "modCommun", "send burst too long");
            }
            // VA reads the transfer byte at transferIndex_. The index counts on across sections
            // and is reset to 1 only when a receive begins.
            burst_.push_back(token == "VA" ? setup_.transfer.at(transferIndex_++)
                                           : tokenByte(token));
        }
    }
}

void ProtocolCom::afterSend() {
    if (expected_.empty()) {
        nextSection();
        return;
    }
    transferIndex_ = 1;
    polls_ = 0;
    replyTaken_ = false;
    // The poll budget is fixed when the receive starts, and the first look below costs no poll.
    pollLimit_ = rxWaitPolls(setup_.retryCount, setup_.pollDelayMs, setup_.replySlackMs);
    stage_ = Stage::Receiving;
    lookAtInput();
}

void ProtocolCom::lookAtInput() {
    const std::size_t echo = burst_.size();
    const std::size_t n = expected_.size();
    // The input begins with the echo of the burst, so a 4-byte burst expecting 3 reply bytes waits
    // for 7 bytes.
    if (input_.size() < echo + n) {
        setAction(ComActionKind::Poll, setup_.pollDelayMs);
        return;
    }
    const std::vector<uint8_t> reply(input_.begin() + static_cast<std::ptrdiff_t>(echo),
                                     input_.begin() + static_cast<std::ptrdiff_t>(echo + n));
    input_.clear();
    lastReply_ = reply;
    replyTaken_ = true;
    bool matched = false;
    // An error inside this block, such as a non-hex expected token, makes the guard return false
    // and ends the script as failed.
    if (!guarded("modCommun->RxComDat", [&] {
            guarded("modCommun->ComDataShow", [&] { setup_.trace.ComDataShow(true, reply); });
            matched = true;
            // Checking stops at the first mismatch, and any VA bytes before it are already stored
            // in the transfer buffer.
            for (std::size_t j = 0; j < n && matched; ++j) {
                if (expected_[j] == "VA") {
                    setup_.transfer.set(transferIndex_++, reply[j]);
                } else if (reply[j] != tokenByte(expected_[j])) {
                    matched = false;
                }
            }
            if (!matched) {
                fail();
            }
        })) {
        ok_ = false;
        finish();
        return;
    }
    // fail() has already traced the mismatch and cleared ok_, so only the finish remains.
    if (!matched) {
        finish();
        return;
    }
    nextSection();
}

}  // namespace rq810
