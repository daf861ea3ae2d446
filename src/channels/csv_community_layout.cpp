#include "channels/csv_community_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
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
#include "text/fill_in.h"
#include "text/soft_face.h"

namespace rq810::chcsv {

namespace {

const std::vector<std::string> CommunityHeader = {
    "Location",  "Name",     "Frequency",    "Duplex",     "Offset",    "Tone",     "rToneFreq",
    "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode",     "TStep",
    "Skip",      "Power",    "Comment",      "URCALL",     "RPT1CALL",  "RPT2CALL", "DVCODE"};
// The columns of CommunityHeader the export fills.
enum Column {
    Location,
    Name,
    Frequency,
    Duplex,
    Offset,
    Tone,
    RToneFreq,
    CToneFreq,
    DtcsCode,
    DtcsPolarity,
    RxDtcsCode,
    CrossMode,
    Mode,
    TStep,
    Skip,
    Power,
};
// Columns the import reads; every other column has no place in this radio.
const std::vector<std::string> CommunityRead = {
    "Location",  "Name",      "Frequency", "Duplex",       "Offset",     "Tone",
    "rToneFreq", "cToneFreq", "DtcsCode",  "DtcsPolarity", "RxDtcsCode", "CrossMode",
    "Mode",      "TStep",     "Skip",      "Power"};

const char* const CrossModes =
    "Tone->Tone, Tone->DTCS, DTCS->Tone, DTCS->, ->DTCS, ->Tone, DTCS->DTCS";

// ---- tones ----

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

// The tone columns of a row; the columns a tone mode does not use hold what the layout's own
// program writes there.
struct ToneColumns {
    std::string tone;
    std::string rTone = "88.5";
    std::string cTone = "88.5";
    std::string dtcs = "023";
    std::string rxDtcs = "023";
    std::string pol = "NN";
    std::string cross = "Tone->Tone";
};

ToneColumns toneColumns(uint16_t enc, uint16_t dec) {
    ToneColumns t;
    if (enc == ToneOffCode && dec == ToneOffCode) {
        return t;
    }
    if (isCtcss(enc) && dec == ToneOffCode) {
        t.tone = "Tone";
        t.rTone = ctcssText(enc);
    } else if (isCtcss(enc) && enc == dec) {
        t.tone = "TSQL";
        t.cTone = ctcssText(enc);
    } else if (isDcs(enc) && isDcs(dec) && (enc & 0x0FFF) == (dec & 0x0FFF)) {
        t.tone = "DTCS";
        t.dtcs = dcsDigits(enc);
        t.pol = {polarity(enc), polarity(dec)};
    } else {
        t.tone = "Cross";
        const std::string tx = enc == ToneOffCode ? "" : isCtcss(enc) ? "Tone" : "DTCS";
        const std::string rx = dec == ToneOffCode ? "" : isCtcss(dec) ? "Tone" : "DTCS";
        t.cross = tx + "->" + rx;
        if (isCtcss(enc)) {
            t.rTone = ctcssText(enc);
        } else if (isDcs(enc)) {
            t.dtcs = dcsDigits(enc);
            t.pol[0] = polarity(enc);
        }
        if (isCtcss(dec)) {
            t.cTone = ctcssText(dec);
        } else if (isDcs(dec)) {
            t.rxDtcs = dcsDigits(dec);
            t.pol[1] = polarity(dec);
        }
    }
    return t;
}

// A record as a row of the layout at position pos.
std::vector<std::string> exportRow(const ChRecord& r, int pos) {
    std::vector<std::string> f(CommunityHeader.size());
    f[Location] = std::to_string(pos + 1);
    f[Name] = IicToChName(r.nameBytes());
    f[Frequency] = formatFre(r.rxFrequency()) + "0";
    const std::string mode = modeText(r);
    f[Duplex] = mode == "split" ? "split" : mode == "plus" ? "+" : mode == "minus" ? "-" : "";
    // A simplex channel keeps an offset the layout has no use for: the row says none.
    f[Offset] = mode == "split"     ? formatFre(r.txFrequency()) + "0"
                : mode == "simplex" ? formatOffset(0) + "0"
                                    : formatOffset(r.offset()) + "0";
    const uint16_t enc =
        isCtcss(r.encodeCode()) || isDcs(r.encodeCode()) ? r.encodeCode() : ToneOffCode;
    const uint16_t dec =
        isCtcss(r.decodeCode()) || isDcs(r.decodeCode()) ? r.decodeCode() : ToneOffCode;
    ToneColumns tones = toneColumns(enc, dec);
    f[Tone] = std::move(tones.tone);
    f[RToneFreq] = std::move(tones.rTone);
    f[CToneFreq] = std::move(tones.cTone);
    f[DtcsCode] = std::move(tones.dtcs);
    f[DtcsPolarity] = std::move(tones.pol);
    f[RxDtcsCode] = std::move(tones.rxDtcs);
    f[CrossMode] = std::move(tones.cross);
    f[Mode] = r.narrow() ? "NFM" : "FM";
    const unsigned step = r.rxStep() < StepCount ? r.rxStep() : 0;
    f[TStep] = fixedText(StepUnits[step] / 100.0, 2);
    f[Skip] = r.lockout() ? "S" : "";
    f[Power] = listText(PowerTexts, r.power() < PowerTexts.size() ? r.power() : 0);
    return f;
}

// ---- reading rows ----

// The columns of a community header by name (trimmed, any case), read once for the whole file.
class CommunityColumns {
  public:
    // Only the columns the import reads are indexed: a header may have any number of others.
    explicit CommunityColumns(const std::vector<std::string>& header) : read_(header.size()) {
        for (std::size_t i = 0; i < header.size(); ++i) {
            const std::string name = lowerCase(trimmed(header[i]));
            const auto it = std::find_if(
                CommunityRead.begin(), CommunityRead.end(),
                [&](const std::string& known) { return sameTextAnyCase(known, name); });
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
    int index(const std::string& name) const { return columns_.index(lowerCase(name)); }
    const CommunityColumns& columns_;
    const std::vector<std::string>& fields_;
};

uint16_t readCtcss(Importer& im, const CommunityRow& row, const std::string& column) {
    im.at(column);
    const std::string text = row.get(column);
    const auto index = ctcssIndex(text);
    if (!index) {
        throw RowError{CsvReason::UnknownTone, text, {}};
    }
    return CtdcsCode[static_cast<std::size_t>(*index)];
}

uint16_t readDcs(Importer& im, const CommunityRow& row, std::string column, int which) {
    im.at("DtcsPolarity");
    std::string pol = upperCase(row.get("DtcsPolarity"));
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

ToneSetting readCrossTones(Importer& im, const CommunityRow& row) {
    im.at("CrossMode");
    const std::string cross = row.get("CrossMode");
    const auto arrow = cross.find("->");
    if (arrow == std::string::npos) {
        throw RowError{CsvReason::UnknownValue, cross, CrossModes};
    }
    const std::string tx = cross.substr(0, arrow);
    const std::string rx = cross.substr(arrow + 2);
    const auto known = [](const std::string& s) {
        return s.empty() || sameTextAnyCase(s, "Tone") || sameTextAnyCase(s, "DTCS");
    };
    if (!known(tx) || !known(rx) || (tx.empty() && rx.empty())) {
        throw RowError{CsvReason::UnknownValue, cross, CrossModes};
    }
    ToneSetting t;
    if (sameTextAnyCase(tx, "Tone")) {
        t.encode = readCtcss(im, row, "rToneFreq");
    } else if (sameTextAnyCase(tx, "DTCS")) {
        t.encode = readDcs(im, row, "DtcsCode", 0);
    }
    if (sameTextAnyCase(rx, "Tone")) {
        t.decode = readCtcss(im, row, "cToneFreq");
    } else if (sameTextAnyCase(rx, "DTCS")) {
        t.decode = readDcs(im, row, "RxDtcsCode", 1);
    }
    return t;
}

ToneSetting readTones(Importer& im, const CommunityRow& row) {
    im.at("Tone");
    const std::string mode = row.get("Tone");
    ToneSetting t;
    if (mode.empty()) {
        return t;
    }
    if (sameTextAnyCase(mode, "Tone")) {
        t.encode = readCtcss(im, row, "rToneFreq");
    } else if (sameTextAnyCase(mode, "TSQL")) {
        t.encode = t.decode = readCtcss(im, row, "cToneFreq");
    } else if (sameTextAnyCase(mode, "DTCS")) {
        t.encode = readDcs(im, row, "DtcsCode", 0);
        t.decode = readDcs(im, row, "DtcsCode", 1);
    } else if (sameTextAnyCase(mode, "Cross")) {
        t = readCrossTones(im, row);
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
    if (const auto units = exactDecimal(mhz, MhzPlaces)) {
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
        if (sameTextAnyCase(PowerTexts[i], text)) {
            return static_cast<unsigned>(i);
        }
    }
    struct Alias {
        const char* name;
        unsigned level;
    };
    static constexpr Alias Aliases[] = {{"Low", 0}, {"L", 0}, {"M", 3}, {"H", 4}};
    for (const Alias& a : Aliases) {
        if (sameTextAnyCase(a.name, text)) {
            return a.level;
        }
    }
    return std::nullopt;
}

// ---- a row, step by step ----

// What a row asks of a channel, read before it takes a position.
struct RowChannel {
    std::string rx;
    std::string mode;  // FM, NFM or empty
    int freMode = fremode::Simplex;
    std::string offset;
    ToneSetting tones;
    std::string tstep;
    std::string skip;
};

// The receive frequency in 10 Hz units; none, with a word, when it lies outside the band.
std::optional<int64_t> receiveUnits(Importer& im, const std::string& rx) {
    im.at("Frequency");
    if (!isNumeric(rx)) {
        throw RowError{CsvReason::NotMhz, rx, {}};
    }
    const std::optional<int64_t> units = enteredUnits(rx);
    if (!units || !im.inBand(*units)) {
        // Shared lists span several bands: a channel of another band is left out.
        im.skip("Frequency", CsvReason::SkippedOutsideBand, rx, bandText(im.in()));
        return std::nullopt;
    }
    return units;
}

// The transmit mode of the Duplex column; none, with a word, for a receive-only channel.
std::optional<int> transmitMode(Importer& im, const CommunityRow& row) {
    im.at("Duplex");
    const std::string duplex = lowerCase(row.get("Duplex"));
    if (duplex == "+") {
        return fremode::PlusShift;
    }
    if (duplex == "-") {
        return fremode::MinusShift;
    }
    if (duplex == "split") {
        return fremode::Split;
    }
    if (duplex == "off") {
        // A receive-only channel would become one that transmits.
        im.skip("Duplex", CsvReason::SkippedReceiveOnly, row.get("Duplex"));
        return std::nullopt;
    }
    if (!duplex.empty()) {
        throw RowError{CsvReason::UnknownValue, row.get("Duplex"), ", +, -, split, off"};
    }
    return fremode::Simplex;
}

// Whether the transmit frequency the row means lies in the band: the Offset column holds it
// whole for split, else the shift from the receive frequency. A word when it does not.
bool transmitInBand(Importer& im, int64_t rxUnits, int freMode, const std::string& offset) {
    im.at("Offset");
    if (freMode == fremode::Simplex) {
        return true;
    }
    if (!isNumeric(offset)) {
        throw RowError{CsvReason::NotMhz, offset, {}};
    }
    const std::optional<int64_t> shift = scaledDecimal(offset, MhzPlaces);
    const std::optional<int64_t> tx = !shift                          ? std::nullopt
                                      : freMode == fremode::Split     ? shift
                                      : freMode == fremode::PlusShift ? rxUnits + *shift
                                                                      : rxUnits - *shift;
    if (tx && im.inBand(*tx)) {
        return true;
    }
    im.skip("Offset", CsvReason::SkippedTxOutsideBand,
            formatFre(std::max<int64_t>(tx.value_or(0), 0)), bandText(im.in()));
    return false;
}

// The row's channel as this radio can hold it; none, with a word, for a row it cannot hold.
std::optional<RowChannel> readChannel(Importer& im, const CommunityRow& row) {
    RowChannel c;
    c.rx = row.get("Frequency");
    const std::optional<int64_t> rxUnits = receiveUnits(im, c.rx);
    if (!rxUnits) {
        return std::nullopt;
    }
    im.at("Mode");
    c.mode = row.get("Mode");
    if (!c.mode.empty() && !sameTextAnyCase(c.mode, "FM") && !sameTextAnyCase(c.mode, "NFM")) {
        im.skip("Mode", CsvReason::SkippedMode, c.mode);
        return std::nullopt;
    }
    const std::optional<int> freMode = transmitMode(im, row);
    if (!freMode) {
        return std::nullopt;
    }
    c.freMode = *freMode;
    c.offset = row.get("Offset");
    if (!transmitInBand(im, *rxUnits, c.freMode, c.offset)) {
        return std::nullopt;
    }
    if (sameTextAnyCase(row.get("Tone"), "Cross") && !row.has("CrossMode")) {
        im.skip("Tone", CsvReason::SkippedOldCross, row.get("Tone"));
        return std::nullopt;
    }
    c.tones = readTones(im, row);
    im.at("TStep");
    c.tstep = row.get("TStep");
    if (!c.tstep.empty() && !isNumeric(c.tstep)) {
        throw RowError{CsvReason::BadNumber, c.tstep, joined(StepList)};
    }
    im.at("Skip");
    c.skip = upperCase(row.get("Skip"));
    if (!c.skip.empty() && c.skip != "S" && c.skip != "P") {
        throw RowError{CsvReason::UnknownValue, row.get("Skip"), ", S, P"};
    }
    return c;
}

// The frequency group through the panel, each frequency on a step that holds it.
void applyFrequencies(Importer& im, ChRecord& r, const RowChannel& c) {
    im.at("TStep");
    FrePanel panel;
    const double wanted =  // in 10 Hz units
        c.tstep.empty() ? StepUnits[r.rxStep() < StepCount ? r.rxStep() : 0]
                        : toDouble(c.tstep) * 100;
    panel.rxStep = storageStep(c.rx, wanted);
    panel.txStep = panel.rxStep;
    panel.rxText = c.rx;
    chooseRxStep(r, panel.rxStep);

    im.at("Duplex");
    chooseFreMode(r, c.freMode, panel);
    panel.split = c.freMode == fremode::Split;
    if (panel.split) {
        panel.txStep = storageStep(c.offset, wanted);
        chooseTxStep(r, panel.txStep);
        panel.txText = c.offset;
    } else if (c.freMode != fremode::Simplex) {
        panel.offsetText = c.offset;
    } else {
        panel.offsetText = formatOffset(r.offset());
    }
    im.encodeFrequencies(r, panel, "Frequency", "Offset", "Offset",
                         !panel.split && c.freMode != fremode::Simplex);
}

// Tones, width, skip, power and name.
void applySettings(Importer& im, ChRecord& r, const CommunityRow& row, const RowChannel& c,
                   int record) {
    r.setEncodeCode(c.tones.encode);
    r.setDecodeCode(c.tones.decode);
    r.setNarrow(sameTextAnyCase(c.mode, "NFM"));

    if (c.skip == "P") {
        im.warn("Skip", CsvReason::NoPlace, row.get("Skip"));
    }
    im.applyLockoutFlag(r, positionOf(record), "Skip", c.skip == "S");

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
}

void applyRow(Importer& im, const CommunityRow& row, CommunityPlacing& placing) {
    // What the radio cannot hold is left out first, before the row takes a position.
    const std::optional<RowChannel> channel = readChannel(im, row);
    if (!channel) {
        return;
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
    applyFrequencies(im, r, *channel);
    applySettings(im, r, row, *channel, record);
    im.result.table[static_cast<std::size_t>(record)] = r;
}

// ---- a file ----

// Files number their channels from 1, or from 0 when a Location 0 shows it.
int locationBase(const CsvText& csv, const CommunityColumns& columns) {
    for (std::size_t i = 1; i < csv.records.size(); ++i) {
        if (wholeNumber(CommunityRow(columns, csv.records[i].fields).get("Location")) == 0) {
            return 0;
        }
    }
    return 1;
}

// Columns with no place in the radio: one word each, at their first value. Each field is looked
// at once, however wide the header.
void reportUnplacedColumns(Importer& im, const CsvText& csv, const CommunityColumns& columns) {
    const std::vector<std::string>& header = csv.records[0].fields;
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
            im.row(csv.records[i].line,
                   [&] { im.warn(trimmed(header[c]), CsvReason::NoPlace, value, {}, {}, false); });
        }
    }
}

}  // namespace

bool isCommunityHeader(const std::vector<std::string>& fields) {
    const auto has = [&](const char* name) {
        return std::any_of(fields.begin(), fields.end(), [&](const std::string& f) {
            return sameTextAnyCase(trimmedView(f), name);
        });
    };
    return has("Location") && has("Frequency");
}

void importCommunityRows(Importer& im, const CsvText& csv, const ChImportOptions& options) {
    const std::vector<std::string>& header = csv.records[0].fields;
    const CommunityColumns columns(header);
    CommunityPlacing placing;
    placing.pack = options.pack;
    placing.next = std::clamp(options.startPosition, 0, ChMemoryCount);
    placing.base = options.locationBase.value_or(locationBase(csv, columns));
    reportUnplacedColumns(im, csv, columns);
    for (std::size_t i = 1; i < csv.records.size(); ++i) {
        const CsvRecord& rec = csv.records[i];
        if (blankRow(rec.fields)) {
            continue;
        }
        im.row(rec.line, [&] {
            std::vector<std::string> fields = rec.fields;
            for (std::size_t c = 0; c < fields.size() && c < header.size(); ++c) {
                // The name keeps its characters: the name rules report what it cannot hold.
                if (columns.read(c) && !sameTextAnyCase(trimmedView(header[c]), "Name")) {
                    fields[c] = im.cleaned(trimmed(header[c]), fields[c]);
                }
            }
            applyRow(im, CommunityRow(columns, fields), placing);
        });
    }
    if (!placing.beyond.empty()) {
        im.row(placing.firstBeyondLine, [&] {
            im.warn("Location", CsvReason::BeyondGroup, std::to_string(placing.beyond.size()), {},
                    joined(placing.beyond));
            im.result.rowsSkipped += static_cast<int>(placing.beyond.size());
        });
    }
}

std::string exportCommunityGroup(const ChTable& table, int group) {
    std::string out = csvLine(CommunityHeader);
    for (int pos = 0; pos < ChMemoryCount; ++pos) {
        const ChRecord& r = table[static_cast<std::size_t>(recordIndexOf(group, pos))];
        if (!r.closed()) {
            out += csvLine(exportRow(r, pos));
        }
    }
    return out;
}

}  // namespace rq810::chcsv

namespace rq810 {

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
    lines.reserve(losses.size());
    for (const ChExportLoss& loss : losses) {
        lines.push_back(fillIn(texts[csvtext::ExportLoss], {loss.what, joined(loss.positions)}));
    }
    return lines;
}

}  // namespace rq810
