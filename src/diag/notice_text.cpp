/*
 * Words a notice in Chinese or English for the notice window. Each notice kind picks a catalogue
 * entry from the soft-face rows and fills in the notice's values with fillIn. A failure adds the
 * error number, the source and a description in the chosen language. noticeLineIn then escapes
 * control characters, so a value shown in a line cannot act on the display.
 */
#include "diag/notice_text.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/errors.h"
#include "base/shown_text.h"
#include "text/fill_in.h"
#include "text/soft_face.h"

namespace rq810 {

namespace {

namespace entry {
// Catalogue entries looked up by catalogueText, one per notice wording.
constexpr int RangeSummary = 870;
constexpr int Option = 871;
constexpr int OutOfRange = 872;
constexpr int Channel = 873;
constexpr int File = 874;
constexpr int Failure = 875;
constexpr int Dropped = 876;
}  // namespace entry

// The indent of a report's line below its header, and of a failure's line.
constexpr std::string_view BodyIndent = "        ";
// One space deeper than BodyIndent.
constexpr std::string_view FailureIndent = "         ";
// A dropped-notices line is framed by these dashes instead of being indented.
constexpr std::string_view HeaderDashesBefore = "---------";
constexpr std::string_view HeaderDashesAfter = "--------";

struct Description {
    int code;
    std::string_view text;
};

// The failures the tool's own work can raise, and the few a platform component reports.
constexpr std::array<Description, 29> EnglishDescriptions{{
    {5, "Invalid procedure call or argument"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {9, "Index out of range"},
    {11, "Division by zero"},
    {13, "Type mismatch"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {57, "Device I/O error"},
    {58, "File already exists"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {75, "Path/File access error"},
    {76, "Path not found"},
    {91, "Object variable not set"},
    {94, "Invalid use of Null"},
    {380, "Invalid property value"},
    {381, "Invalid property array index"},
    {424, "Object required"},
    {438, "Object doesn't support this property or method"},
    {482, "Printer error"},
    {31001, "Out of memory"},
    {31036, "Error saving to file"},
    {31037, "Error loading from file"},
}};

// normalLanguage maps the code first; only the two Chinese codes give true, and anything else is
// worded in English.
bool chinese(int language) {
    const int code = normalLanguage(language);
    return code == lang::SimplifiedChinese || code == lang::TraditionalChinese;
}

std::string_view catalogueText(int entry, bool inChinese) {
    const auto rows = softFaceRows();
    // lower_bound needs softFaceRows sorted by entry. A missing entry gives an empty text to fill
    // in.
    const auto row = std::lower_bound(rows.begin(), rows.end(), entry,
                                      [](const SoftFaceRow& r, int e) { return r.entry < e; });
    if (row == rows.end() || row->entry != entry) {
        return {};
    }
    return inChinese ? row->chinese : row->english;
}

std::string body(std::string_view indent, int entry, bool inChinese,
                 std::initializer_list<std::string> args) {
    std::string line(indent);
    line += fillIn(catalogueText(entry, inChinese), args);
    return line;
}

std::string worded(const Notice& n, bool inChinese) {
    using Kind = Notice::Kind;
    switch (n.kind) {
        case Kind::Time:
            // A time line is shown as stored, untranslated.
            return n.text;
        case Kind::Dropped: {
            std::string line(HeaderDashesBefore);
            // With a count of 3, the line is the first dashes, the entry's text with 3 filled in,
            // and the closing dashes.
            line += fillIn(catalogueText(entry::Dropped, inChinese), {std::to_string(n.count)});
            line += HeaderDashesAfter;
            return line;
        }
        case Kind::Failure:
            // The text, the error number, the source and a description fill the entry in that
            // order. Chinese uses ErrNumDes and English the table above; an unlisted number gives
            // an empty English description.
            return body(FailureIndent, entry::Failure, inChinese,
                        {n.text, std::to_string(n.error.number), n.error.source,
                         inChinese ? ErrNumDes(n.error.number)
                                   : errorDescriptionInEnglish(n.error.number)});
        case Kind::Option:
            return body(BodyIndent, entry::Option, inChinese, {n.text});
        case Kind::OutOfRange:
            // The OutOfRange entry is filled first with the Chinese or English text, and its
            // result then fills the Option entry.
            return body(BodyIndent, entry::Option, inChinese,
                        {fillIn(catalogueText(entry::OutOfRange, inChinese),
                                {inChinese ? n.text : n.english})});
        case Kind::Channel:
            return body(BodyIndent, entry::Channel, inChinese, {n.text});
        case Kind::File:
            return body(BodyIndent, entry::File, inChinese, {n.text});
        case Kind::RangeSummary:
            return body(BodyIndent, entry::RangeSummary, inChinese, {std::to_string(n.count)});
    }
    // Reached only for a kind outside the enumerators; the raw text is shown.
    return n.text;
}

}  // namespace

std::string noticeLineIn(const Notice& notice, int language) {
    // As the list does: a line shows the values it names, never obeys them.
    return escapeControls(worded(notice, chinese(language)));
}

std::string errorDescriptionInEnglish(int code) {
    // A linear search over the table; a code not listed gives an empty string.
    const auto* found = std::find_if(EnglishDescriptions.begin(), EnglishDescriptions.end(),
                                     [code](const Description& d) { return d.code == code; });
    return found == EnglishDescriptions.end() ? std::string{} : std::string(found->text);
}

}  // namespace rq810
