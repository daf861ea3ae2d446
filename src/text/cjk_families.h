#pragma once
// Font families that draw Chinese, tried in this order wherever the tool sets text (windows and
// printed pages): common CJK families of free systems.

#include <array>

namespace rq810 {

inline constexpr std::array<const char*, 6> ChineseFontFamilies{
    "WenQuanYi Micro Hei", "Noto Sans CJK SC",  "Source Han Sans SC",
    "Droid Sans Fallback", "WenQuanYi Zen Hei", "AR PL UMing CN"};

}  // namespace rq810
