#pragma once
// The notice list's lines worded in the interface language. The list itself stays Chinese; the
// notice window shows each line through here, so an English user reads English lines that still
// name the procedure labels support asks for.

#include <string>

#include "base/error_log.h"

namespace rq810 {

// The line of notice in the language (1 Simplified Chinese, 2 Traditional Chinese, 3 English;
// any other code counts as English). Both Chinese codes give the list's own line.
std::string noticeLineIn(const Notice& notice, int language);

// English description of a run-time error number; empty for numbers without one.
std::string errorDescriptionInEnglish(int code);

}  // namespace rq810
