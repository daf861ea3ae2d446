#pragma once
// Typed decimal numbers scaled exactly: the digits of the text are shifted, never a binary
// fraction multiplied, so "145.024995" scaled by 10^5 is exactly 14502499.5 before it is rounded.

#include <cstdint>
#include <optional>
#include <string_view>

namespace rq810 {

// The number of a numeric text (see isNumeric) times 10^places, rounded to the nearest whole
// number with halves to even. Missing when the text is no number or the result reaches 10^18.
std::optional<int64_t> scaledDecimal(std::string_view text, int places);
// Whether the number of a numeric text has no non-zero digit beyond places decimals, so that
// scaledDecimal drops nothing. False for a text that is no number.
bool fitsDecimalPlaces(std::string_view text, int places);
// The number of a plain decimal text (a sign, digits and one point; no blanks, no exponent) in
// units of 10^-places, when it has no non-zero digit beyond them: whether a file's value is kept
// exactly as given. Missing otherwise, and when the result reaches 10^18.
std::optional<int64_t> exactDecimal(std::string_view text, int places);

}  // namespace rq810
