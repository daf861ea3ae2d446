#pragma once
// Picking a window text for the language in force from its English and Simplified Chinese forms.
// Language 2 carries no texts, so it picks the empty string.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "text/soft_face.h"

namespace rq810 {

struct BilingualText {
    std::string_view english;
    std::string_view chinese;
};

class FaceTextPicker {
  public:
    // Any code other than 1, 2 or 3 counts as English.
    explicit FaceTextPicker(int languageCode) : language_(languageCode) {}

    std::string operator()(BilingualText t) const {
        if (language_ == lang::TraditionalChinese) {
            return {};
        }
        return std::string(language_ == lang::SimplifiedChinese ? t.chinese : t.english);
    }
    template <std::size_t N>
    std::array<std::string, N> operator()(const std::array<BilingualText, N>& texts) const {
        std::array<std::string, N> out;
        for (std::size_t i = 0; i < N; ++i) {
            out[i] = (*this)(texts[i]);
        }
        return out;
    }

  private:
    int language_;
};

}  // namespace rq810
