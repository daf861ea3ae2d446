#pragma once
// Placeholders of the catalogue texts: %1 .. %9 stand for the arguments in order.

#include <initializer_list>
#include <string>
#include <string_view>

namespace rq810 {

// The pattern with each %N replaced by the N-th argument, wherever it stands. An argument is put
// in as it is, never searched for placeholders itself: values from files and the radio may
// contain "%2". A %N without an argument and a lone % stay as written.
std::string fillIn(std::string_view pattern, std::initializer_list<std::string> args);

}  // namespace rq810
