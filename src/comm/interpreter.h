#pragma once
// The protocol interpreter: runs one script against the radio without touching a port. It is a
// state machine that names the next action (pause, clear the port buffers, send bytes, wait one
// poll) and is told what happened (the action was carried out, bytes arrived). The serial layer
// and the tests drive it; it never sleeps.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rq810 {

class ErrorLog;

// The bytes through which a script's variable tokens pass, numbered from 1. It keeps its contents
// between scripts: the caller fills it before a write block and empties it after a read block.
struct TransferBuffer {
    static constexpr std::size_t Size = 128;
    std::array<uint8_t, Size> bytes{};

    // Positions outside 1 .. Size raise error 9.
    uint8_t at(int position) const;
    void set(int position, uint8_t value);
    std::span<uint8_t> first(std::size_t count);
    std::span<const uint8_t> first(std::size_t count) const;
};

// The hexadecimal trace of the read/write window: its lines and line counter.
class ComTrace {
  public:
    static constexpr int MaxLines = 3000;

    struct Change {
        bool cleared = false;  // the list was emptied; otherwise line was appended
        std::string line;
    };

    // Empties the list and the counter; a read or write starts with it.
    void reset();
    // Appends one line and selects it. A line beyond MaxLines empties the list first.
    void addLine(std::string line);
    // The bytes as trace lines, labelled "Rx: " or "Tx: ".
    void ComDataShow(bool received, std::span<const uint8_t> bytes);

    const std::vector<std::string>& lines() const { return lines_; }
    int lineCounter() const { return counter_; }
    int selectedLine() const { return static_cast<int>(lines_.size()) - 1; }

    // Hears every change; the read/write window mirrors the list from here.
    void setListener(std::function<void(const Change&)> listener) {
        listener_ = std::move(listener);
    }

  private:
    void notify(const Change& change);

    std::vector<std::string> lines_;
    int counter_ = 0;
    std::function<void(const Change&)> listener_;
};

// The trace lines of one burst: the label and four bytes, then sixteen bytes per line.
std::vector<std::string> traceLines(bool received, std::span<const uint8_t> bytes);

// A script cut into two-character tokens; an odd last character is ignored.
std::vector<std::string> ConvComCode(std::string_view script);

// Polls a receive waits (plus one) before it gives up, by the number of failures so far.
int rxPollCount(int retryCount);

constexpr int SectionPauseMs = 5;
constexpr int MaxBurstBytes = 101;
// Added to every reply wait. The poll budget is a lower bound: a USB serial adapter holds bytes
// for up to 16 ms and a busy machine wakes the tool late, so a reply this much later than its
// budget still completes its step instead of costing a whole retry.
constexpr int ReplySlackMs = 50;

// Polls a receive waits before it gives up: the budget of the retry counter, plus one, plus the
// slack in polls of pollDelayMs.
int rxWaitPolls(int retryCount, int pollDelayMs, int slackMs);

enum class ComActionKind {
    Pause,         // wait ms before the next section or the end
    ClearBuffers,  // discard what waits in the port's input and output buffers
    Send,          // write bytes to the port in one piece
    Poll,          // wait ms (the poll delay) for the reply
    Finished,      // the script has ended; ok() tells how
};

struct ComAction {
    ComActionKind kind = ComActionKind::Finished;
    std::vector<uint8_t> bytes;
    int ms = 0;
};

struct ComRunSetup {
    ErrorLog& log;
    ComTrace& trace;
    TransferBuffer& transfer;
    int retryCount = 0;
    int pollDelayMs = 1;
    // The trace line of a missing, short or wrong reply.
    std::string rxFailedText;
    int replySlackMs = ReplySlackMs;
};

class ProtocolCom {
  public:
    ProtocolCom(std::vector<std::string> tokens, ComRunSetup setup);

    // What the driver has to do now.
    const ComAction& action() const { return action_; }
    // The action in force has been carried out (for Pause and Poll: its time has passed).
    void advance();
    // Bytes read from the port; they wait until the next look at the input.
    void bytesArrived(std::span<const uint8_t> bytes);

    // For drivers that wait on events instead of waking for every poll: the polls still to wait
    // in the receive in force (0 outside a receive); pollsPassed(n) counts n polls at once, as n
    // calls of advance() would; lookNow() looks at the input without counting a poll, so a reply
    // is taken as soon as it is complete.
    int pollsLeft() const;
    void pollsPassed(int count);
    void lookNow();

    bool finished() const { return action_.kind == ComActionKind::Finished; }
    // The status flag: false once a receive or an error has failed the script.
    bool ok() const { return ok_; }
    // Polls waited in the current or last receive.
    int pollsWaited() const { return polls_; }
    // The reply of the last complete receive, whether it matched or not.
    const std::vector<uint8_t>& lastReply() const { return lastReply_; }
    // The section in hand: the bytes of its reply, and those awaited with the echo first.
    std::size_t replyLength() const { return expected_.size(); }
    std::size_t bytesAwaited() const { return burst_.size() + expected_.size(); }
    // Whether the receive in hand, or the last one, took its reply (matched or not) rather than
    // running out of polls.
    bool replyTaken() const { return replyTaken_; }

  private:
    enum class Stage { Pausing, Clearing, Sending, Receiving, Done };

    void nextSection();
    void collectSection();
    void afterSend();
    void lookAtInput();
    void compareReply();
    void fail();
    void finish();
    void setAction(ComActionKind kind, int ms = 0, std::vector<uint8_t> bytes = {});
    const std::string& tokenAt(std::size_t cursor) const;
    bool guarded(const char* label, const std::function<void()>& body);

    std::vector<std::string> tokens_;
    ComRunSetup setup_;
    std::size_t cursor_ = 0;
    int transferIndex_ = 1;
    std::vector<uint8_t> burst_;
    std::vector<std::string> expected_;
    std::vector<uint8_t> input_;
    std::vector<uint8_t> lastReply_;
    int polls_ = 0;
    int pollLimit_ = 0;
    bool ok_ = true;
    bool replyTaken_ = false;
    Stage stage_ = Stage::Pausing;
    ComAction action_;
};

}  // namespace rq810
