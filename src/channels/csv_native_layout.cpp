/*
 * Reads and writes the native CSV layout, one channel to a row in the order of Column.
 * importNativeRows checks the header, where the label column is optional, and runs each non-blank
 * row through Importer::row. applyRow puts the fields in place, cleans them and brings them to
 * export form, then places the row on a record. A row equal to nativeRow of the exported record
 * changes nothing. Otherwise a copy of the record takes the open flag, the frequency group and the
 * settings in column order, and it is written back only when all of them succeed.
 */
#include "channels/csv_native_layout.h"

#include <optional>

#include "base/ascii_text.h"
#include "base/convert.h"
#include "base/decimal.h"
#include "channels/ch_name.h"
#include "channels/ch_show.h"
#include "channels/csv_field_texts.h"
#include "channels/csv_import_rules.h"
#include "channels/ctdcs.h"
#include "channels/frequency.h"
#include "channels/sheet_text.h"

namespace rq810::chcsv {

namespace {

// The order of the layout's columns. The values index both a row's fields and NativeHeader, and
// ColumnCount is the width with the label.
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

// At two places "12.5" and "12.50" both read as 1250, so a step matches its list entry by value.
constexpr int StepPlaces = 2;  // kHz to 10 Hz units

// Tries names in any case, then a CTCSS frequency in Hz, then "?N" for the exported code, so "off"
// matches "OFF" first. CtdcsCode is indexed by the tone-list position found.
uint16_t toneCode(const std::string& text, uint16_t exported, uint16_t current) {
    const auto& names = toneTexts();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (sameTextAnyCase(names[i], text)) {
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

// A step list choice of a row; a raw step the list lacks cannot be chosen.
int stepIndex(const std::string& text, unsigned exported, unsigned current) {
    // listIndex can hand back the current raw step through "?N", but a step at or past StepCount
    // is refused even then.
    const unsigned s = listIndex(StepList, text, exported, current);
    if (s >= StepCount) {
        throw RowError{CsvReason::UnknownValue, text, joined(StepList)};
    }
    return static_cast<int>(s);
}

// A field in the form the export writes, when the file holds the same value another way
// (labels and tones as numbers, list texts in another case, frequencies without trailing zeros).
std::string canonical(int column, const std::string& text) {
    // On a match in any case this returns the list's own spelling; otherwise the text is
    // unchanged.
    const auto fromList = [&](const std::vector<std::string>& list) {
        for (const auto& item : list) {
            if (sameTextAnyCase(item, text)) {
                return item;
            }
        }
        return text;
    };
    switch (column) {
        // Upper-cased so "l" and "r" pass the group check in placeRow.
        case Group:
            return upperCase(text);
        case RxMhz:
        case TxMhz:
            // A readable, non-negative value is rewritten by formatFre so that other spellings of
            // it match the exported text. Anything else stays as given, for the import to refuse
            // later.
            if (const auto v = exactDecimal(text, MhzPlaces); v && *v >= 0) {
                return formatFre(*v);
            }
            return text;
        case OffsetMhz:
            if (const auto v = exactDecimal(text, MhzPlaces); v && *v >= 0) {
                return formatOffset(*v);
            }
            return text;
        case Mode:
            return fromList(ModeTexts);
        case RxStep:
        case TxStep:
            // A step is matched by value, so any spelling of a listed step becomes that entry's
            // text.
            if (const auto v = exactDecimal(text, StepPlaces)) {
                for (const auto& step : StepList) {
                    if (exactDecimal(step, StepPlaces) == v) {
                        return step;
                    }
                }
            }
            return text;
        case DecTone:
        case EncTone:
            // A CTCSS number becomes the tone name at its index. "off" in any case becomes "OFF",
            // an empty field stays empty, and any other text is upper-cased.
            if (const auto index = ctcssIndex(text)) {
                return toneTexts()[static_cast<std::size_t>(*index)];
            }
            return sameTextAnyCase(text, "off") || text.empty() ? text.empty() ? text : "OFF"
                                                                : upperCase(text);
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
            // A non-negative whole number is written plainly, so "07" becomes "7", while negative
            // or unreadable text stays for the import to refuse.
            if (const auto v = wholeNumber(text); v && *v >= 0) {
                return std::to_string(*v);
            }
            return text;
        default:
            return text;
    }
}

// Whether the header had the label column. width() is the field count a row of the file should
// have, one fewer without the label.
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
        got.push_back(lowerCase(trimmed(f)));
    }
    // Empty header cells at the end are dropped before comparing.
    while (!got.empty() && got.back().empty()) {
        got.pop_back();
    }
    std::vector<std::string> withoutLabel = NativeHeader;
    withoutLabel.erase(withoutLabel.begin() + Label);
    if (got == NativeHeader || got == withoutLabel) {
        layout.hasLabel = got == NativeHeader;
        return std::nullopt;
    }
    // i becomes the first place that differs from the full header. A header whose third field is
    // wrong gives i = 2, so the issue quotes found[2] and names column "3".
    std::size_t i = 0;
    while (i < got.size() && i < NativeHeader.size() && got[i] == NativeHeader[i]) {
        ++i;
    }
    CsvIssue issue;
    issue.line = 1;
    issue.reason = CsvReason::Header;
    issue.error = true;
    issue.value = i < found.size() ? trimmed(found[i]) : "";
    issue.stored = std::to_string(i + 1);
    issue.detail = joined(NativeHeader, ",");
    return issue;
}

// ---- a row, step by step ----

// The row's fields in the places of our columns: an empty label put back where the layout leaves
// it out, and empty fields a spreadsheet adds at the end dropped.
std::vector<std::string> fieldsInPlace(std::vector<std::string> given, const NativeLayout& layout) {
    // Without the label column, an empty label goes in at its place so the later indices line up.
    // A row that stops before that place is made exactly Label fields long.
    if (!layout.hasLabel && given.size() > Label) {
        given.insert(given.begin() + Label, std::string{});
    } else if (!layout.hasLabel) {
        given.resize(Label);
    }
    // Only empty fields past ColumnCount are dropped; a non-empty extra field stays so exportForm
    // refuses the count.
    while (given.size() > ColumnCount && trimmedView(given.back()).empty()) {
        given.pop_back();
    }
    return given;
}

// The fields as the export writes them. A row has every column, save a closed one, which may
// stop after its open flag.
std::vector<std::string> exportForm(const std::vector<std::string>& given,
                                    const NativeLayout& layout) {
    // Each field present is trimmed, except the name, which keeps its spaces, and is put in
    // canonical form. Missing fields stay empty.
    std::vector<std::string> f(ColumnCount);
    for (std::size_t c = 0; c < ColumnCount && c < given.size(); ++c) {
        f[c] = canonical(static_cast<int>(c), c == Name ? given[c] : trimmed(given[c]));
    }
    // A row may stop short only when its open flag reads "0", and a longer row is always refused.
    // The count reported subtracts the inserted label, so it is in the file's terms.
    const bool closedRow = given.size() > Open && f[Open] == "0";
    if (given.size() > ColumnCount || (given.size() < ColumnCount && !closedRow)) {
        throw RowError{CsvReason::FieldCount, std::to_string(given.size() - !layout.hasLabel),
                       std::to_string(layout.width())};
    }
    return f;
}

struct RowPlace {
    int pos;
    int record;
};

// The channel a row names by group and position, its label checked against the position, taken
// by this row.
RowPlace placeRow(Importer& im, std::vector<std::string>& f) {
    // Each step names its column with at() before it can throw, so the error points at that
    // column.
    im.at("group");
    if (f[Group] != "L" && f[Group] != "R") {
        throw RowError{CsvReason::UnknownValue, f[Group], "L, R"};
    }
    im.at("pos");
    // The position must be a whole number below ChGroupSize.
    const int pos = static_cast<int>(numberIndex(f[Pos], ChGroupSize, ChGroupSize, 0));
    im.at("label");
    const std::string label = positionLabel(pos);
    // An empty label, a whole number equal to the position (memory positions only), or the label
    // text in any case all stand for this position and become its label. Anything else is a
    // mismatch naming the position: at position 5, "05" passes and "6" fails.
    if (f[Label].empty()) {
        f[Label] = label;
    } else if (const auto n = wholeNumber(f[Label]); n && pos < ChMemoryCount && *n == pos) {
        f[Label] = label;
    } else if (sameTextAnyCase(f[Label], label)) {
        f[Label] = label;
    } else {
        throw RowError{CsvReason::LabelMismatch, f[Label], std::to_string(pos)};
    }
    // The group letter gives 0 for L and 1 for R, and with the position it selects the record.
    // claim then fails the row if an earlier line took that record.
    const int group = f[Group] == "L" ? 0 : 1;
    const int record = recordIndexOf(group, pos);
    im.at("");
    im.claim(record, f[Group] + " " + label);
    return {pos, record};
}

// The open flag, as its tick box takes it. False when the row closes the channel, which then
// takes nothing more from it.
bool applyOpenFlag(Importer& im, ChRecord& r, const std::string& text, int pos) {
    // Call and VFO positions cannot be closed. applyOpenClose is given the default record along
    // with the position and the flag.
    im.at("open");
    const bool open = flagValue(text);
    if (!open && isCallOrVfoPosition(pos)) {
        throw RowError{CsvReason::CallVfoClosed, text, {}};
    }
    applyOpenClose(r, im.in().defaultRecord, pos, open);
    return open;
}

// The frequency group: transmit mode, frequencies, steps and offset, in the order the panel
// takes them.
void applyFrequencies(Importer& im, ChRecord& r, const std::vector<std::string>& f,
                      const ChRecord& exported) {
    im.at("mode");
    const int mode = static_cast<int>(listIndex(ModeTexts, f[Mode], 99, 0));
    const bool split = mode == fremode::Split;
    im.at("rx_mhz");
    // Checks the receive frequency against the band before anything changes; the value is
    // discarded and the text goes to the panel.
    im.frequency(f[RxMhz]);
    FrePanel panel;
    im.at("rx_step_khz");
    panel.rxStep = stepIndex(f[RxStep], exported.rxStep(), r.rxStep());
    panel.rxText = f[RxMhz];
    chooseRxStep(r, panel.rxStep);
    // Split needs a transmit frequency in the band and a step. A plus or minus mode needs a
    // numeric offset, checked here so that the row fails under offset_mhz before chooseFreMode
    // runs.
    if (split) {
        im.at("tx_mhz");
        im.frequency(f[TxMhz]);
        im.at("tx_step_khz");
        panel.txStep = stepIndex(f[TxStep], exported.txStep(), r.txStep());
    } else if (mode != fremode::Simplex && !isNumeric(f[OffsetMhz])) {
        im.at("offset_mhz");
        throw RowError{CsvReason::NotMhz, f[OffsetMhz], {}};
    }
    // The order follows the panel: receive step, then mode, then transmit step, and finally the
    // texts encoded together.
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
    // offsetMode is true only for plus and minus, so only then is the offset text rewritten and
    // compared.
    im.encodeFrequencies(r, panel, "rx_mhz", "tx_mhz", "offset_mhz",
                         !split && mode != fremode::Simplex);
}

// Every field after the frequency group, in the order of the columns.
void applySettings(Importer& im, ChRecord& r, const std::vector<std::string>& f,
                   const ChRecord& exported, int record, bool wasClosed) {
    // Each value is read and set in column order. A "?N" text keeps the record's current value
    // only when N is what the exported record held.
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
        // A channel that was closed passes no held name, so a number-like name draws a warning
        // instead of matching a held name.
        im.applyName(r, record, "name", f[Name],
                     wasClosed ? std::string{} : IicToChName(r.nameBytes()));
    }
    im.at("lockout");
    // applyLockoutFlag warns when the position does not take the flag.
    im.applyLockoutFlag(r, positionOf(record), "lockout", flagValue(f[Lockout]));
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
}

void applyRow(Importer& im, const std::vector<std::string>& fields, const NativeLayout& layout) {
    std::vector<std::string> given = fieldsInPlace(fields, layout);
    // Every field but the name is cleaned of spaces and invisible characters before the comparison
    // with the export, so those alone never count as an edit.
    for (std::size_t c = 0; c < given.size() && c < ColumnCount; ++c) {
        if (c != Name) {
            given[c] = im.cleaned(NativeHeader[c], given[c]);
        }
    }
    std::vector<std::string> f = exportForm(given, layout);
    const RowPlace place = placeRow(im, f);
    const auto index = static_cast<std::size_t>(place.record);
    const ChRecord& exported = im.in().exported[index];
    // A row as the channel exports is no edit: the record stays exactly as the editor holds it.
    if (f == nativeRow(exported, place.record)) {
        return;
    }
    // Values are reported as the file gives them.
    for (std::size_t c : {RxMhz, TxMhz, OffsetMhz}) {
        // The size check covers a closed row that stops before these columns.
        if (c < given.size()) {
            f[c] = trimmed(given[c]);
        }
    }
    // The row works on a copy of the table's record, which is written back only after every step
    // succeeds, so a throw leaves the table as it was.
    ChRecord r = im.result.table[index];
    const bool wasClosed = r.closed();
    // A closed row stops after the open flag, and its later fields are not applied.
    if (applyOpenFlag(im, r, f[Open], place.pos)) {
        applyFrequencies(im, r, f, exported);
        applySettings(im, r, f, exported, place.record, wasClosed);
    }
    im.result.table[index] = r;
}

}  // namespace

// Group comes from whether the record index is below ChGroupSize; position, label and open flag
// are always written. A closed record leaves every later field empty, matching exportForm's result
// for a short closed row, so the two compare equal.
std::vector<std::string> nativeRow(const ChRecord& r, int record) {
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
    // Only the fields of the mode are filled: the transmit frequency and step for split, the
    // offset for plus or minus, and neither for simplex.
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

// csv.records must hold the header as its first record. A bad header is reported with its value
// cut to QuotedValueCap and returns false with no row applied. Each later non-blank record runs in
// its own row(), so a bad row does not stop the others.
bool importNativeRows(Importer& im, const CsvText& csv) {
    NativeLayout layout;
    if (auto issue = checkNativeHeader(csv.records[0].fields, layout)) {
        issue->value = shownExcerpt(issue->value, QuotedValueCap);
        im.result.issues.push_back(*issue);
        return false;
    }
    for (std::size_t i = 1; i < csv.records.size(); ++i) {
        const CsvRecord& rec = csv.records[i];
        if (blankRow(rec.fields)) {
            continue;
        }
        im.row(rec.line, [&] { applyRow(im, rec.fields, layout); });
    }
    return true;
}

}  // namespace rq810::chcsv
