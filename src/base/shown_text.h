#pragma once
// Values read from files, settings or the command line, made safe to show. A terminal takes
// control characters and escape sequences as commands, and a message box or notice line loses
// its shape to a line break; shown escaped, the value says what it holds.

#include <string>
#include <string_view>

namespace rq810 {

// text with every control character (C0, DEL, and C1 as UTF-8), every invisible character that
// hides in or reorders a text (zero-width space U+200B, byte-order mark U+FEFF, the direction
// marks U+200E, U+200F, U+202A-U+202E, U+2066-U+2069; each of their UTF-8 bytes) and every byte
// that is no part of valid UTF-8 written as \xNN (two lowercase hexadecimal digits); everything
// else, Chinese and the no-break space included, stays as it is. Escaping an escaped text changes
// nothing.
std::string escapeControls(std::string_view text);
// Whether text is valid UTF-8 throughout, by the same rule.
bool isValidUtf8(std::string_view text);

}  // namespace rq810
