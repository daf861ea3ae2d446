#pragma once
// The captions and list items of the system settings window in the two languages that have
// texts; the channel editor takes its scrambler captions from the same table.

#include <span>
#include <string_view>

namespace rq810 {

class ErrorLog;
struct SysSetState;

struct SysSetFaceRow {
    int entry;
    std::string_view english;
    std::string_view chinese;
};

// Every entry that carries a text, in entry order; entries not listed are empty.
std::span<const SysSetFaceRow> sysSetFaceRows();

// Fills sysset.SysSetFaceText for the language in force: language 1 Chinese, 3 English,
// language 2 writes nothing.
void InitSysSetFaceSeq(SysSetState& sysset, int LanguageCode, ErrorLog& log);

}  // namespace rq810
