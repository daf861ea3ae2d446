#include "base/error_log.h"

#include "base/convert.h"
#include "base/shown_text.h"

namespace rq810 {

std::string formatNoticeTime(const LocalDateTime& t) {
    return dateTimeText(t);
}

std::string droppedNoticesLine(std::size_t dropped) {
    return "---------较早的 " + std::to_string(dropped) + " 行已删除--------";
}

void ErrorLog::append(const std::string& line) {
    if (!loaded_) {
        lines_.clear();
        appended_ = 0;
        dropped_ = 0;
        loaded_ = true;
    }
    // Sources and texts carry paths and values from files: a line shows them, never obeys them.
    lines_.push_back(escapeControls(line));
    ++appended_;
    if (listener_) {
        listener_();
    }
}

// Every report is a header and one line, so whole reports go: no line loses its header.
void ErrorLog::appendHeader() {
    constexpr std::size_t ReportLines = 2;
    if (loaded_ && lines_.size() + ReportLines > NoticeLineLimit) {
        if (dropped_ == 0) {
            lines_.emplace_front();
        }
        while (lines_.size() + ReportLines > NoticeLineLimit) {
            lines_.erase(lines_.begin() + 1, lines_.begin() + 1 + ReportLines);
            dropped_ += ReportLines;
        }
        lines_.front() = droppedNoticesLine(dropped_);
    }
    append("---------" + formatNoticeTime(clock_->now()) + "--------");
}

void ErrorLog::ShowProcErr(std::string_view label, const ErrorInfo& error) {
    lastError_ = error;
    appendHeader();
    std::string line = "    ";
    line += "     错误:  ";
    line += label;
    line += "     出错号:  ";
    line += std::to_string(error.number);
    line += "     出错点:  ";
    line += error.source;
    line += "     出错描述:  ";
    line += ErrNumDes(error.number);
    append(line);
}

void ErrorLog::ShowOptErr(std::string_view text) {
    appendHeader();
    append("        可选功能项:   " + std::string(text));
}

void ErrorLog::ShowChErr(std::string_view text) {
    appendHeader();
    append("        信道信息:   " + std::string(text));
}

void ErrorLog::ShowFileErr(std::string_view text) {
    appendHeader();
    append("        文件:   " + std::string(text));
}

}  // namespace rq810
