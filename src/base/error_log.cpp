/*
 * Builds the notice list as two deques, display lines and their Notice parts, which are always
 * changed together so that index i of one matches index i of the other. Each Show method formats a
 * Chinese line and hands it to report. report puts a time header on it and either queues it while
 * a hold is open or commits it. commit drops whole old reports to stay within NoticeLineLimit,
 * then appends the header and the body. append resets the list after the window was closed and
 * calls the listener.
 */
#include "base/error_log.h"

#include <algorithm>

#include "base/convert.h"
#include "base/shown_text.h"

namespace rq810 {

std::string formatNoticeTime(const LocalDateTime& t) {
    return dateTimeText(t);
}

std::string droppedNoticesLine(std::size_t dropped) {
    return "---------较早的 " + std::to_string(dropped) + " 行已删除--------";
}

std::string rangeSummaryLine(std::size_t values) {
    return "        此电台存储器中有 " + std::to_string(values) +
           " 个值超出范围，已按默认值显示：这是已擦除或未知的电台";
}

void ErrorLog::append(const std::string& line, Notice notice) {
    // After windowClosed, the first line appended empties the list and both counters, so a
    // reopened window starts from nothing.
    if (!loaded_) {
        lines_.clear();
        notices_.clear();
        appended_ = 0;
        dropped_ = 0;
        loaded_ = true;
    }
    // Sources and texts carry paths and values from files: a line shows them, never obeys them.
    lines_.push_back(escapeControls(line));
    notices_.push_back(std::move(notice));
    ++appended_;
    if (listener_) {
        listener_();
    }
}

void ErrorLog::report(std::string body, Notice notice) {
    Report r{"---------" + formatNoticeTime(clock_->now()) + "--------", std::move(body),
             std::move(notice)};
    if (holds_ > 0) {
        held_.push_back(std::move(r));
    } else {
        commit(r);
    }
}

// Every report is a header and one line, so whole reports go: no line loses its header.
void ErrorLog::commit(const Report& r) {
    constexpr std::size_t ReportLines = 2;
    // While the window is not loaded, append is about to clear the list anyway, so no trimming is
    // needed.
    if (loaded_ && lines_.size() + ReportLines > NoticeLineLimit) {
        if (dropped_ == 0) {
            // The first trim adds one slot at the front for the dropped-count line; later trims
            // reuse it, which is why erasing starts at index 1 and leaves the slot in place.
            lines_.emplace_front();
            notices_.emplace_front();
        }
        // Example: at 5000 lines, the slot makes 5001; erasing two reports leaves 4997 and
        // dropped_ 4, and this report brings the list to 4999.
        while (lines_.size() + ReportLines > NoticeLineLimit) {
            lines_.erase(lines_.begin() + 1, lines_.begin() + 1 + ReportLines);
            notices_.erase(notices_.begin() + 1, notices_.begin() + 1 + ReportLines);
            dropped_ += ReportLines;
        }
        lines_.front() = droppedNoticesLine(dropped_);
        notices_.front() = Notice{.kind = Notice::Kind::Dropped, .count = dropped_};
    }
    append(r.header, Notice{.kind = Notice::Kind::Time, .text = r.header});
    append(r.body, r.notice);
}

void ErrorLog::releaseReports() {
    // A release with no open hold is ignored, and a nested release only counts down.
    if (holds_ == 0 || --holds_ > 0) {
        return;
    }
    // The queue is moved out before committing, so the next hold starts with an empty queue.
    std::vector<Report> held = std::move(held_);
    held_.clear();
    const auto values =
        static_cast<std::size_t>(std::count_if(held.begin(), held.end(), [](const Report& r) {
            return r.notice.kind == Notice::Kind::OutOfRange;
        }));
    if (values > 0) {
        // The summary goes first and borrows the first held report's time; it is only reached when
        // something was held, so front() has a report.
        commit({held.front().header, rangeSummaryLine(values),
                Notice{.kind = Notice::Kind::RangeSummary, .count = values}});
    }
    for (const Report& r : held) {
        commit(r);
    }
}

void ErrorLog::ShowProcErr(std::string_view label, const ErrorInfo& error) {
    lastError_ = error;
    std::string line = "    ";
    line += "     错误:  ";
    line += label;
    line += "     出错号:  ";
    line += std::to_string(error.number);
    line += "     出错点:  ";
    line += error.source;
    line += "     出错描述:  ";
    line += ErrNumDes(error.number);
    report(std::move(line),
           Notice{.kind = Notice::Kind::Failure, .text = std::string(label), .error = error});
}

void ErrorLog::ShowOptErr(std::string_view text) {
    report("        可选功能项:   " + std::string(text),
           Notice{.kind = Notice::Kind::Option, .text = std::string(text)});
}

void ErrorLog::ShowRangeErr(std::string_view where, NoticeItem item) {
    std::string place(where);
    place += "->";
    // Copied before the Chinese name is added, so both texts share the "where->" prefix.
    std::string english = place;
    place += item.chinese;
    english += item.english;
    std::string line = "        可选功能项:   出错位置: ";
    line += place;
    line += "     错误类型: 不在范围内";
    report(std::move(line), Notice{.kind = Notice::Kind::OutOfRange,
                                   .text = std::move(place),
                                   .english = std::move(english)});
}

void ErrorLog::ShowChErr(std::string_view text) {
    report("        信道信息:   " + std::string(text),
           Notice{.kind = Notice::Kind::Channel, .text = std::string(text)});
}

void ErrorLog::ShowFileErr(std::string_view text) {
    report("        文件:   " + std::string(text),
           Notice{.kind = Notice::Kind::File, .text = std::string(text)});
}

}  // namespace rq810
