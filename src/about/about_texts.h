#pragma once
// The texts of the About box for the language in force. Traditional Chinese has none: the box
// then keeps its designed captions.

#include <optional>
#include <string>

namespace rq810 {

class Workspace;

constexpr const char* SoftVersion = "V1.6";
constexpr const char* SoftReleaseDate = "2016.03.25";

struct AboutTexts {
    std::string windowTitle;
    std::string title;     // lblTitle
    std::string ok;        // cmdOK
    std::string useRange;  // lblUseRange
    std::string version;   // lblVersion
    std::string release;   // lblRelease
};

std::optional<AboutTexts> aboutTexts(const Workspace& ws);

}  // namespace rq810
