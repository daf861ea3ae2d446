#include "channels/channel_csv.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

#include "base/convert.h"
#include "base/errors.h"
#include "base/shown_text.h"
#include "channels/ch_name.h"
#include "channels/ch_show.h"
#include "channels/csv_text.h"
#include "channels/ctdcs.h"
#include "channels/frequency.h"
#include "channels/sheet_text.h"
#include "text/soft_face.h"

namespace rq810 {

namespace {

// ---- texts and numbers ----

std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t");
    return std::string(s.substr(first, last - first + 1));
}

std::string lower(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

std::string upper(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A decimal text read exactly in units of 10^-decimals: "145.125" with 5 decimals gives
// 14512500. Digits beyond the last place must be zeros, else the text has no exact value there.
// The frequency entry rounds through binary floating point; this reading only tells whether a
// file's value is kept as given.
std::optional<int64_t> exactUnits(std::string_view text, int decimals) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int64_t v = 0;
    int digits = 0;
    int places = -1;  // decimals read so far, -1 before the point
    for (char c : text) {
        if (c == '.' && places < 0) {
            places = 0;
            continue;
        }
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        ++digits;
        if (places >= decimals) {
            if (c != '0') {
                return std::nullopt;
            }
            continue;
        }
        if (v > 100000000000LL) {
            return std::nullopt;
        }
        v = v * 10 + (c - '0');
        if (places >= 0) {
            ++places;
        }
    }
    if (digits == 0) {
        return std::nullopt;
    }
    for (int p = std::max(places, 0); p < decimals; ++p) {
        v *= 10;
    }
    return negative ? -v : v;
}

std::optional<int> wholeNumber(std::string_view text) {
    const auto v = exactUnits(text, 0);
    if (!v || *v < -1000000 || *v > 1000000) {
        return std::nullopt;
    }
    return static_cast<int>(*v);
}

// A frequency text as the entry box reads it, in 10 Hz units.
int64_t enteredUnits(std::string_view text) {
    const double scaled = std::nearbyint(toDouble(text) * 100000.0);
    return scaled >= -4e9 && scaled <= 4e9 ? static_cast<int64_t>(scaled) : -1;
}

std::string joined(const std::vector<std::string>& list, const char* separator = ", ") {
    std::string s;
    for (std::size_t i = 0; i < list.size(); ++i) {
        s += (i ? separator : "") + list[i];
    }
    return s;
}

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
    if (mantissa == 0) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
            ++i;
        }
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
    if (text.front() == '-') {
        return true;
    }
    return numberForm(text) && (text.find_first_not_of("0123456789") == std::string_view::npos ||
                                text.find_first_of("eE") != std::string_view::npos);
}

// ---- our layout ----

const std::vector<std::string> Header = {
    "group",      "pos",         "label",       "open",    "rx_mhz",    "mode",      "tx_mhz",
    "offset_mhz", "rx_step_khz", "tx_step_khz", "reverse", "dec_tone",  "enc_tone",  "power",
    "name",       "lockout",     "beat_shift",  "narrow",  "scrambler", "compander", "tt_enc",
    "tt_dec",     "sp_unmute",   "ptt_id",      "msk_call"};
enum Column {
    Group,
    Pos,
    Label,
    Open,
    RxMhz,
    Mode,
    TxMhz,
    OffsetMhz,
    RxStep,
    TxStep,
    Reverse,
    DecTone,
    EncTone,
    Power,
    Name,
    Lockout,
    BeatShift,
    Narrow,
    Scrambler,
    Compander,
    TtEnc,
    TtDec,
    SpUnmute,
    PttId,
    MskCall,
    ColumnCount
};

const std::vector<std::string> ModeTexts = {"split", "simplex", "plus", "minus"};
const std::vector<std::string> PowerTexts = {"Low1", "Low2", "Low3", "Mid", "High"};
const std::vector<std::string> ScramblerTexts = {"Off",  "Fre1", "Fre2", "Fre3",
                                                 "Fre4", "Fre5", "Fre6", "User"};
const std::vector<std::string> SpUnmuteTexts = {"QT/DQT", "QT/DQT + Opt", "QT/DQT - Opt"};
const std::vector<std::string> PttIdTexts = {"DTMF", "MSK"};
const std::vector<std::string> StepList(StepTexts.begin(), StepTexts.end());
const std::vector<std::string> FlagTexts = {"0", "1"};

std::string flag(bool on) {
    return on ? "1" : "0";
}

// A raw value as its list text, or "?" and the number when the list has no such entry.
std::string listText(const std::vector<std::string>& list, unsigned value) {
    return value < list.size() ? list[value] : "?" + std::to_string(value);
}
std::string numberText(unsigned value, unsigned count) {
    return value < count ? std::to_string(value) : "?" + std::to_string(value);
}

const std::vector<std::string>& toneTexts() {
    static const std::vector<std::string> names = CtdcsName("OFF");
    return names;
}

std::string toneText(uint16_t code) {
    return ctdcsText(toneTexts(), code);
}

std::string modeText(const ChRecord& r) {
    return r.hasTxFrequency() ? ModeTexts[0] : listText({"simplex", "plus", "minus"}, r.shiftDir());
}

std::vector<std::string> exportRow(const ChRecord& r, int record) {
    const int pos = positionOf(record);
    std::vector<std::string> f(ColumnCount);
    f[Group] = record < ChGroupSize ? "L" : "R";
    f[Pos] = std::to_string(pos);
    f[Label] = positionLabel(pos);
    f[Open] = flag(!r.closed());
    if (r.closed()) {
        return f;
    }
    const std::string mode = modeText(r);
    f[RxMhz] = formatFre(r.rxFrequency());
    f[Mode] = mode;
    f[RxStep] = listText(StepList, r.rxStep());
    if (mode == "split") {
        f[TxMhz] = formatFre(r.txFrequency());
        f[TxStep] = listText(StepList, r.txStep());
    } else if (mode == "plus" || mode == "minus") {
        f[OffsetMhz] = formatOffset(r.offset());
    }
    f[Reverse] = flag(r.reverse());
    f[DecTone] = toneText(r.decodeCode());
    f[EncTone] = toneText(r.encodeCode());
    f[Power] = listText(PowerTexts, r.power());
    f[Name] = IicToChName(r.nameBytes());
    f[Lockout] = flag(r.lockout());
    f[BeatShift] = flag(r.beatShift());
    f[Narrow] = flag(r.narrow());
    f[Scrambler] = listText(ScramblerTexts, r.scrambler());
    f[Compander] = flag(r.compander());
    f[TtEnc] = numberText(r.twoToneEncode(), chlist::TwoToneEncode);
    f[TtDec] = numberText(r.twoToneDecode(), chlist::TwoToneDecode);
    f[SpUnmute] = listText(SpUnmuteTexts, r.spUnmute());
    f[PttId] = listText(PttIdTexts, r.pttIdType());
    f[MskCall] = numberText(r.mskCallList(), chlist::MskCallList);
    return f;
}

// ---- applying rows ----

// A fault of one row: the row is refused and the import writes nothing.
struct RowError {
    CsvReason reason;
    std::string value;
    std::string detail;
};

std::string bandText(const ChImportInput& in) {
    return formatBandEdge(in.rxFreMin) + "-" + formatBandEdge(in.rxFreMax);
}

// One import run: the table being built, the issues found, the lines each channel came from.
class Importer {
  public:
    Importer(const ChImportInput& in, const ChImportOptions& options) : in_(in), options_(options) {
        result.table = in.current;
    }

    ChImportResult result;

    void error(int line, std::string column, CsvReason reason, std::string value = {},
               std::string detail = {}, std::string stored = {}) {
        result.issues.push_back({line, std::move(column), std::move(value), std::move(stored),
                                 reason, std::move(detail), true});
    }
    // A value the editor's rules changed; an error under --strict when strictable.
    void warn(std::string column, CsvReason reason, std::string value, std::string stored = {},
              std::string detail = {}, bool strictable = true) {
        result.issues.push_back({line_, std::move(column), std::move(value), std::move(stored),
                                 reason, std::move(detail), options_.strict && strictable});
    }

    // Runs one row's work; any failure in it becomes a line error naming the column at work.
    template <typename Work>
    void row(int line, Work work) {
        line_ = line;
        column_.clear();
        try {
            work();
        } catch (const RowError& e) {
            error(line, column_, e.reason, e.value, e.detail);
        } catch (...) {
            error(line, column_, CsvReason::Internal, {},
                  std::to_string(classifyError(std::current_exception()).number));
        }
    }
    void at(const std::string& column) { column_ = column; }

    // A channel listed twice is refused, naming both lines.
    void claim(int record, const std::string& channel) {
        const auto [it, fresh] = firstLine_.emplace(record, line_);
        if (!fresh) {
            throw RowError{CsvReason::Duplicate, channel, std::to_string(it->second)};
        }
    }

    const ChImportInput& in() const { return in_; }
    FreLimits limits() const { return {in_.rxFreMin, in_.rxFreMax, in_.band}; }

    // A frequency text inside the band, in 10 Hz units as the entry box reads it.
    int64_t frequency(const std::string& text) const {
        if (!isNumeric(text)) {
            throw RowError{CsvReason::NotMhz, text, {}};
        }
        const int64_t v = enteredUnits(text);
        if (v < in_.rxFreMin || v > in_.rxFreMax) {
            throw RowError{CsvReason::OutsideBand, text, bandText(in_)};
        }
        return v;
    }

    // The frequency group encoded from the panel, each value the rules changed reported.
    void encodeFrequencies(ChRecord& r, FrePanel& panel, const std::string& rxColumn,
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
            const auto given = exactUnits(offsetGiven, 5);
            if (!given || *given != static_cast<int64_t>(r.offset())) {
                warn(offsetColumn, CsvReason::OffsetStored, offsetGiven, panel.offsetText);
            }
        }
    }

    void reportFrequency(const std::string& column, const std::string& given,
                         const std::string& stored, int step) {
        const auto v = exactUnits(given, 5);
        if (!v || formatFre(*v) != stored) {
            warn(column, CsvReason::StepStored, given, stored,
                 StepTexts[static_cast<std::size_t>(step)]);
        }
    }

    // The name box left with text, with a word when the stored name is not the text. A
    // spreadsheet turns names like 007 into numbers: the number form of the name held before
    // (held: empty when the position had none) keeps that name, and a number-like name with
    // nothing to compare is taken with a word.
    void applyName(ChRecord& r, int record, const std::string& column, std::string text,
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
        const std::string stored = applyNameEntry(r, record, text);
        if (upper(text) == stored) {
            return;
        }
        if (isCallOrVfoPosition(positionOf(record))) {
            warn(column, CsvReason::NotForThisChannel, text);
        } else {
            warn(column, CsvReason::NameStored, text, stored);
        }
    }

    void applyLockoutFlag(ChRecord& r, int pos, const std::string& column, bool on) {
        at(column);
        if (applyLockout(r, pos, on) != on) {
            warn(column, CsvReason::NotForThisChannel, "1");
        }
    }

    int line() const { return line_; }
    int group() const { return options_.group; }

  private:
    const ChImportInput& in_;
    const ChImportOptions& options_;
    int line_ = 0;
    std::string column_;
    std::map<int, int> firstLine_;
};

// ---- our layout: reading ----

// The index of text in list, case aside; "?N" stands for the raw value N the record exported,
// and then the value the record holds now stays.
unsigned listIndex(const std::vector<std::string>& list, const std::string& text, unsigned exported,
                   unsigned current) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (sameText(list[i], text)) {
            return static_cast<unsigned>(i);
        }
    }
    if (text == "?" + std::to_string(exported)) {
        return current;
    }
    throw RowError{CsvReason::UnknownValue, text, joined(list)};
}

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

bool flagValue(const std::string& text) {
    if (text == "0" || text == "1") {
        return text == "1";
    }
    throw RowError{CsvReason::BadNumber, text, "0-1"};
}

// A CTCSS tone given as a number of Hz, any number of decimals.
std::optional<int> ctcssIndex(const std::string& text) {
    const auto tenths = exactUnits(text, 1);
    if (!tenths) {
        return std::nullopt;
    }
    const auto it = std::find(CtcssTenths.begin(), CtcssTenths.end(), *tenths);
    if (it == CtcssTenths.end()) {
        return std::nullopt;
    }
    return FirstCtcss + static_cast<int>(it - CtcssTenths.begin());
}

uint16_t toneCode(const std::string& text, uint16_t exported, uint16_t current) {
    const auto& names = toneTexts();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (sameText(names[i], text)) {
            return CtdcsCode[i];
        }
    }
    if (const auto index = ctcssIndex(text)) {
        return CtdcsCode[static_cast<std::size_t>(*index)];
    }
    if (text == "?" + std::to_string(exported)) {
        return current;
    }
    throw RowError{CsvReason::UnknownTone, text, {}};
}

// A field in the form the export writes, when the file holds the same value another way
// (labels and tones as numbers, list texts in another case, frequencies without trailing zeros).
std::string canonical(int column, const std::string& text) {
    const auto fromList = [&](const std::vector<std::string>& list) {
        for (const auto& item : list) {
            if (sameText(item, text)) {
                return item;
            }
        }
        return text;
    };
    switch (column) {
        case Group:
            return upper(text);
        case RxMhz:
        case TxMhz:
            if (const auto v = exactUnits(text, 5); v && *v >= 0) {
                return formatFre(*v);
            }
            return text;
        case OffsetMhz:
            if (const auto v = exactUnits(text, 5); v && *v >= 0) {
                return formatOffset(*v);
            }
            return text;
        case Mode:
            return fromList(ModeTexts);
        case RxStep:
        case TxStep:
            if (const auto v = exactUnits(text, 2)) {
                for (const auto& step : StepList) {
                    if (exactUnits(step, 2) == v) {
                        return step;
                    }
                }
            }
            return text;
        case DecTone:
        case EncTone:
            if (const auto index = ctcssIndex(text)) {
                return toneTexts()[static_cast<std::size_t>(*index)];
            }
            return sameText(text, "off") || text.empty() ? text.empty() ? text : "OFF"
                                                         : upper(text);
        case Power:
            return fromList(PowerTexts);
        case Scrambler:
            return fromList(ScramblerTexts);
        case SpUnmute:
            return fromList(SpUnmuteTexts);
        case PttId:
            return fromList(PttIdTexts);
        case Pos:
        case TtEnc:
        case TtDec:
        case MskCall:
            if (const auto v = wholeNumber(text); v && *v >= 0) {
                return std::to_string(*v);
            }
            return text;
        default:
            return text;
    }
}

struct NativeLayout {
    bool hasLabel = true;
    std::size_t width() const { return hasLabel ? ColumnCount : ColumnCount - 1; }
};

// The header's fields, each trimmed and in any case, against ours; the label may be left out.
std::optional<CsvIssue> checkNativeHeader(const std::vector<std::string>& found,
                                          NativeLayout& layout) {
    std::vector<std::string> got;
    got.reserve(found.size());
    for (const auto& f : found) {
        got.push_back(lower(trimmed(f)));
    }
    while (!got.empty() && got.back().empty()) {
        got.pop_back();
    }
    std::vector<std::string> withoutLabel = Header;
    withoutLabel.erase(withoutLabel.begin() + Label);
    if (got == Header || got == withoutLabel) {
        layout.hasLabel = got == Header;
        return std::nullopt;
    }
    std::size_t i = 0;
    while (i < got.size() && i < Header.size() && got[i] == Header[i]) {
        ++i;
    }
    CsvIssue issue;
    issue.line = 1;
    issue.reason = CsvReason::Header;
    issue.error = true;
    issue.value = i < found.size() ? trimmed(found[i]) : "";
    issue.stored = std::to_string(i + 1);
    issue.detail = joined(Header, ",");
    return issue;
}

void applyNativeRow(Importer& im, std::vector<std::string> given, const NativeLayout& layout) {
    if (!layout.hasLabel && given.size() > Label) {
        given.insert(given.begin() + Label, std::string{});
    } else if (!layout.hasLabel) {
        given.resize(Label);
    }
    // Spreadsheets may add empty fields at the end of a row.
    while (given.size() > ColumnCount && trimmed(given.back()).empty()) {
        given.pop_back();
    }
    std::vector<std::string> f(ColumnCount);
    for (std::size_t c = 0; c < ColumnCount && c < given.size(); ++c) {
        f[c] = canonical(static_cast<int>(c), c == Name ? given[c] : trimmed(given[c]));
    }
    const bool closedRow = given.size() > Open && f[Open] == "0";
    if (given.size() > ColumnCount || (given.size() < ColumnCount && !closedRow)) {
        throw RowError{CsvReason::FieldCount, std::to_string(given.size() - !layout.hasLabel),
                       std::to_string(layout.width())};
    }
    im.at("group");
    if (f[Group] != "L" && f[Group] != "R") {
        throw RowError{CsvReason::UnknownValue, f[Group], "L, R"};
    }
    im.at("pos");
    const int pos = static_cast<int>(numberIndex(f[Pos], ChGroupSize, ChGroupSize, 0));
    im.at("label");
    const std::string label = positionLabel(pos);
    if (f[Label].empty()) {
        f[Label] = label;
    } else if (const auto n = wholeNumber(f[Label]); n && pos < ChMemoryCount && *n == pos) {
        f[Label] = label;
    } else if (sameText(f[Label], label)) {
        f[Label] = label;
    } else {
        throw RowError{CsvReason::LabelMismatch, f[Label], std::to_string(pos)};
    }
    const int group = f[Group] == "L" ? 0 : 1;
    const int record = recordIndexOf(group, pos);
    im.at("");
    im.claim(record, f[Group] + " " + label);
    const ChRecord& exported = im.in().exported[static_cast<std::size_t>(record)];
    ChRecord& target = im.result.table[static_cast<std::size_t>(record)];
    // A row as the channel exports is no edit: the record stays exactly as the editor holds it.
    if (f == exportRow(exported, record)) {
        return;
    }
    // Values are reported as the file gives them.
    for (std::size_t c : {RxMhz, TxMhz, OffsetMhz}) {
        if (c < given.size()) {
            f[c] = trimmed(given[c]);
        }
    }
    ChRecord r = target;
    const bool wasClosed = r.closed();
    im.at("open");
    const bool open = flagValue(f[Open]);
    if (!open && isCallOrVfoPosition(pos)) {
        throw RowError{CsvReason::CallVfoClosed, f[Open], {}};
    }
    applyOpenClose(r, im.in().defaultRecord, pos, open);
    if (!open) {
        target = r;
        return;
    }
    im.at("mode");
    const int mode = static_cast<int>(listIndex(ModeTexts, f[Mode], 99, 0));
    const bool split = mode == fremode::Split;
    im.at("rx_mhz");
    im.frequency(f[RxMhz]);
    FrePanel panel;
    im.at("rx_step_khz");
    const auto step = [&](const std::string& text, unsigned exportedStep, unsigned currentStep) {
        const unsigned s = listIndex(StepList, text, exportedStep, currentStep);
        if (s >= StepCount) {
            throw RowError{CsvReason::UnknownValue, text, joined(StepList)};
        }
        return static_cast<int>(s);
    };
    panel.rxStep = step(f[RxStep], exported.rxStep(), r.rxStep());
    panel.rxText = f[RxMhz];
    chooseRxStep(r, panel.rxStep);
    if (split) {
        im.at("tx_mhz");
        im.frequency(f[TxMhz]);
        im.at("tx_step_khz");
        panel.txStep = step(f[TxStep], exported.txStep(), r.txStep());
    } else if (mode != fremode::Simplex && !isNumeric(f[OffsetMhz])) {
        im.at("offset_mhz");
        throw RowError{CsvReason::NotMhz, f[OffsetMhz], {}};
    }
    im.at("mode");
    chooseFreMode(r, mode, panel);
    panel.split = split;
    if (split) {
        chooseTxStep(r, panel.txStep);
        panel.txText = f[TxMhz];
    } else if (mode != fremode::Simplex) {
        panel.offsetText = f[OffsetMhz];
    } else {
        // A simplex row carries no offset: the offset box keeps what the record holds.
        panel.offsetText = formatOffset(r.offset());
    }
    im.encodeFrequencies(r, panel, "rx_mhz", "tx_mhz", "offset_mhz",
                         !split && mode != fremode::Simplex);
    im.at("reverse");
    r.setReverse(flagValue(f[Reverse]));
    im.at("dec_tone");
    r.setDecodeCode(toneCode(f[DecTone], exported.decodeCode(), r.decodeCode()));
    im.at("enc_tone");
    r.setEncodeCode(toneCode(f[EncTone], exported.encodeCode(), r.encodeCode()));
    im.at("power");
    r.setPower(listIndex(PowerTexts, f[Power], exported.power(), r.power()));
    // An empty name keeps the name the opening gave a closed channel, as the name box would.
    if (!(wasClosed && f[Name].empty())) {
        im.applyName(r, record, "name", f[Name],
                     wasClosed ? std::string{} : IicToChName(r.nameBytes()));
    }
    im.at("lockout");
    im.applyLockoutFlag(r, pos, "lockout", flagValue(f[Lockout]));
    im.at("beat_shift");
    r.setBeatShift(flagValue(f[BeatShift]));
    im.at("narrow");
    r.setNarrow(flagValue(f[Narrow]));
    im.at("scrambler");
    r.setScrambler(listIndex(ScramblerTexts, f[Scrambler], exported.scrambler(), r.scrambler()));
    im.at("compander");
    r.setCompander(flagValue(f[Compander]));
    im.at("tt_enc");
    r.setTwoToneEncode(
        numberIndex(f[TtEnc], chlist::TwoToneEncode, exported.twoToneEncode(), r.twoToneEncode()));
    im.at("tt_dec");
    r.setTwoToneDecode(
        numberIndex(f[TtDec], chlist::TwoToneDecode, exported.twoToneDecode(), r.twoToneDecode()));
    im.at("sp_unmute");
    r.setSpUnmute(listIndex(SpUnmuteTexts, f[SpUnmute], exported.spUnmute(), r.spUnmute()));
    im.at("ptt_id");
    r.setPttIdType(listIndex(PttIdTexts, f[PttId], exported.pttIdType(), r.pttIdType()));
    im.at("msk_call");
    r.setMskCallList(
        numberIndex(f[MskCall], chlist::MskCallList, exported.mskCallList(), r.mskCallList()));
    target = r;
}

bool blankRow(const std::vector<std::string>& fields) {
    return std::all_of(fields.begin(), fields.end(),
                       [](const std::string& f) { return trimmed(f).empty(); });
}

// ---- the community layout ----

const std::vector<std::string> CommunityHeader = {
    "Location",  "Name",     "Frequency",    "Duplex",     "Offset",    "Tone",     "rToneFreq",
    "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode",     "TStep",
    "Skip",      "Power",    "Comment",      "URCALL",     "RPT1CALL",  "RPT2CALL", "DVCODE"};
// Columns the import reads; every other column has no place in this radio.
const std::vector<std::string> CommunityRead = {
    "Location",  "Name",      "Frequency", "Duplex",       "Offset",     "Tone",
    "rToneFreq", "cToneFreq", "DtcsCode",  "DtcsPolarity", "RxDtcsCode", "CrossMode",
    "Mode",      "TStep",     "Skip",      "Power"};

bool isCommunityHeader(const std::vector<std::string>& fields) {
    const auto has = [&](const char* name) {
        return std::any_of(fields.begin(), fields.end(),
                           [&](const std::string& f) { return sameText(trimmed(f), name); });
    };
    return has("Location") && has("Frequency");
}

struct ToneSetting {
    uint16_t encode = ToneOffCode;
    uint16_t decode = ToneOffCode;
};

bool isCtcss(uint16_t code) {
    return std::find(CtcssTenths.begin(), CtcssTenths.end(), code) != CtcssTenths.end();
}
bool isDcs(uint16_t code) {
    return code != ToneOffCode && !isCtcss(code) &&
           std::find(CtdcsCode.begin(), CtdcsCode.end(), code) != CtdcsCode.end();
}
std::string ctcssText(uint16_t tenths) {
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}
std::string dcsDigits(uint16_t code) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%03X", code & 0x0FFF);
    return buf;
}
char polarity(uint16_t code) {
    return (code & 0xF000) == DcsInvertedLead ? 'R' : 'N';
}

// The columns of a community header by name (trimmed, any case), read once for the whole file.
class CommunityColumns {
  public:
    // Only the columns the import reads are indexed: a header may have any number of others.
    explicit CommunityColumns(const std::vector<std::string>& header) : read_(header.size()) {
        for (std::size_t i = 0; i < header.size(); ++i) {
            const std::string name = lower(trimmed(header[i]));
            const auto it =
                std::find_if(CommunityRead.begin(), CommunityRead.end(),
                             [&](const std::string& known) { return sameText(known, name); });
            if (it != CommunityRead.end()) {
                read_[i] = true;
                index_.emplace(name, static_cast<int>(i));
            }
        }
    }
    // Whether the import reads column i.
    bool read(std::size_t i) const { return read_[i]; }
    // The column's index, -1 when the header lacks it. name is given in lower case.
    int index(const std::string& name) const {
        const auto it = index_.find(name);
        return it == index_.end() ? -1 : it->second;
    }

  private:
    std::vector<char> read_;
    std::map<std::string, int> index_;
};

class CommunityRow {
  public:
    CommunityRow(const CommunityColumns& columns, const std::vector<std::string>& fields)
        : columns_(columns), fields_(fields) {}
    bool has(const std::string& name) const { return index(name) >= 0; }
    std::string get(const std::string& name) const { return trimmed(raw(name)); }
    // The name keeps its spaces: they are characters of the name.
    std::string raw(const std::string& name) const {
        const int i = index(name);
        return i >= 0 && static_cast<std::size_t>(i) < fields_.size()
                   ? fields_[static_cast<std::size_t>(i)]
                   : std::string{};
    }

  private:
    int index(const std::string& name) const { return columns_.index(lower(name)); }
    const CommunityColumns& columns_;
    const std::vector<std::string>& fields_;
};

uint16_t communityCtcss(Importer& im, const CommunityRow& row, const std::string& column) {
    im.at(column);
    const std::string text = row.get(column);
    const auto index = ctcssIndex(text);
    if (!index) {
        throw RowError{CsvReason::UnknownTone, text, {}};
    }
    return CtdcsCode[static_cast<std::size_t>(*index)];
}

uint16_t communityDcs(Importer& im, const CommunityRow& row, std::string column, int which) {
    im.at("DtcsPolarity");
    std::string pol = upper(row.get("DtcsPolarity"));
    if (pol.empty()) {
        pol = "NN";
    }
    if (pol.size() != 2 || pol.find_first_not_of("NR") != std::string::npos) {
        throw RowError{CsvReason::UnknownValue, row.get("DtcsPolarity"), "NN, NR, RN, RR"};
    }
    if (!row.has(column)) {
        column = "DtcsCode";  // older files keep one code for both directions
    }
    im.at(column);
    const std::string text = row.get(column);
    const auto v = wholeNumber(text);
    // Three octal digits at most: a longer code would run into the polarity bits.
    if (v && text.find_first_not_of("01234567") == std::string::npos && *v >= 0 && *v < 1000) {
        const auto octal =
            static_cast<uint16_t>(((*v / 100) << 8) | ((*v / 10 % 10) << 4) | (*v % 10));
        if (std::find(DcsDigits.begin(), DcsDigits.end(), octal) != DcsDigits.end()) {
            const uint16_t lead =
                pol[static_cast<std::size_t>(which)] == 'R' ? DcsInvertedLead : DcsNormalLead;
            return static_cast<uint16_t>(lead | octal);
        }
    }
    throw RowError{CsvReason::UnknownTone, text, {}};
}

ToneSetting communityTones(Importer& im, const CommunityRow& row) {
    im.at("Tone");
    const std::string mode = row.get("Tone");
    ToneSetting t;
    if (mode.empty()) {
        return t;
    }
    if (sameText(mode, "Tone")) {
        t.encode = communityCtcss(im, row, "rToneFreq");
    } else if (sameText(mode, "TSQL")) {
        t.encode = t.decode = communityCtcss(im, row, "cToneFreq");
    } else if (sameText(mode, "DTCS")) {
        t.encode = communityDcs(im, row, "DtcsCode", 0);
        t.decode = communityDcs(im, row, "DtcsCode", 1);
    } else if (sameText(mode, "Cross")) {
        im.at("CrossMode");
        const std::string cross = row.get("CrossMode");
        const auto arrow = cross.find("->");
        if (arrow == std::string::npos) {
            throw RowError{CsvReason::UnknownValue, cross,
                           "Tone->Tone, Tone->DTCS, DTCS->Tone, DTCS->, ->DTCS, ->Tone, "
                           "DTCS->DTCS"};
        }
        const std::string tx = cross.substr(0, arrow);
        const std::string rx = cross.substr(arrow + 2);
        const auto known = [](const std::string& s) {
            return s.empty() || sameText(s, "Tone") || sameText(s, "DTCS");
        };
        if (!known(tx) || !known(rx) || (tx.empty() && rx.empty())) {
            throw RowError{CsvReason::UnknownValue, cross,
                           "Tone->Tone, Tone->DTCS, DTCS->Tone, DTCS->, ->DTCS, ->Tone, "
                           "DTCS->DTCS"};
        }
        if (sameText(tx, "Tone")) {
            t.encode = communityCtcss(im, row, "rToneFreq");
        } else if (sameText(tx, "DTCS")) {
            t.encode = communityDcs(im, row, "DtcsCode", 0);
        }
        if (sameText(rx, "Tone")) {
            t.decode = communityCtcss(im, row, "cToneFreq");
        } else if (sameText(rx, "DTCS")) {
            t.decode = communityDcs(im, row, "RxDtcsCode", 1);
        }
    } else {
        // Reverse squelch (TSQL-R, DTCS-R) and anything else this radio cannot do.
        throw RowError{CsvReason::NotSettable, mode, {}};
    }
    return t;
}

// The step of the list nearest to a step size in 10 Hz units.
int nearestStep(double units) {
    int best = 0;
    for (int i = 1; i < StepCount; ++i) {
        if (std::abs(StepUnits[static_cast<std::size_t>(i)] - units) <
            std::abs(StepUnits[static_cast<std::size_t>(best)] - units)) {
            best = i;
        }
    }
    return best;
}

// The step a frequency of the file is stored with. TStep is how the file's radio tunes, not a
// grid its frequencies lie on: any step that keeps the value exactly will do, the one nearest
// TStep first. Only a value no step holds is cut down, to the step nearest TStep.
int storageStep(const std::string& mhz, double wanted) {
    if (const auto units = exactUnits(mhz, 5)) {
        if (const auto step = exactStep(*units, wanted)) {
            return *step;
        }
    }
    return nearestStep(wanted);
}

// A channel as a new image opens it at pos: the band's default record, named as the editor names
// a channel it opens.
ChRecord freshChannel(const ChRecord& defaultRecord, int pos) {
    ChRecord r;
    r.bytes.fill(0xFF);
    applyOpenClose(r, defaultRecord, pos, true);
    r.setClosed(false);
    return r;
}

// Where community rows go: the position a row's Location names, or the next free one in file
// order when packing. Rows past the group's last position are gathered for one word at the end.
struct CommunityPlacing {
    int base = 1;
    bool pack = false;
    int next = 0;
    std::vector<std::string> beyond;
    int firstBeyondLine = 0;
};

// The position of a row that is taken, or none when it lies past the group.
std::optional<int> placeRow(Importer& im, const CommunityRow& row, CommunityPlacing& placing) {
    int pos = placing.next;
    if (!placing.pack) {
        im.at("Location");
        const std::string location = row.get("Location");
        const auto loc = wholeNumber(location);
        if (!loc) {
            throw RowError{CsvReason::BadNumber, location,
                           std::to_string(placing.base) + "-" +
                               std::to_string(placing.base + ChMemoryCount - 1)};
        }
        pos = *loc - placing.base;
    }
    if (pos < 0 || pos >= ChMemoryCount) {
        if (placing.beyond.empty()) {
            placing.firstBeyondLine = im.line();
        }
        placing.beyond.push_back(row.get("Location"));
        return std::nullopt;
    }
    placing.next = pos + 1;
    return pos;
}

// Power names of other radios: the level of ours each stands for.
std::optional<unsigned> powerLevel(const std::string& text) {
    for (std::size_t i = 0; i < PowerTexts.size(); ++i) {
        if (sameText(PowerTexts[i], text)) {
            return static_cast<unsigned>(i);
        }
    }
    struct Alias {
        const char* name;
        unsigned level;
    };
    static constexpr Alias Aliases[] = {{"Low", 0}, {"L", 0}, {"M", 3}, {"H", 4}};
    for (const Alias& a : Aliases) {
        if (sameText(a.name, text)) {
            return a.level;
        }
    }
    return std::nullopt;
}

void applyCommunityRow(Importer& im, const CommunityRow& row, CommunityPlacing& placing) {
    // What the radio cannot hold is left out first, before the row takes a position.
    im.at("Frequency");
    const std::string rx = row.get("Frequency");
    if (!isNumeric(rx)) {
        throw RowError{CsvReason::NotMhz, rx, {}};
    }
    const int64_t units = enteredUnits(rx);
    if (units < im.in().rxFreMin || units > im.in().rxFreMax) {
        // Shared lists span several bands: a channel of another band is left out.
        im.warn("Frequency", CsvReason::SkippedOutsideBand, rx, {}, bandText(im.in()));
        return;
    }
    im.at("Mode");
    const std::string mode = row.get("Mode");
    if (!mode.empty() && !sameText(mode, "FM") && !sameText(mode, "NFM")) {
        im.warn("Mode", CsvReason::SkippedMode, mode);
        return;
    }
    im.at("Duplex");
    const std::string duplex = lower(row.get("Duplex"));
    int freMode = fremode::Simplex;
    if (duplex == "+") {
        freMode = fremode::PlusShift;
    } else if (duplex == "-") {
        freMode = fremode::MinusShift;
    } else if (duplex == "split") {
        freMode = fremode::Split;
    } else if (duplex == "off") {
        // A receive-only channel would become one that transmits.
        im.warn("Duplex", CsvReason::SkippedReceiveOnly, row.get("Duplex"));
        return;
    } else if (!duplex.empty()) {
        throw RowError{CsvReason::UnknownValue, row.get("Duplex"), ", +, -, split, off"};
    }
    const std::string offset = row.get("Offset");
    im.at("Offset");
    if (freMode != fremode::Simplex && !isNumeric(offset)) {
        throw RowError{CsvReason::NotMhz, offset, {}};
    }
    if (freMode != fremode::Simplex) {
        const int64_t shift = enteredUnits(offset);
        const int64_t tx = freMode == fremode::Split       ? shift
                           : freMode == fremode::PlusShift ? units + shift
                                                           : units - shift;
        if (tx < im.in().rxFreMin || tx > im.in().rxFreMax) {
            im.warn("Offset", CsvReason::SkippedTxOutsideBand, formatFre(tx < 0 ? 0 : tx), {},
                    bandText(im.in()));
            return;
        }
    }
    if (sameText(row.get("Tone"), "Cross") && !row.has("CrossMode")) {
        im.warn("Tone", CsvReason::SkippedOldCross, row.get("Tone"));
        return;
    }
    const ToneSetting tones = communityTones(im, row);
    im.at("TStep");
    const std::string tstep = row.get("TStep");
    if (!tstep.empty() && !isNumeric(tstep)) {
        throw RowError{CsvReason::BadNumber, tstep, joined(StepList)};
    }
    im.at("Skip");
    const std::string skip = upper(row.get("Skip"));
    if (!skip.empty() && skip != "S" && skip != "P") {
        throw RowError{CsvReason::UnknownValue, row.get("Skip"), ", S, P"};
    }

    const auto pos = placeRow(im, row, placing);
    if (!pos) {
        return;
    }
    const int record = recordIndexOf(im.group(), *pos);
    im.at("");
    im.claim(record, std::string(im.group() ? "R " : "L ") + positionLabel(*pos));
    // A row is the whole channel: whatever the layout has no column for (reverse, scrambler,
    // 2-Tone, ...) comes from the default record, never from the channel the row replaces.
    ChRecord r = freshChannel(im.in().defaultRecord, *pos);

    im.at("TStep");
    FrePanel panel;
    const double wanted =  // in 10 Hz units
        tstep.empty() ? StepUnits[r.rxStep() < StepCount ? r.rxStep() : 0] : toDouble(tstep) * 100;
    panel.rxStep = storageStep(rx, wanted);
    panel.txStep = panel.rxStep;
    panel.rxText = rx;
    chooseRxStep(r, panel.rxStep);

    im.at("Duplex");
    chooseFreMode(r, freMode, panel);
    panel.split = freMode == fremode::Split;
    if (panel.split) {
        panel.txStep = storageStep(offset, wanted);
        chooseTxStep(r, panel.txStep);
        panel.txText = offset;
    } else if (freMode != fremode::Simplex) {
        panel.offsetText = offset;
    } else {
        panel.offsetText = formatOffset(r.offset());
    }
    im.encodeFrequencies(r, panel, "Frequency", "Offset", "Offset",
                         !panel.split && freMode != fremode::Simplex);

    r.setEncodeCode(tones.encode);
    r.setDecodeCode(tones.decode);
    r.setNarrow(sameText(mode, "NFM"));

    if (skip == "P") {
        im.warn("Skip", CsvReason::NoPlace, row.get("Skip"));
    }
    im.applyLockoutFlag(r, *pos, "Skip", skip == "S");

    im.at("Power");
    const std::string power = row.get("Power");
    if (!power.empty()) {
        if (const auto level = powerLevel(power)) {
            r.setPower(*level);
        } else {
            im.warn("Power", CsvReason::PowerDefault, power, listText(PowerTexts, r.power()));
        }
    }
    const std::string name = trimmed(row.raw("Name"));
    // As in our layout, a channel opened without a name keeps the one the opening gave it.
    if (!name.empty()) {
        const ChRecord& before = im.in().current[static_cast<std::size_t>(record)];
        im.applyName(r, record, "Name", name,
                     before.closed() ? std::string{} : IicToChName(before.nameBytes()));
    }
    im.result.table[static_cast<std::size_t>(record)] = r;
}

// A value from the file as a message quotes it: escaped, and cut after QuotedValueCap
// characters so that a huge field cannot swamp the message.
std::string shownValue(std::string_view text) {
    return shownExcerpt(text, QuotedValueCap);
}

std::string channelSummary(const ChRecord& r) {
    return r.closed() ? std::string{}
                      : formatFre(r.rxFrequency()) + " " + IicToChName(r.nameBytes());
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

}  // namespace

// ---- public ----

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
        std::string line = texts[csvtext::Line];
        const auto at = line.find("%1");
        if (at != std::string::npos) {
            line.replace(at, 2, std::to_string(issue.line));
        }
        s += line + ": ";
    }
    // Column names and values come from the file: shown, never obeyed.
    if (!issue.column.empty()) {
        s += shownValue(issue.column) + ": ";
    }
    const std::string& pattern = texts[static_cast<int>(issue.reason)];
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '3') {
            s += shownValue(pattern[i + 1] == '1'   ? issue.value
                            : pattern[i + 1] == '2' ? issue.stored
                                                    : issue.detail);
            ++i;
        } else {
            s += pattern[i];
        }
    }
    return s;
}

std::string replacedNotice(const ChImportResult& result, const SoftFaceCatalogue& texts) {
    if (result.replacedRecords.empty()) {
        return {};
    }
    std::vector<std::string> labels;
    for (int record : result.replacedRecords) {
        labels.push_back(positionLabel(positionOf(record)));
    }
    std::string notice = texts[csvtext::Replaced];
    const auto at = notice.find("%1");
    if (at != std::string::npos) {
        notice.replace(at, 2, joined(labels));
    }
    return notice;
}

std::string exportChannels(const ChTable& table, ChCsvFormat format, bool includeClosed,
                           int group) {
    std::string out;
    if (format == ChCsvFormat::Native) {
        out = csvLine(Header);
        for (int record = 0; record < ChRecordCount; ++record) {
            const ChRecord& r = table[static_cast<std::size_t>(record)];
            if (!r.closed() || includeClosed) {
                out += csvLine(exportRow(r, record));
            }
        }
        return out;
    }
    out = csvLine(CommunityHeader);
    for (int pos = 0; pos < ChMemoryCount; ++pos) {
        const ChRecord& r = table[static_cast<std::size_t>(recordIndexOf(group, pos))];
        if (r.closed()) {
            continue;
        }
        std::vector<std::string> f(CommunityHeader.size());
        f[0] = std::to_string(pos + 1);
        f[1] = IicToChName(r.nameBytes());
        f[2] = formatFre(r.rxFrequency()) + "0";
        const std::string mode = modeText(r);
        f[3] = mode == "split" ? "split" : mode == "plus" ? "+" : mode == "minus" ? "-" : "";
        // A simplex channel keeps an offset the layout has no use for: the row says none.
        f[4] = mode == "split"     ? formatFre(r.txFrequency()) + "0"
               : mode == "simplex" ? formatOffset(0) + "0"
                                   : formatOffset(r.offset()) + "0";
        const uint16_t enc =
            isCtcss(r.encodeCode()) || isDcs(r.encodeCode()) ? r.encodeCode() : ToneOffCode;
        const uint16_t dec =
            isCtcss(r.decodeCode()) || isDcs(r.decodeCode()) ? r.decodeCode() : ToneOffCode;
        std::string tone;
        std::string rTone = "88.5";
        std::string cTone = "88.5";
        std::string dtcs = "023";
        std::string rxDtcs = "023";
        std::string pol = "NN";
        std::string cross = "Tone->Tone";
        if (enc == ToneOffCode && dec == ToneOffCode) {
        } else if (isCtcss(enc) && dec == ToneOffCode) {
            tone = "Tone";
            rTone = ctcssText(enc);
        } else if (isCtcss(enc) && enc == dec) {
            tone = "TSQL";
            cTone = ctcssText(enc);
        } else if (isDcs(enc) && isDcs(dec) && (enc & 0x0FFF) == (dec & 0x0FFF)) {
            tone = "DTCS";
            dtcs = dcsDigits(enc);
            pol = {polarity(enc), polarity(dec)};
        } else {
            tone = "Cross";
            const std::string tx = enc == ToneOffCode ? "" : isCtcss(enc) ? "Tone" : "DTCS";
            const std::string rx = dec == ToneOffCode ? "" : isCtcss(dec) ? "Tone" : "DTCS";
            cross = tx;
            cross += "->";
            cross += rx;
            if (isCtcss(enc)) {
                rTone = ctcssText(enc);
            } else if (isDcs(enc)) {
                dtcs = dcsDigits(enc);
                pol[0] = polarity(enc);
            }
            if (isCtcss(dec)) {
                cTone = ctcssText(dec);
            } else if (isDcs(dec)) {
                rxDtcs = dcsDigits(dec);
                pol[1] = polarity(dec);
            }
        }
        f[5] = tone;
        f[6] = rTone;
        f[7] = cTone;
        f[8] = dtcs;
        f[9] = pol;
        f[10] = rxDtcs;
        f[11] = cross;
        f[12] = r.narrow() ? "NFM" : "FM";
        const unsigned step = r.rxStep() < StepCount ? r.rxStep() : 0;
        f[13] = fixedText(StepUnits[step] / 100.0, 2);
        f[14] = r.lockout() ? "S" : "";
        f[15] = listText(PowerTexts, r.power() < PowerTexts.size() ? r.power() : 0);
        out += csvLine(f);
    }
    return out;
}

std::vector<ChImportChange> importChanges(const ChImportResult& result, const ChTable& current) {
    std::vector<ChImportChange> changes;
    for (int record : result.changedRecords) {
        const auto i = static_cast<std::size_t>(record);
        const ChRecord& before = current[i];
        const ChRecord& after = result.table[i];
        ChImportChange change;
        change.record = record;
        change.position =
            std::string(record < ChGroupSize ? "L " : "R ") + positionLabel(positionOf(record));
        change.occupied = !before.closed();
        change.before = channelSummary(before);
        change.after = channelSummary(after);
        if (change.occupied) {
            const auto was = exportRow(before, record);
            const auto now = exportRow(after, record);
            for (std::size_t c = Open; c < ColumnCount; ++c) {
                if (c != RxMhz && c != Name && was[c] != now[c]) {
                    change.otherFields.push_back(Header[c]);
                }
            }
        }
        changes.push_back(std::move(change));
    }
    return changes;
}

std::vector<ChExportLoss> communityExportLosses(const ChTable& table, int group,
                                                const ChRecord& defaultRecord) {
    // Our fields with no column in the community layout, as our layout names them.
    struct Field {
        const char* name;
        unsigned (*value)(const ChRecord&);
    };
    static constexpr Field Fields[] = {
        {"reverse", [](const ChRecord& r) { return unsigned{r.reverse()}; }},
        {"scrambler", [](const ChRecord& r) { return r.scrambler(); }},
        {"compander", [](const ChRecord& r) { return unsigned{r.compander()}; }},
        {"beat_shift", [](const ChRecord& r) { return unsigned{r.beatShift()}; }},
        {"tt_enc", [](const ChRecord& r) { return r.twoToneEncode(); }},
        {"tt_dec", [](const ChRecord& r) { return r.twoToneDecode(); }},
        {"ptt_id", [](const ChRecord& r) { return r.pttIdType(); }},
        {"msk_call", [](const ChRecord& r) { return r.mskCallList(); }},
        {"sp_unmute", [](const ChRecord& r) { return r.spUnmute(); }},
    };
    std::vector<ChExportLoss> losses;
    for (const Field& field : Fields) {
        ChExportLoss loss{field.name, {}};
        for (int pos = 0; pos < ChMemoryCount; ++pos) {
            const ChRecord& r = table[static_cast<std::size_t>(recordIndexOf(group, pos))];
            if (!r.closed() && field.value(r) != field.value(defaultRecord)) {
                loss.positions.push_back(positionLabel(pos));
            }
        }
        if (!loss.positions.empty()) {
            losses.push_back(std::move(loss));
        }
    }
    ChExportLoss rows{"L0-U1, CALL, VFO", {}};
    for (int pos = ChMemoryCount; pos < ChGroupSize; ++pos) {
        if (!table[static_cast<std::size_t>(recordIndexOf(group, pos))].closed()) {
            rows.positions.push_back(positionLabel(pos));
        }
    }
    if (!rows.positions.empty()) {
        losses.push_back(std::move(rows));
    }
    return losses;
}

std::vector<std::string> describeLosses(const std::vector<ChExportLoss>& losses,
                                        const SoftFaceCatalogue& texts) {
    std::vector<std::string> lines;
    for (const ChExportLoss& loss : losses) {
        std::string line = texts[csvtext::ExportLoss];
        for (const auto& [mark, value] :
             {std::pair{"%1", loss.what}, std::pair{"%2", joined(loss.positions)}}) {
            if (const auto at = line.find(mark); at != std::string::npos) {
                line.replace(at, 2, value);
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

const std::vector<std::string>& nativeCsvHeader() {
    return Header;
}

std::string exportChannelRecords(const ChTable& table, const std::vector<int>& records) {
    std::string out = csvLine(Header);
    for (int record : records) {
        out += csvLine(exportRow(table.at(static_cast<std::size_t>(record)), record));
    }
    return out;
}

ChImportResult importChannels(std::string_view text, const ChImportInput& input,
                              const ChImportOptions& options) {
    Importer im(input, options);
    const SheetText sheet = readSheet(text);
    const CsvText csv = parseCsv(sheet.text);
    if (csv.unterminatedLine > 0) {
        im.error(csv.unterminatedLine, {}, CsvReason::Unterminated);
        return std::move(im.result);
    }
    if (csv.records.empty()) {
        im.error(1, {}, CsvReason::Header, {}, joined(Header, ","), "1");
        im.result.issues.push_back(sheetReadAs(sheet));
        return std::move(im.result);
    }
    const std::vector<std::string>& header = csv.records[0].fields;
    if (isCommunityHeader(header)) {
        im.result.format = ChCsvFormat::Community;
        const CommunityColumns columns(header);
        CommunityPlacing placing;
        placing.pack = options.pack;
        placing.next = std::clamp(options.startPosition, 0, ChMemoryCount);
        for (std::size_t i = 1; i < csv.records.size(); ++i) {
            if (wholeNumber(CommunityRow(columns, csv.records[i].fields).get("Location")) == 0) {
                placing.base = 0;
                break;
            }
        }
        placing.base = options.locationBase.value_or(placing.base);
        // Columns with no place in the radio: one word each, at their first value. Each field
        // is looked at once, however wide the header.
        std::vector<char> unplaced(header.size());
        std::size_t waiting = 0;
        for (std::size_t c = 0; c < header.size(); ++c) {
            unplaced[c] = !columns.read(c);
            waiting += unplaced[c] ? 1U : 0U;
        }
        for (std::size_t i = 1; i < csv.records.size() && waiting > 0; ++i) {
            const auto& fields = csv.records[i].fields;
            for (std::size_t c = 0; c < fields.size() && c < header.size(); ++c) {
                const std::string value = unplaced[c] ? trimmed(fields[c]) : std::string{};
                if (value.empty()) {
                    continue;
                }
                unplaced[c] = false;
                --waiting;
                im.row(csv.records[i].line, [&] {
                    im.warn(trimmed(header[c]), CsvReason::NoPlace, value, {}, {}, false);
                });
            }
        }
        for (std::size_t i = 1; i < csv.records.size(); ++i) {
            const CsvRecord& rec = csv.records[i];
            if (blankRow(rec.fields)) {
                continue;
            }
            im.row(rec.line,
                   [&] { applyCommunityRow(im, CommunityRow(columns, rec.fields), placing); });
        }
        if (!placing.beyond.empty()) {
            im.row(placing.firstBeyondLine, [&] {
                im.warn("Location", CsvReason::BeyondGroup, std::to_string(placing.beyond.size()),
                        {}, joined(placing.beyond));
            });
        }
    } else {
        NativeLayout layout;
        if (auto issue = checkNativeHeader(header, layout)) {
            issue->value = shownExcerpt(issue->value, QuotedValueCap);
            im.result.issues.push_back(*issue);
            im.result.issues.push_back(sheetReadAs(sheet));
            return std::move(im.result);
        }
        for (std::size_t i = 1; i < csv.records.size(); ++i) {
            const CsvRecord& rec = csv.records[i];
            if (blankRow(rec.fields)) {
                continue;
            }
            im.row(rec.line, [&] { applyNativeRow(im, rec.fields, layout); });
        }
    }
    std::stable_sort(im.result.issues.begin(), im.result.issues.end(),
                     [](const CsvIssue& a, const CsvIssue& b) {
                         return a.error != b.error ? a.error : a.line < b.line;
                     });
    for (int record = 0; record < ChRecordCount; ++record) {
        const auto i = static_cast<std::size_t>(record);
        if (im.result.table[i] != input.current[i]) {
            im.result.changedRecords.push_back(record);
            if (im.result.format == ChCsvFormat::Community && !input.current[i].closed()) {
                im.result.replacedRecords.push_back(record);
            }
        }
    }
    return std::move(im.result);
}

}  // namespace rq810
