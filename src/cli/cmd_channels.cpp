// channels, import-channels: the channel table as CSV, out and back in with the editor's rules.

#include <array>
#include <fstream>
#include <iostream>
#include <iterator>

#include "app/convert.h"
#include "app/safe_file.h"
#include "channels/ch_mem.h"
#include "channels/ch_name.h"
#include "channels/ch_show.h"
#include "channels/ctdcs.h"
#include "channels/frequency.h"
#include "cli/cli.h"
#include "cli/csv.h"
#include "image/passes.h"

namespace rq810::cli {

namespace {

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
    for (std::size_t i = 0; i < CtdcsCode.size(); ++i) {
        if (CtdcsCode[i] == code) {
            return toneTexts()[i];
        }
    }
    return "?" + std::to_string(code);
}

std::string modeText(const ChRecord& r) {
    return r.hasTxFrequency() ? ModeTexts[0] : listText({"simplex", "plus", "minus"}, r.shiftDir());
}

std::vector<std::string> exportRow(const ChRecord& r, int record, bool all) {
    const int pos = positionOf(record);
    std::vector<std::string> f(ColumnCount);
    f[Group] = record < ChGroupSize ? "L" : "R";
    f[Pos] = std::to_string(pos);
    f[Label] = positionLabel(pos);
    f[Open] = flag(!r.closed());
    if (r.closed()) {
        return all ? f : std::vector<std::string>{};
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

// A row that cannot be applied: the whole import stops and writes nothing.
struct RowError {
    std::string reason;
};

// The list index of text; "?N" stands for the raw value N the record already holds.
unsigned listIndex(const std::vector<std::string>& list, const std::string& text, unsigned current,
                   const char* column) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == text) {
            return static_cast<unsigned>(i);
        }
    }
    if (text == "?" + std::to_string(current)) {
        return current;
    }
    throw RowError{std::string(column) + ": unknown value '" + text + "'"};
}

unsigned numberIndex(const std::string& text, unsigned count, unsigned current,
                     const char* column) {
    if (text == "?" + std::to_string(current)) {
        return current;
    }
    if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos &&
        text.size() < 4 && std::stoul(text) < count) {
        return static_cast<unsigned>(std::stoul(text));
    }
    throw RowError{std::string(column) + ": '" + text + "' is not 0 to " +
                   std::to_string(count - 1)};
}

bool flagValue(const std::string& text, const char* column) {
    if (text == "0" || text == "1") {
        return text == "1";
    }
    throw RowError{std::string(column) + ": '" + text + "' is not 0 or 1"};
}

uint16_t toneCode(const std::string& text, uint16_t current, const char* column) {
    const auto& names = toneTexts();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text) {
            return CtdcsCode[i];
        }
    }
    if (text == "?" + std::to_string(current)) {
        return current;
    }
    throw RowError{std::string(column) + ": unknown tone '" + text + "'"};
}

// A frequency text inside the band, in 10 Hz units; the editor's step rules apply later.
void checkFrequency(const std::string& text, const FreLimits& limits, const char* column) {
    if (!isNumeric(text)) {
        throw RowError{std::string(column) + ": '" + text + "' is not a frequency in MHz"};
    }
    const double units = toDouble(text) * 100000.0;
    if (units < limits.rxFreMin || units > limits.rxFreMax + 0.5) {
        throw RowError{std::string(column) + ": " + text + " MHz is outside the band"};
    }
}

void applyRow(Workspace& ws, const std::vector<std::string>& f) {
    if (f.size() != ColumnCount && f.size() != 4) {
        throw RowError{"expected " + std::to_string(ColumnCount) + " fields, found " +
                       std::to_string(f.size())};
    }
    if (f[Group] != "L" && f[Group] != "R") {
        throw RowError{"group: '" + f[Group] + "' is not L or R"};
    }
    const int pos = static_cast<int>(numberIndex(f[Pos], ChGroupSize, ChGroupSize, "pos"));
    if (f[Label] != positionLabel(pos)) {
        throw RowError{"label: '" + f[Label] + "' does not match position " + f[Pos]};
    }
    const int record = recordIndexOf(f[Group] == "L" ? 0 : 1, pos);
    ChMemState& ch = ws.chMem;
    ChRecord r = ch.ChInfo[static_cast<std::size_t>(record)];
    // A row as the channel exports already is no edit: the record stays exactly as stored.
    if (f == exportRow(r, record, true)) {
        return;
    }
    const bool wasClosed = r.closed();
    const bool open = flagValue(f[Open], "open");
    if (!open && isCallOrVfoPosition(pos)) {
        throw RowError{"CALL and VFO cannot be closed"};
    }
    applyOpenClose(r, ch.DefChInfo, pos, open);
    if (!open) {
        ch.ChInfo[static_cast<std::size_t>(record)] = r;
        return;
    }
    if (f.size() != ColumnCount) {
        throw RowError{"an open channel needs all " + std::to_string(ColumnCount) + " fields"};
    }
    const FreLimits limits = ch.limits(ws.BandIndex);
    const int mode = static_cast<int>(listIndex(ModeTexts, f[Mode], 99, "mode"));
    const bool split = mode == fremode::Split;
    checkFrequency(f[RxMhz], limits, "rx_mhz");
    FrePanel panel;
    panel.rxStep = static_cast<int>(listIndex(StepList, f[RxStep], r.rxStep(), "rx_step_khz"));
    panel.rxText = rxEntryText(f[RxMhz], limits);
    chooseRxStep(r, panel.rxStep);
    if (split) {
        checkFrequency(f[TxMhz], limits, "tx_mhz");
        panel.txStep = static_cast<int>(listIndex(StepList, f[TxStep], r.txStep(), "tx_step_khz"));
    } else if (mode != fremode::Simplex && !isNumeric(f[OffsetMhz])) {
        throw RowError{"offset_mhz: '" + f[OffsetMhz] + "' is not an offset in MHz"};
    }
    chooseFreMode(r, mode, panel);
    panel.split = split;
    if (split) {
        chooseTxStep(r, panel.txStep);
        panel.txText = txEntryText(f[TxMhz], limits);
    } else if (mode != fremode::Simplex) {
        panel.offsetText = offsetEntryText(f[OffsetMhz], ws.BandIndex);
    } else {
        // A simplex row carries no offset: the offset box keeps what the record holds.
        panel.offsetText = formatOffset(r.offset());
    }
    ChMemShowToPara(r, panel, limits);
    r.setReverse(flagValue(f[Reverse], "reverse"));
    r.setDecodeCode(toneCode(f[DecTone], r.decodeCode(), "dec_tone"));
    r.setEncodeCode(toneCode(f[EncTone], r.encodeCode(), "enc_tone"));
    r.setPower(listIndex(PowerTexts, f[Power], r.power(), "power"));
    // An empty name keeps the name the opening gave a closed channel, as the name box would.
    if (!(wasClosed && f[Name].empty())) {
        applyNameEntry(r, record, f[Name]);
    }
    applyLockout(r, pos, flagValue(f[Lockout], "lockout"));
    r.setBeatShift(flagValue(f[BeatShift], "beat_shift"));
    r.setNarrow(flagValue(f[Narrow], "narrow"));
    r.setScrambler(listIndex(ScramblerTexts, f[Scrambler], r.scrambler(), "scrambler"));
    r.setCompander(flagValue(f[Compander], "compander"));
    r.setTwoToneEncode(numberIndex(f[TtEnc], chlist::TwoToneEncode, r.twoToneEncode(), "tt_enc"));
    r.setTwoToneDecode(numberIndex(f[TtDec], chlist::TwoToneDecode, r.twoToneDecode(), "tt_dec"));
    r.setSpUnmute(listIndex(SpUnmuteTexts, f[SpUnmute], r.spUnmute(), "sp_unmute"));
    r.setPttIdType(listIndex(PttIdTexts, f[PttId], r.pttIdType(), "ptt_id"));
    r.setMskCallList(numberIndex(f[MskCall], chlist::MskCallList, r.mskCallList(), "msk_call"));
    ch.ChInfo[static_cast<std::size_t>(record)] = r;
}

}  // namespace

int runChannels(std::vector<std::string> args) {
    const bool all = takeFlag(args, "--all");
    const auto settings = takeOption(args, "--settings");
    expectPositionals(args, 1);
    Session session(std::nullopt, settings);
    Workspace& ws = session.ws();
    ws.TempData = loadImage(args[0]);
    // The table as decoded, with the CALL and VFO fill, but none of the display write-backs.
    ChInfoSaveSol(ws, 1);
    std::cout << csvLine(Header);
    for (int record = 0; record < ChRecordCount; ++record) {
        const auto row = exportRow(ws.chMem.ChInfo[static_cast<std::size_t>(record)], record, all);
        if (!row.empty()) {
            std::cout << csvLine(row);
        }
    }
    return 0;
}

int runImportChannels(std::vector<std::string> args) {
    const auto out = takeOption(args, "-o");
    const auto settings = takeOption(args, "--settings");
    expectPositionals(args, 2);
    if (!out) {
        throw UsageError("-o FILE is required");
    }
    std::string text;
    if (const std::error_code ec = loadFileCapped(args[1], CsvFileCap, text)) {
        throw Failure("cannot read " + fileErrorText(args[1], ec, CsvFileCap));
    }
    const auto records = parseCsv(text);
    if (records.empty() || records[0].fields != Header) {
        throw Failure("line 1: the header must be " + csvLine(Header).substr(0, 40) + "...");
    }
    Session session(std::nullopt, settings);
    Workspace& ws = session.ws();
    ws.TempData = loadImage(args[0]);
    SoftDisplay(ws);
    bool failed = false;
    for (std::size_t i = 1; i < records.size(); ++i) {
        try {
            applyRow(ws, records[i].fields);
        } catch (const RowError& e) {
            std::cerr << "line " << records[i].line << ": " << e.reason << "\n";
            failed = true;
        }
    }
    if (failed) {
        throw Failure(args[1] + " has rows that cannot be applied; nothing written");
    }
    SetConvIicDat(ws);
    saveImage(*out, ws.TempData);
    return 0;
}

}  // namespace rq810::cli
