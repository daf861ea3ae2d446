#pragma once
// The notice list: reports of failures (always in Chinese) and of out-of-range values found while
// decoding an image. The notice window shows it; the core only appends. Beside each line the list
// keeps what the line says apart from its words, so that the window can word it in the interface
// language.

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

// One line of the notice list, in parts.
struct Notice {
    enum class Kind {
        Time,          // text: the whole header line, the same in every language
        Dropped,       // count: the lines that went
        Failure,       // text: the procedure label; error
        Option,        // text: as the caller wrote it
        OutOfRange,    // text: where ("frmDtmf->InitDtmfOpt->组呼码"); english: where in English
        Channel,       // text: as the caller wrote it
        File,          // text: as the caller wrote it
        RangeSummary,  // count: the out-of-range values of one image
    };
    Kind kind = Kind::Time;
    std::string text;
    std::string english;
    ErrorInfo error;
    std::size_t count = 0;
};

// The name of a value in a settings window, as its caption says it in either language.
struct NoticeItem {
    std::string_view english;
    std::string_view chinese;
};

// The line that opens the reports of an image with out-of-range values (always Chinese).
std::string rangeSummaryLine(std::size_t values);

class ErrorLog {
  public:
    explicit ErrorLog(const Clock& clock) : clock_(&clock) {}

    void ShowProcErr(std::string_view label, const ErrorInfo& error);
    void ShowOptErr(std::string_view text);
    void ShowChErr(std::string_view text);
    // A value of the image outside its list, shown as its default: where is the window and
    // procedure that found it ("frmDtmf->InitDtmfOpt").
    void ShowRangeErr(std::string_view where, NoticeItem item);
    // A file the tool keeps (a log, a backup) that it had to deal with.
    void ShowFileErr(std::string_view text);

    // The newest lines, at most NoticeLineLimit; while reports were dropped the first line says
    // how many lines went.
    const std::deque<std::string>& lines() const { return lines_; }
    // The same lines in parts, one for each line.
    const std::deque<Notice>& notices() const { return notices_; }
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

    // Reports made between these wait; released, they come after one report counting the
    // out-of-range values among them, when there are any, so that an erased radio's many
    // notices open with what they mean. Holds nest.
    void holdReports() { ++holds_; }
    void releaseReports();

  private:
    struct Report {
        std::string header;
        std::string body;
        Notice notice;
    };
    void report(std::string body, Notice notice);
    void commit(const Report& r);
    void append(const std::string& line, Notice notice);

    const Clock* clock_;
    std::deque<std::string> lines_;
    std::deque<Notice> notices_;
    std::vector<Report> held_;
    int holds_ = 0;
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
