#pragma once
// The captions and fixed list items of the channel window in the two languages that have texts.

#include <span>
#include <string_view>

namespace rq810 {

class ErrorLog;
struct ChMemState;

struct ChMemFaceRow {
    int entry;
    std::string_view english;
    std::string_view chinese;
};

// Every entry that carries a text, in entry order; entries not listed are empty.
std::span<const ChMemFaceRow> chMemFaceRows();

// Fills chMem.ChMemFaceText for the language in force: language 1 Chinese, 3 English,
// language 2 writes nothing.
void InitChMemFaceSeq(ChMemState& chMem, int LanguageCode, ErrorLog& log);

}  // namespace rq810
