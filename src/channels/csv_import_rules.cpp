/*
 * Carries one import run through its rows. The Importer starts from the current table, and row()
 * sets the line and catches a RowError or any other exception as a line error naming the column
 * last set by at(). Within a row, cleaned() gathers invisible characters that reportRemoved()
 * reports once at its end, and claim() lets each record be taken by one line only.
 * encodeFrequencies, applyName and applyLockoutFlag apply values the way the channel editor would
 * and warn where its rules changed them. The free functions read single field texts and throw
 * RowError on a bad value.
 */
#include "channels/csv_import_rules.h"

#include <algorithm>
#include <array>

#include "base/ascii_text.h"
#include "base/convert.h"
#include "base/decimal.h"
#include "channels/ch_name.h"
#include "channels/ch_show.h"
#include "channels/ctdcs.h"

namespace rq810::chcsv {

namespace {

// wholeNumber refuses anything beyond a million either way, so "5" passes and "2000000" gives
// nullopt.
constexpr int WholeNumberLimit = 1000000;

// A name a spreadsheet may take for a number: digits with an optional sign, point and
// exponent ("007", "1E5", "-01", "1.00E+05"), as the value it reads as.
std::optional<double> numberForm(std::string_view text) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
        }
        return i - from;
    };
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        ++i;
    }
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // A lone sign or point such as "-" or "+." has no mantissa digits and is not a number.
    if (mantissa == 0) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
            ++i;
        }
        // An exponent marker needs digits after it, so "1E" and "1E+" are refused.
        if (digits() == 0) {
            return std::nullopt;
        }
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    return toDouble(text);
}

// Only digits, an exponent form or a leading minus: a name a spreadsheet may have changed.
bool numberLike(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    // Any text that begins with a minus counts, whether or not the rest is numeric, for example
    // "-abc".
    if (text.front() == '-') {
        return true;
    }
    // Otherwise the text must be a full number form that is either all digits ("007") or carries
    // an exponent ("1E5"). A plain decimal like "1.5" or a signed "+7" does not count.
    return numberForm(text) && (text.find_first_not_of("0123456789") == std::string_view::npos ||
                                text.find_first_of("eE") != std::string_view::npos);
}

// An invisible character: the bytes matched at a cell's end and the name the warning shows.
struct Invisible {
    std::string_view bytes;
    std::string_view name;
};
// Characters a cell may carry unseen: a byte-order mark where files were joined, a zero-width
// space or a no-break space from a web page.
constexpr std::array<Invisible, 3> InvisibleAtEnds = {{
    {"\xEF\xBB\xBF", "U+FEFF"},
    {"\xE2\x80\x8B", "U+200B"},
    {"\xC2\xA0", "U+00A0"},
}};

bool asciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The invisible character text starts (atFront) or ends with, if any.
const Invisible* invisibleAt(std::string_view text, bool atFront) {
    // Tries the table in order, and the first entry whose bytes match at that end wins.
    for (const Invisible& c : InvisibleAtEnds) {
        if (atFront ? text.starts_with(c.bytes) : text.ends_with(c.bytes)) {
            return &c;
        }
    }
    return nullptr;
}

// Keeps first-seen order and drops repeats, so a character found in three columns is listed once.
void addOnce(std::vector<std::string>& list, std::string_view item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) {
        list.emplace_back(item);
    }
}

}  // namespace

// Used as the detail of an OutsideBand error.
std::string bandText(const ChImportInput& in) {
    return formatBandEdge(in.rxFreMin) + "-" + formatBandEdge(in.rxFreMax);
}

// in and options are held by reference and must outlive the Importer. The table starts as the
// current one, so a channel no row names keeps what it holds.
Importer::Importer(const ChImportInput& in, const ChImportOptions& options)
    : in_(in), options_(options) {
    result.table = in.current;
}

// Takes its line explicitly, unlike warn, and always marks the issue as an error.
void Importer::error(int line, std::string column, CsvReason reason, std::string value,
                     std::string detail, std::string stored) {
    result.issues.push_back({line, std::move(column), std::move(value), std::move(stored), reason,
                             std::move(detail), true});
}

// Uses the current row's line. The issue becomes an error only when strict is set and the caller
// left strictable true.
void Importer::warn(std::string column, CsvReason reason, std::string value, std::string stored,
                    std::string detail, bool strictable) {
    result.issues.push_back({line_, std::move(column), std::move(value), std::move(stored), reason,
                             std::move(detail), options_.strict && strictable});
}

// Strips the front first, then the back. At each end it alternates between ASCII whitespace and
// the listed invisible characters until neither matches, so " 5<U+00A0> " becomes "5" and U+00A0
// is noted.
std::string Importer::cleaned(const std::string& column, std::string_view text) {
    bool removed = false;
    for (bool atFront : {true, false}) {
        while (!text.empty()) {
            if (asciiSpace(atFront ? text.front() : text.back())) {
                atFront ? text.remove_prefix(1) : text.remove_suffix(1);
            } else if (const Invisible* c = invisibleAt(text, atFront)) {
                atFront ? text.remove_prefix(c->bytes.size()) : text.remove_suffix(c->bytes.size());
                addOnce(removed_.characters, c->name);
                removed = true;
            } else {
                break;
            }
        }
    }
    // A column is recorded only when an invisible character was removed, not for plain spaces.
    if (removed) {
        addOnce(removed_.columns, column);
    }
    return std::string(text);
}

// Runs at the end of every row() and adds at most one note for that row, with the characters as
// its value and the columns as its detail.
void Importer::reportRemoved() {
    if (removed_.characters.empty()) {
        return;
    }
    // The value is already taken without them: a note, never an error under --strict.
    result.issues.push_back({line_,
                             {},
                             joined(removed_.characters),
                             {},
                             CsvReason::InvisibleRemoved,
                             joined(removed_.columns),
                             false});
    // Emptied so the next row's note lists only its own characters.
    removed_ = {};
}

// Skipped rows are counted apart from imported ones, and the warning follows warn's strict rule.
void Importer::skip(std::string column, CsvReason reason, std::string value, std::string detail) {
    warn(std::move(column), reason, std::move(value), {}, std::move(detail));
    ++result.rowsSkipped;
}

void Importer::claim(int record, const std::string& channel) {
    const auto [it, fresh] = firstLine_.emplace(record, line_);
    if (!fresh) {
        throw RowError{CsvReason::Duplicate, channel, std::to_string(it->second)};
    }
    ++result.rowsImported;
}

// All lines gathered so far go into one issue with no column, and the list is then emptied.
void Importer::reportNamesInCapitals() {
    if (capitalsLines_.empty()) {
        return;
    }
    CsvIssue note;
    note.reason = CsvReason::NamesInCapitals;
    note.lines = std::move(capitalsLines_);
    result.issues.push_back(std::move(note));
    capitalsLines_.clear();
}

// Two checks in order: the text must be numeric at all (NotMhz), then its entry-box value must
// exist and lie in the band (OutsideBand, with the band as detail).
int64_t Importer::frequency(const std::string& text) const {
    if (!isNumeric(text)) {
        throw RowError{CsvReason::NotMhz, text, {}};
    }
    const std::optional<int64_t> v = enteredUnits(text);
    if (!v || !inBand(*v)) {
        throw RowError{CsvReason::OutsideBand, text, bandText(in_)};
    }
    return *v;
}

// Keeps the texts as given and rewrites each through the panel's entry rules: receive always, then
// transmit for split or the offset for a shifted mode. It then encodes the panel into the record
// and compares each given text with the stored one to report changes. at(rxColumn) makes a failure
// in the encoding name the receive column.
void Importer::encodeFrequencies(ChRecord& r, FrePanel& panel, const std::string& rxColumn,
                                 const std::string& txColumn, const std::string& offsetColumn,
                                 bool offsetMode) {
    const std::string rxGiven = panel.rxText;
    const std::string txGiven = panel.txText;
    const std::string offsetGiven = panel.offsetText;
    panel.rxText = rxEntryText(panel.rxText, limits());
    if (panel.split) {
        panel.txText = txEntryText(panel.txText, limits());
    } else if (offsetMode) {
        panel.offsetText = offsetEntryText(panel.offsetText, in_.band);
    }
    at(rxColumn);
    ChMemShowToPara(r, panel, limits());
    reportFrequency(rxColumn, rxGiven, panel.rxText, panel.rxStep);
    if (panel.split) {
        reportFrequency(txColumn, txGiven, panel.txText, panel.txStep);
    } else if (offsetMode) {
        // The offset is compared as a number against the record's offset, so any way of writing
        // the same value agrees, and any change shows the stored text.
        const auto given = exactDecimal(offsetGiven, MhzPlaces);
        if (!given || *given != static_cast<int64_t>(r.offset())) {
            warn(offsetColumn, CsvReason::OffsetStored, offsetGiven, panel.offsetText);
        }
    }
}

// Stays silent when the given text, read exactly, formats to the stored text. Otherwise, if the
// given value is in the band and its nearest step value differs from what was stored, the warning
// is StepNearest with that value attached; in every other case it is StepStored.
void Importer::reportFrequency(const std::string& column, const std::string& given,
                               const std::string& stored, int step) {
    const auto v = exactDecimal(given, MhzPlaces);
    if (v && formatFre(*v) == stored) {
        return;
    }
    const std::string stepText = StepTexts[static_cast<std::size_t>(step)];
    // Cut down to the step as typing it would be; the user learns the value the step holds.
    if (const auto units = enteredUnits(given); units && inBand(*units)) {
        if (const int64_t nearest = nearestOnStep(*units, step); formatFre(nearest) != stored) {
            warn(column, CsvReason::StepNearest, given, stored, stepText);
            result.issues.back().nearest = formatFre(nearest);
            return;
        }
    }
    warn(column, CsvReason::StepStored, given, stored, stepText);
}

// With a held name, a text whose number form equals the held name's keeps the held name: the
// file's "7" against a held "007" both read 7.0, so "007" stays. With no held name, a number-like
// text is taken with a warning that never fails under strict.
void Importer::applyName(ChRecord& r, int record, const std::string& column, std::string text,
                         const std::string& held) {
    at(column);
    if (!held.empty()) {
        const auto given = numberForm(text);
        if (given && given == numberForm(held)) {
            text = held;
        }
    } else if (numberLike(text)) {
        warn(column, CsvReason::NumberLikeName, text, {}, {}, false);
    }
    // A stored name that is only the text in capitals draws no warning, but a text that was not
    // already in capitals adds its line to the capitals note. Any other difference warns:
    // NotForThisChannel at call or VFO positions, and NameStored with the stored name elsewhere.
    const std::string stored = applyNameEntry(r, record, text);
    if (upperCase(text) == stored) {
        if (text != stored) {
            capitalsLines_.push_back(line_);
        }
        return;
    }
    if (isCallOrVfoPosition(positionOf(record))) {
        warn(column, CsvReason::NotForThisChannel, text);
    } else {
        warn(column, CsvReason::NameStored, text, stored);
    }
}

// applyLockout returns the flag the record ended with. When that differs from the request, the
// position did not take it, and the warning gives "1" as the value.
void Importer::applyLockoutFlag(ChRecord& r, int pos, const std::string& column, bool on) {
    at(column);
    if (applyLockout(r, pos, on) != on) {
        warn(column, CsvReason::NotForThisChannel, "1");
    }
}

// A value outside a million either way gives nullopt, just as unreadable text does.
std::optional<int> wholeNumber(std::string_view text) {
    const auto v = exactDecimal(text, 0);
    if (!v || *v < -WholeNumberLimit || *v > WholeNumberLimit) {
        return std::nullopt;
    }
    return static_cast<int>(*v);
}

// A name match comes first, so a list entry always wins over the "?N" form. "?N" is taken only
// when N is the exported value: with 9 exported, "?9" keeps the current value and "?8" fails,
// listing the entries as detail.
unsigned listIndex(const std::vector<std::string>& list, const std::string& text, unsigned exported,
                   unsigned current) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (sameTextAnyCase(list[i], text)) {
            return static_cast<unsigned>(i);
        }
    }
    if (text == "?" + std::to_string(exported)) {
        return current;
    }
    throw RowError{CsvReason::UnknownValue, text, joined(list)};
}

// "?N" is checked first, then a whole number from 0 to count-1. With count 16, "15" passes and
// "16" fails with the detail "0-15".
unsigned numberIndex(const std::string& text, unsigned count, unsigned exported, unsigned current) {
    if (text == "?" + std::to_string(exported)) {
        return current;
    }
    const auto v = wholeNumber(text);
    if (v && *v >= 0 && static_cast<unsigned>(*v) < count) {
        return static_cast<unsigned>(*v);
    }
    throw RowError{CsvReason::BadNumber, text, "0-" + std::to_string(count - 1)};
}

// Only exactly "0" or "1" is accepted, so "true" and "01" are refused.
bool flagValue(const std::string& text) {
    if (text == "0" || text == "1") {
        return text == "1";
    }
    throw RowError{CsvReason::BadNumber, text, "0-1"};
}

// Reads the text at one decimal place as tenths of Hz and finds it in CtcssTenths. The place
// found, offset by FirstCtcss, indexes the tone list.
std::optional<int> ctcssIndex(const std::string& text) {
    const auto tenths = exactDecimal(text, 1);
    if (!tenths) {
        return std::nullopt;
    }
    const auto it = std::find(CtcssTenths.begin(), CtcssTenths.end(), *tenths);
    if (it == CtcssTenths.end()) {
        return std::nullopt;
    }
    return FirstCtcss + static_cast<int>(it - CtcssTenths.begin());
}

// Fields holding only spaces count as blank, and a record with no fields is blank too.
bool blankRow(const std::vector<std::string>& fields) {
    return std::all_of(fields.begin(), fields.end(),
                       [](const std::string& f) { return trimmedView(f).empty(); });
}

}  // namespace rq810::chcsv
