#pragma once
// Reading a number out of whatever the user typed: the digits of a text, with everything around
// them dropped. Shared by the frequency boxes of the channel editor and the 2-Tone boxes.

#include <string_view>

namespace rq810 {

// The decimal digits among the first nine characters of text, in their order, read as one whole
// number; that number when it is greater than 1, else fallback. "1500.0Hz" gives 15000, "0.1s"
// gives fallback (its digits read 1). Nine digits always fit, so it cannot fail.
int GetStrDat(std::string_view text, int fallback);

}  // namespace rq810
