#pragma once
// The installed settings template, built into the programs, for runs that find no settings file.

#include <string_view>

namespace rq810 {

std::string_view builtinSettingsTemplate();

}  // namespace rq810
