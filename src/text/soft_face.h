#pragma once
// The text catalogue: every caption and message more than one window needs, by fixed entry
// number, filled once per run for the language in force.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rq810 {

class ErrorLog;

namespace lang {
constexpr int SimplifiedChinese = 1;
constexpr int TraditionalChinese = 2;  // known, but carries no texts
constexpr int English = 3;
}  // namespace lang

// Language code normalised: anything other than 1, 2 or 3 counts as 3.
constexpr int normalLanguage(int code) {
    return (code >= 1 && code <= 3) ? code : 3;
}

// Entries 0 .. 445 are the classic catalogue; the entries from AdditionsFirst on carry the texts
// of features added since, each feature in its own block of numbers.
constexpr int AdditionsFirst = 446;
constexpr int SoftFaceTextCount = 890;

// One catalogue entry with its text in both languages that have texts.
struct SoftFaceRow {
    int entry;
    std::string_view english;
    std::string_view chinese;
};

// Every entry that carries a text, in entry order; entries not listed are empty.
std::span<const SoftFaceRow> softFaceRows();

class SoftFaceCatalogue {
  public:
    // An entry outside 0 .. SoftFaceTextCount - 1 raises error 9, as an array index would.
    const std::string& operator[](int entry) const;
    void set(int entry, std::string text);

  private:
    std::array<std::string, SoftFaceTextCount> texts_;
};

// Fills the catalogue for the language, normalising the code first. Languages 1 and
// 3 write every entry except 136 .. 139; language 2 writes nothing. Its failures go to the caller.
void LoadSoftFaceText(SoftFaceCatalogue& SoftFaceText, int& LanguageCode);

// The catalogue texts of the main window: title, menu items by name, toolbar buttons by key and
// the three status bar panels.
struct MainWindowFace {
    std::string title;
    std::vector<std::pair<std::string, std::string>> menuItems;
    std::vector<std::pair<std::string, std::string>> toolButtons;
    std::string statusNotice;
    std::string statusCom;
    std::string statusAddress;
};

// The third panel shows fileNamePanel. Empty result when it fails; the failure is reported.
MainWindowFace SetSoftFace(const SoftFaceCatalogue& SoftFaceText, int ComPortNo,
                           const std::string& fileNamePanel, ErrorLog& log);

}  // namespace rq810
