/*
 * Converts between UTF-8 text and paths by copying the bytes through std::u8string, so no code
 * page is applied.
 */
#include "base/path_text.h"

namespace rq810 {

std::filesystem::path pathFromUtf8(std::string_view text) {
    return {std::u8string(text.begin(), text.end())};
}

std::string utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

}  // namespace rq810
