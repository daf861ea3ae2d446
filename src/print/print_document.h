#pragma once
// The printed document: what the user chose to print, and the tables and texts of it in the
// interface language, built from the workspace. Drawing it on paper is the print library's job;
// everything it shows is decided here, so the desktop tool and the command line print the same.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rq810 {

class Workspace;

// What goes on paper, in the order printed: radio information, left channels, right channels,
// radio-wide settings, DTMF, 2-Tone, MSK.
struct PrintChoice {
    bool radioInfo = true;
    bool leftChannels = true;
    bool rightChannels = true;
    // Every position of a channel group instead of the open channels only.
    bool allPositions = false;
    bool settings = false;
    bool dtmf = false;
    bool twoTone = false;
    bool msk = false;

    bool operator==(const PrintChoice&) const = default;
    bool anything() const {
        return radioInfo || leftChannels || rightChannels || settings || dtmf || twoTone || msk;
    }
};

// The choice as a list of words: info, left, right, settings, dtmf, 2tone, msk, and all for
// every position; "channels" reads as left and right. An unknown word gives nothing.
std::string printChoiceWords(const PrintChoice& choice);
std::optional<PrintChoice> parsePrintChoice(std::string_view words);

// The captions of the choice dialog in the interface language.
struct PrintChoiceCaptions {
    std::string title;
    std::string items;
    std::string radioInfo;
    std::string leftChannels;
    std::string rightChannels;
    std::string openOnly;
    std::string allPositions;
    std::string settings;
    std::string dtmf;
    std::string twoTone;
    std::string msk;
    std::string print;
    std::string cancel;
};
PrintChoiceCaptions printChoiceCaptions(Workspace& ws);

// The last choice, kept in section Print of the settings file; the default choice without one.
PrintChoice loadPrintChoice(const Workspace& ws);
void storePrintChoice(const Workspace& ws, const PrintChoice& choice);

// One table: a heading, the column titles (repeated on every page it spans; none for an empty
// list) and rows of cell texts. Widths are relative column weights.
struct PrintTable {
    std::string title;
    std::vector<std::string> header;
    std::vector<int> widths;
    std::vector<std::vector<std::string>> rows;
};

struct PrintDocument {
    // The data file's name without folder and extension: the print job's name.
    std::string name;
    // Page header: the data file's name, the band, the date of printing.
    std::string fileText;
    std::string bandText;
    std::string dateText;
    // Page footer with %1 for the page number and %2 for the page count.
    std::string pageText;
    std::vector<PrintTable> tables;
};

// The document of the workspace's working copies as the windows show them.
PrintDocument BuildPrintDocument(Workspace& ws, const PrintChoice& choice);

// The footer of one page: "Page 2 of 5".
std::string pageFooterText(const PrintDocument& document, int page, int pageCount);

// Catalogue entries of printing.
namespace printtext {
constexpr int Printing = 105;
constexpr int PrintFailed = 106;
constexpr int SelectContent = 142;
constexpr int Item = 143;
constexpr int RadioSettings = 145;
constexpr int Print = 147;
constexpr int Cancel = 148;
constexpr int Dtmf = 294;
constexpr int TwoTone = 295;
constexpr int PageOf = 570;
constexpr int OpenOnly = 571;
constexpr int AllPositions = 572;
constexpr int Mode = 573;
constexpr int Value = 574;
}  // namespace printtext

}  // namespace rq810
