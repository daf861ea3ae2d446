#pragma once
// The notice list: reports of failures (always in Chinese) and of out-of-range values found while
// decoding an image. The notice window shows it; the core only appends.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "base/platform.h"

namespace rq810 {

std::string formatNoticeTime(const LocalDateTime& t);

// The most lines the notice list holds. A session that raises notices read after read would
// otherwise grow the list, and the time each new line costs, without end.
constexpr std::size_t NoticeLineLimit = 5000;

// The line that takes the place of the oldest reports once the list is full (always Chinese, as
// every notice is).
std::string droppedNoticesLine(std::size_t dropped);

class ErrorLog {
  public:
    explicit ErrorLog(const Clock& clock) : clock_(&clock) {}

    void ShowProcErr(std::string_view label, const ErrorInfo& error);
    void ShowOptErr(std::string_view text);
    void ShowChErr(std::string_view text);
    // A file the tool keeps (a log, a backup) that it had to deal with.
    void ShowFileErr(std::string_view text);

    // The newest lines, at most NoticeLineLimit; while reports were dropped the first line says
    // how many lines went.
    const std::deque<std::string>& lines() const { return lines_; }
    // Lines appended since the window was loaded, dropped ones included.
    std::size_t appended() const { return appended_; }
    // Of those, the oldest lines no longer in the list.
    std::size_t dropped() const { return dropped_; }
    // The failure of the newest ShowProcErr report, for callers that word it themselves.
    const ErrorInfo& lastError() const { return lastError_; }
    // Index of the selected (newest) line, -1 while the list is empty.
    int selectedLine() const { return static_cast<int>(lines_.size()) - 1; }

    // The notice window was closed: the next report loads it again with an empty list.
    void windowClosed() { loaded_ = false; }
    bool windowLoaded() const { return loaded_; }

    // Called after every appended line; the notice window shows itself from here.
    void setListener(std::function<void()> listener) { listener_ = std::move(listener); }

  private:
    void append(const std::string& line);
    void appendHeader();

    const Clock* clock_;
    std::deque<std::string> lines_;
    std::size_t appended_ = 0;
    std::size_t dropped_ = 0;
    ErrorInfo lastError_;
    bool loaded_ = false;
    std::function<void()> listener_;
};

// Runs body; a failure is reported with label and swallowed. Returns whether body completed.
template <class F>
bool guard(ErrorLog& log, std::string_view label, F&& body) noexcept {
    try {
        body();
        return true;
    } catch (...) {
        try {
            log.ShowProcErr(label, classifyError(std::current_exception()));
        } catch (...) {
            // A report is best effort; losing one must not stop the tool.
        }
        return false;
    }
}

// As guard, for a procedure with a result: a failure gives fallback.
template <class R, class F>
R guardOr(ErrorLog& log, std::string_view label, R fallback, F&& body) noexcept {
    R result = fallback;
    if (!guard(log, label, [&] { result = body(); })) {
        return fallback;
    }
    return result;
}

}  // namespace rq810
