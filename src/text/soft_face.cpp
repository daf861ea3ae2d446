/*
 * Holds the catalogue texts in a fixed array of SoftFaceTextCount strings whose accessors check
 * the entry and raise IndexOutOfRange outside it. LoadSoftFaceText normalises the language code,
 * empties the entries outside 136 .. 139 and then writes each listed row's text for that language.
 * SetSoftFace reads fixed entries into the main window's title, named menu items, toolbar buttons
 * and status panels, and returns an empty face when any step fails.
 */
#include "text/soft_face.h"

#include "base/error_log.h"
#include "base/errors.h"
#include "text/soft_face_entries.h"

namespace rq810 {

namespace {

// Never written by the fill: they stay empty in every language.
constexpr int UntouchedFirst = 136;
constexpr int UntouchedLast = 139;

struct NamedEntry {
    const char* name;
    int entry;
};

// Pairs each menu object name with its entry; menuItems keep this order, followed by
// AddedMenuEntries.
constexpr NamedEntry MenuEntries[] = {
    {"mnuFile", 20},        {"mnuFileNew", 21},   {"mnuFileOpen", 22},     {"mnuFileSave", 23},
    {"mnuFileSaveAs", 24},  {"mnuPrintFile", 43}, {"mnuExit", 25},         {"mnuProgram", 26},
    {"mnuReadFre", 27},     {"mnuWriteFre", 28},  {"mnuReadWriteFre", 48}, {"mnuAddFre", 44},
    {"mnuTestMode", 40},    {"mnuTestFre", 41},   {"mnuBatchTestVal", 42}, {"mnuOption", 29},
    {"mnuModel", 39},       {"mnuFunc", 30},      {"mnuDtmf", 45},         {"mnuKeySet", 46},
    {"mnuMcuVer", 49},      {"mnuChLock", 47},    {"mnuSet", 31},          {"mnuCommunicate", 32},
    {"mnuLangSetting", 33}, {"mnuLangSel0", 34},  {"mnuLangSel1", 57},     {"mnuLangSel2", 35},
    {"mnuHelp", 36},        {"mnuHelpTopic", 37}, {"mnuAboutSoft", 38},
};

// Menu items of features added since.
constexpr NamedEntry AddedMenuEntries[] = {
    {"mnuImportChannels", 563},
    {"mnuExportChannels", 564},
};

constexpr NamedEntry ToolButtonEntries[] = {
    {"FileNew", 0}, {"FileOpen", 1}, {"FileSave", 2}, {"Read", 3}, {"Write", 4},
    {"Com", 5},     {"Print", 8},    {"Help", 6},     {"Exit", 7},
};

// Both the reader and set go through here, so entry -1 or 890 raises rather than touching texts_.
void checkEntry(int entry) {
    if (entry < 0 || entry >= SoftFaceTextCount) {
        raiseError(err::IndexOutOfRange, "SoftFaceText",
                   "catalogue entry " + std::to_string(entry));
    }
}

}  // namespace

const std::string& SoftFaceCatalogue::operator[](int entry) const {
    checkEntry(entry);
    return texts_[static_cast<std::size_t>(entry)];
}

void SoftFaceCatalogue::set(int entry, std::string text) {
    checkEntry(entry);
    texts_[static_cast<std::size_t>(entry)] = std::move(text);
}

void LoadSoftFaceText(SoftFaceCatalogue& SoftFaceText, int& LanguageCode) {
    LanguageCode = normalLanguage(LanguageCode);
    // Returns before any write: the catalogue keeps its earlier texts, empty if never loaded.
    if (LanguageCode == lang::TraditionalChinese) {
        return;
    }
    const bool chinese = LanguageCode == lang::SimplifiedChinese;
    // Clearing first means an entry without a row is empty even when a previous load in the other
    // language had filled it.
    for (int entry = 0; entry < SoftFaceTextCount; ++entry) {
        if (entry < UntouchedFirst || entry > UntouchedLast) {
            SoftFaceText.set(entry, {});
        }
    }
    for (const SoftFaceRow& row : softFaceRows()) {
        // Each row's entry passes the same check as any caller's, so a row outside the catalogue
        // raises to the caller.
        SoftFaceText.set(row.entry, std::string(chinese ? row.chinese : row.english));
    }
}

MainWindowFace SetSoftFace(const SoftFaceCatalogue& SoftFaceText, int ComPortNo,
                           const std::string& fileNamePanel, ErrorLog& log) {
    // An out-of-range entry raised inside the lambda ends in the empty default MainWindowFace.
    return guardOr(log, "mdimoduMain->SetSoftFace", MainWindowFace{}, [&] {
        const SoftFaceCatalogue& text = SoftFaceText;
        MainWindowFace face;
        face.title = text[text::RadioSoftware];
        for (const NamedEntry& item : MenuEntries) {
            face.menuItems.emplace_back(item.name, text[item.entry]);
        }
        for (const NamedEntry& item : AddedMenuEntries) {
            face.menuItems.emplace_back(item.name, text[item.entry]);
        }
        for (const NamedEntry& button : ToolButtonEntries) {
            face.toolButtons.emplace_back(button.name, text[button.entry]);
        }
        face.statusNotice = text[text::Ready];
        // The port number follows COM: port 3 gives "COM3".
        face.statusCom = "COM" + std::to_string(ComPortNo);
        face.statusAddress = fileNamePanel;
        return face;
    });
}

}  // namespace rq810
