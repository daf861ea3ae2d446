/*
 * Copies the pattern in one left-to-right pass, putting the matching argument in place of each %1
 * .. %9 and skipping its digit.
 */
#include "text/fill_in.h"

namespace rq810 {

std::string fillIn(std::string_view pattern, std::initializer_list<std::string> args) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        const auto index = static_cast<std::size_t>(next - '1');
        // With one argument, "%2" fails index < size, so both characters are copied.
        if (pattern[i] == '%' && next >= '1' && next <= '9' && index < args.size()) {
            out += *(args.begin() + index);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace rq810
