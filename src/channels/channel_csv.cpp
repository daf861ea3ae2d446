/*
 * Converts channel tables to CSV and back. Export writes our header followed by rows from the
 * native layout helpers, or hands a whole group to the community exporter. Import reads the
 * sheet's encoding and separator, parses it, and picks the layout from the first record's fields.
 * A chcsv::Importer then applies the rows and collects issues, after which the issues are sorted
 * and the records that differ from the current table are listed. The message helpers turn issues
 * and results into catalogue texts with fillIn.
 */
#include "channels/channel_csv.h"

#include <algorithm>

#include "base/ascii_text.h"
#include "channels/csv_community_layout.h"
#include "channels/csv_import_rules.h"
#include "channels/csv_native_layout.h"
#include "channels/csv_text.h"
#include "channels/sheet_text.h"
#include "text/fill_in.h"
#include "text/soft_face.h"

namespace rq810 {

namespace {

using chcsv::NativeHeader;

// A value from the file as a message quotes it: escaped, and cut after QuotedValueCap
// characters so that a huge field cannot swamp the message.
std::string shownValue(std::string_view text) {
    return shownExcerpt(text, QuotedValueCap);
}

// A header that matches neither layout may be one read the wrong way: how it was read.
CsvIssue sheetReadAs(const SheetText& sheet) {
    CsvIssue issue;
    issue.line = 1;
    issue.value = encodingName(sheet.encoding);
    issue.reason = sheet.separator == ';'    ? CsvReason::ReadSemicolons
                   : sheet.separator == '\t' ? CsvReason::ReadTabs
                                             : CsvReason::ReadCommas;
    return issue;
}

// Errors first, each kind by line.
void sortIssues(std::vector<CsvIssue>& issues) {
    // When two issues differ in their error flag, the error comes first; otherwise the lower line
    // wins. The stable sort keeps issues raised on the same line in the order they were raised.
    std::stable_sort(issues.begin(), issues.end(), [](const CsvIssue& a, const CsvIssue& b) {
        return a.error != b.error ? a.error : a.line < b.line;
    });
}

// Walks all ChRecordCount records of both groups. A record counts as replaced only in the
// community layout and only when the current table held it open: record 5, open before and changed
// now, is listed in both vectors, while a changed closed record is listed as changed only.
void noteChangedRecords(ChImportResult& result, const ChTable& current) {
    for (int record = 0; record < ChRecordCount; ++record) {
        const auto i = static_cast<std::size_t>(record);
        if (result.table[i] != current[i]) {
            result.changedRecords.push_back(record);
            if (result.format == ChCsvFormat::Community && !current[i].closed()) {
                result.replacedRecords.push_back(record);
            }
        }
    }
}

}  // namespace

// An empty issue list is ok; warnings never make it fail.
bool ChImportResult::ok() const {
    return std::none_of(issues.begin(), issues.end(), [](const CsvIssue& i) { return i.error; });
}

int ChImportResult::errorCount() const {
    return static_cast<int>(
        std::count_if(issues.begin(), issues.end(), [](const CsvIssue& i) { return i.error; }));
}

std::string describeIssue(const CsvIssue& issue, const SoftFaceCatalogue& texts) {
    std::string s;
    if (issue.line > 0) {
        s += fillIn(texts[csvtext::Line], {std::to_string(issue.line)}) + ": ";
    }
    // Column names and values come from the file: shown, never obeyed.
    if (!issue.column.empty()) {
        s += shownValue(issue.column) + ": ";
    }
    std::string value = shownValue(issue.value);
    if (!issue.lines.empty()) {
        std::vector<std::string> lines;
        for (int line : issue.lines) {
            lines.push_back(std::to_string(line));
        }
        value = joined(lines);
    }
    // The reason's enumerator is its catalogue index. The four fill-ins are value, stored, detail
    // and nearest, with nearest inserted as it stands.
    return s + fillIn(texts[static_cast<int>(issue.reason)],
                      {value, shownValue(issue.stored), shownValue(issue.detail), issue.nearest});
}

std::string importSummary(const ChImportResult& result, const SoftFaceCatalogue& texts) {
    // Every issue that is not an error counts as a warning.
    const auto warnings = static_cast<int>(result.issues.size()) - result.errorCount();
    return fillIn(
        texts[csvtext::Summary],
        {std::to_string(result.rowsImported), std::to_string(result.replacedRecords.size()),
         std::to_string(result.rowsSkipped), std::to_string(warnings)});
}

std::string replacedNotice(const ChImportResult& result, const SoftFaceCatalogue& texts) {
    if (result.replacedRecords.empty()) {
        return {};
    }
    std::vector<std::string> labels;
    for (int record : result.replacedRecords) {
        // positionOf drops the group, so a record of either group is labelled by its position
        // alone, 00-99 or a special label.
        labels.push_back(positionLabel(positionOf(record)));
    }
    return fillIn(texts[csvtext::Replaced], {joined(labels)});
}

std::string exportChannels(const ChTable& table, ChCsvFormat format, bool includeClosed,
                           int group) {
    // The community exporter decides alone; includeClosed plays no part there.
    if (format == ChCsvFormat::Community) {
        return chcsv::exportCommunityGroup(table, group);
    }
    std::string out = csvLine(NativeHeader);
    // Both groups are written in table order, so rows follow record indexes.
    for (int record = 0; record < ChRecordCount; ++record) {
        const ChRecord& r = table[static_cast<std::size_t>(record)];
        if (!r.closed() || includeClosed) {
            out += csvLine(chcsv::nativeRow(r, record));
        }
    }
    return out;
}

const std::vector<std::string>& nativeCsvHeader() {
    return NativeHeader;
}

// Records are written in the order given, repeats included; table.at throws std::out_of_range for
// an index outside the table.
std::string exportChannelRecords(const ChTable& table, const std::vector<int>& records) {
    std::string out = csvLine(NativeHeader);
    for (int record : records) {
        out += csvLine(chcsv::nativeRow(table.at(static_cast<std::size_t>(record)), record));
    }
    return out;
}

ChImportResult importChannels(std::string_view text, const ChImportInput& input,
                              const ChImportOptions& options) {
    chcsv::Importer im(input, options);
    const SheetText sheet = readSheet(text);
    const CsvText csv = parseCsv(sheet.text);
    // An open quote stops the import before any row is applied or the layout is looked at.
    if (csv.unterminatedLine > 0) {
        im.error(csv.unterminatedLine, {}, CsvReason::Unterminated);
        return std::move(im.result);
    }
    if (csv.records.empty()) {
        im.error(1, {}, CsvReason::Header, {}, joined(NativeHeader, ","), "1");
        im.result.issues.push_back(sheetReadAs(sheet));
        return std::move(im.result);
    }
    if (chcsv::isCommunityHeader(csv.records[0].fields)) {
        im.result.format = ChCsvFormat::Community;
        chcsv::importCommunityRows(im, csv, options);
    } else if (!chcsv::importNativeRows(im, csv)) {
        im.result.issues.push_back(sheetReadAs(sheet));
        return std::move(im.result);
    }
    // These steps run for both layouts once the rows are in: the capitals note, sorting, then the
    // change lists against input.current.
    im.reportNamesInCapitals();
    sortIssues(im.result.issues);
    noteChangedRecords(im.result, input.current);
    return std::move(im.result);
}

}  // namespace rq810
