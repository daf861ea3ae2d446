/*
 * Builds a printable document from the workspace. Each chosen section becomes one or more
 * PrintTable values of title, header, column widths and text rows, worded in the interface
 * language. BuildPrintDocument adds these tables in a fixed order, behind the file name, band,
 * date and page texts. Raw values outside their lists print as "?" and the number instead of
 * failing. The section choice travels as comma-separated words, stored under Print/Content in the
 * ini file; parsePrintChoice and printChoiceWords convert in each direction.
 */
#include "print/print_document.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>

#include "base/path_text.h"
#include "channels/band_table.h"
#include "channels/ch_mem_face.h"
#include "channels/ch_mem_face_entries.h"
#include "channels/ch_name.h"
#include "channels/ch_show.h"
#include "channels/ctdcs.h"
#include "channels/frequency.h"
#include "comm/radio_info.h"
#include "signalling/dtmf.h"
#include "signalling/dtmf_face.h"
#include "signalling/face_text.h"
#include "signalling/msk.h"
#include "signalling/twotone.h"
#include "signalling/twotone_face.h"
#include "signalling/twotone_rules.h"
#include "sysset/power_on_message.h"
#include "sysset/sysset_face.h"
#include "sysset/sysset_face_entries.h"
#include "sysset/sysset_lists.h"
#include "text/fill_in.h"
#include "text/soft_face_entries.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace {

constexpr const char* ChoiceSection = "Print";
constexpr const char* ContentKey = "Content";
// All eight words with their commas come to 43 characters, well within this length.
constexpr int ContentKeyLength = 200;

// Ties a stored word to the PrintChoice flag it sets, through a pointer to member, so that parsing
// and writing walk one table.
struct ChoiceWord {
    const char* word;
    bool PrintChoice::*field;
};
// This order is the order in which printChoiceWords writes the words.
constexpr std::array<ChoiceWord, 8> ChoiceWords{{
    {"info", &PrintChoice::radioInfo},
    {"left", &PrintChoice::leftChannels},
    {"right", &PrintChoice::rightChannels},
    {"all", &PrintChoice::allPositions},
    {"settings", &PrintChoice::settings},
    {"dtmf", &PrintChoice::dtmf},
    {"2tone", &PrintChoice::twoTone},
    {"msk", &PrintChoice::msk},
}};

// A raw value outside its list prints as "?" and the number, as the channel export has it.
std::string unknownValue(std::int64_t value) {
    // -3 gives "?-3", and 12 gives "?12".
    return "?" + std::to_string(value);
}

// Texts of one language picked from a window's bilingual rows.
class Texts {
  public:
    // Both windows' rows are picked once into maps keyed by entry, in the language normalLanguage
    // makes of the workspace code. A language change after construction does not reach these maps.
    explicit Texts(Workspace& ws) : ws_(ws), pick_(normalLanguage(ws.LanguageCode)) {
        for (const ChMemFaceRow& row : chMemFaceRows()) {
            chMem_[row.entry] = pick_({row.english, row.chinese});
        }
        for (const SysSetFaceRow& row : sysSetFaceRows()) {
            sysSet_[row.entry] = pick_({row.english, row.chinese});
        }
    }
    // Read from the workspace on each call, unlike the two picked maps.
    const std::string& cat(int entry) const { return ws_.SoftFaceText[entry]; }
    // An entry missing from the window's rows gives an empty string rather than an error.
    std::string chMem(int entry) const { return find(chMem_, entry); }
    std::string sysSet(int entry) const { return find(sysSet_, entry); }
    std::string onOff(long value) const {
        // Any value but 0 or 1 prints as unknown: 2 gives "?2".
        return value == 0 ? cat(text::Off) : value == 1 ? cat(text::On) : unknownValue(value);
    }

  private:
    static std::string find(const std::map<int, std::string>& m, int entry) {
        const auto it = m.find(entry);
        return it == m.end() ? std::string() : it->second;
    }
    Workspace& ws_;
    FaceTextPicker pick_;
    std::map<int, std::string> chMem_;
    std::map<int, std::string> sysSet_;
};

template <class List>
std::string listItem(const List& items, std::int64_t index) {
    // Negative and too-large indexes both print as unknown, so a raw byte never indexes past the
    // list.
    return index >= 0 && static_cast<std::size_t>(index) < items.size()
               ? std::string(items[static_cast<std::size_t>(index)])
               : unknownValue(index);
}

// The two-column item and value layout shared by every name-value section.
PrintTable itemTable(const Texts& t, std::string title) {
    PrintTable table;
    table.title = std::move(title);
    table.header = {t.cat(printtext::Item), t.cat(printtext::Value)};
    table.widths = {3, 4};
    return table;
}

// ---- channels ----

PrintTable channelTable(Workspace& ws, const Texts& t, int group, bool allPositions) {
    PrintTable table;
    table.title = t.chMem(group == 0 ? chface::LeftGroup : chface::RightGroup);
    table.header = {t.chMem(chface::ChannelNumber), t.chMem(chface::RxFrequency),
                    t.cat(printtext::Mode),         t.chMem(chface::TxFrequency),
                    t.chMem(chface::Offset),        t.chMem(chface::DecodeTone),
                    t.chMem(chface::EncodeTone),    t.chMem(chface::Power),
                    t.chMem(chface::MemoryName),    t.chMem(chface::Option)};
    table.widths = {4, 9, 9, 9, 7, 7, 7, 5, 7, 20};
    const std::vector<std::string> tones = CtdcsName(t.cat(text::ToneOff));
    for (int pos = 0; pos < ChGroupSize; ++pos) {
        // The group, 0 for left and 1 for right, together with the position picks the record
        // through recordIndexOf.
        const int record = recordIndexOf(group, pos);
        const ChRecord& r = ws.chMem.ChInfo[static_cast<std::size_t>(record)];
        std::vector<std::string> row(table.header.size());
        row[0] = positionLabel(pos);
        // A closed position prints as a row holding only its label, and only when all positions
        // are asked for.
        if (r.closed()) {
            if (allPositions) {
                table.rows.push_back(std::move(row));
            }
            continue;
        }
        // A channel with its own transmit frequency shows that frequency and the first mode text.
        // Otherwise the shift direction picks the mode entry at FirstFreMode + 1 + direction, so
        // direction 0 gives FirstFreMode + 1. Directions above shift::Minus print as unknown.
        const bool split = r.hasTxFrequency();
        row[1] = formatFre(r.rxFrequency());
        row[2] = split ? t.chMem(chface::FirstFreMode)
                 : r.shiftDir() <= shift::Minus
                     ? t.chMem(chface::FirstFreMode + 1 + static_cast<int>(r.shiftDir()))
                     : unknownValue(r.shiftDir());
        if (split) {
            row[3] = formatFre(r.txFrequency());
        } else if (r.shiftDir() == shift::Plus || r.shiftDir() == shift::Minus) {
            row[4] = formatOffset(r.offset());
        }
        row[5] = ctdcsText(tones, r.decodeCode());
        row[6] = ctdcsText(tones, r.encodeCode());
        // Power values 0 to 4 name a list entry; 5 and above print as unknown.
        row[7] = r.power() < 5 ? t.chMem(chface::FirstPower + static_cast<int>(r.power()))
                               : unknownValue(r.power());
        // A VFO has no name: showing it clears whatever its name bytes held.
        row[8] = isVfoRecord(record) ? std::string() : IicToChName(r.nameBytes());
        // Flags are joined with ", " in the order they are added. An off flag adds nothing, so a
        // plain channel leaves the column empty.
        std::string flags;
        const auto add = [&flags](bool on, const std::string& text) {
            if (on) {
                flags += (flags.empty() ? "" : ", ") + text;
            }
        };
        add(r.reverse(), t.chMem(chface::Reverse));
        add(r.lockout(), t.chMem(chface::LockOut));
        add(r.beatShift(), t.chMem(chface::BeatShift));
        add(r.narrow(), t.chMem(chface::FmNarrow));
        // The channel's signalling and scrambler where they differ from the editor's first item.
        const auto numbered = [&](unsigned value, unsigned count, const std::string& label) {
            add(value != 0,
                label + " " + (value < count ? std::to_string(value) : unknownValue(value)));
        };
        const auto listed = [&](unsigned value, unsigned count, const std::string& label,
                                const std::function<std::string(int)>& item) {
            add(value != 0,
                label + " " +
                    (value < count ? item(static_cast<int>(value)) : unknownValue(value)));
        };
        listed(r.scrambler(), chlist::Scrambler, t.sysSet(ssface::ScramblerFreq),
               [&](int v) { return t.sysSet(ssface::FirstScrambler + v); });
        add(r.compander(), t.sysSet(ssface::Compand));
        numbered(r.twoToneEncode(), chlist::TwoToneEncode, t.chMem(chface::TwoToneEncode));
        numbered(r.twoToneDecode(), chlist::TwoToneDecode, t.chMem(chface::TwoToneDecode));
        listed(r.spUnmute(), chlist::SpUnmute, t.cat(text::SpUnmute),
               [&](int v) { return t.cat(text::FirstSpUnmute + v); });
        listed(r.pttIdType(), chlist::PttIdType, t.cat(text::PttIdSort),
               [&](int) { return t.cat(text::PttIdMsk); });
        numbered(r.mskCallList(), chlist::MskCallList, t.cat(text::MskCallList));
        row[9] = flags;
        table.rows.push_back(std::move(row));
    }
    return table;
}

// ---- radio-wide settings ----

PrintTable settingsTable(Workspace& ws, const Texts& t) {
    PrintTable table = itemTable(t, t.cat(printtext::RadioSettings));
    const OptSlots& slots = ws.sysset.OptSel;
    for (const SysSetList& l : SysSetListsByTab) {
        // A value in range prints as its one-based number for numbered lists, so 0 prints "1". For
        // other lists it prints as the entry at firstItem plus the value.
        const int value = slots[static_cast<std::size_t>(l.slot)];
        std::string text;
        if (value < 0 || value >= l.itemCount) {
            text = unknownValue(value);
        } else {
            text = l.firstItem == NumberedItems ? std::to_string(value + 1)
                                                : t.sysSet(l.firstItem + value);
        }
        table.rows.push_back({t.sysSet(l.label), text});
    }
    for (const SysSetCheck& c : SysSetChecks) {
        table.rows.push_back({t.sysSet(c.label), t.onOff(slots[static_cast<std::size_t>(c.slot)])});
    }
    // Each colour row reads two slots, red at 2k and green at 2k + 1, through shownColourLevel:
    // row 1 uses slots 0 and 1.
    for (int k = 0; k < LcdColourCount; ++k) {
        table.rows.push_back({t.sysSet(ssface::ColourRow) + std::to_string(k + 1),
                              t.sysSet(ssface::Red) + " " +
                                  std::to_string(shownColourLevel(slots, 2 * k)) + "  " +
                                  t.sysSet(ssface::Green) + " " +
                                  std::to_string(shownColourLevel(slots, 2 * k + 1))});
    }
    // One row per scrambler frequency, labelled from FirstScrFreLabel on, as many rows as
    // ScrFreDef has entries.
    for (int i = 0; i < static_cast<int>(ScrFreDef.size()); ++i) {
        table.rows.push_back(
            {t.sysSet(ssface::FirstScrFreLabel + i), std::to_string(shownScrFre(slots, i))});
    }
    // The power-on message is read straight from the image rather than from the option slots.
    table.rows.push_back({t.sysSet(ssface::PowerOnMessage), PowerOnMessageText(ws.TempData)});
    return table;
}

// ---- signalling ----

PrintTable dtmfTable(Workspace& ws, const Texts& t) {
    // The DTMF labels and lists are picked for the language here, not through Texts.
    const DtmfFace f = dtmfFaceTexts(normalLanguage(ws.LanguageCode));
    const DtmfRecord& d = ws.dtmf.DtmfSet;
    PrintTable table = itemTable(t, t.cat(printtext::Dtmf));
    auto& rows = table.rows;
    rows.push_back({f.lblPttId, listItem(f.pttIdEntries, d.pttId)});
    rows.push_back({f.lblPttBot, AsciiToTxt(ws.log, d.pttBot)});
    rows.push_back({f.lblPttEot, AsciiToTxt(ws.log, d.pttEot)});
    rows.push_back({f.chkDtmfMoni, t.onOff(d.sideTone)});
    rows.push_back({f.chkDtmfLock, t.onOff(d.lock)});
    rows.push_back({f.chkDtmfHold, t.onOff(d.hold)});
    rows.push_back({f.lblDtmfPause, listItem(f.pauseEntries, d.pause)});
    // Any nonzero speedSlow picks the second speed option.
    rows.push_back({f.fraDtmfSpeed, f.sendSpeedOptions[d.speedSlow != 0 ? 1 : 0]});
    rows.push_back({f.lblDtmfIdCode, AsciiToTxt(ws.log, d.idCode)});
    rows.push_back({f.lblDtmfGrpCode, listItem(f.grpCodeEntries, d.grpCode)});
    // 0 prints the off text, values up to AutoResetLast print as the number, and values above it
    // print as unknown.
    rows.push_back({f.lblDtmfAutoRstTmr, d.autoRstTmr == 0 ? f.autoRstTmrOff
                                         : d.autoRstTmr <= dtmflist::AutoResetLast
                                             ? std::to_string(d.autoRstTmr)
                                             : unknownValue(d.autoRstTmr)});
    rows.push_back({f.lblAni, listItem(f.aniEntries, d.ani)});
    rows.push_back({f.lblDtmfCloseCode, AsciiToTxt(ws.log, d.killCode)});
    rows.push_back({f.lblDtmfCloseSort, listItem(f.closeSortEntries, d.killType)});
    for (std::size_t i = 0; i < DtmfAutoMemCount; ++i) {
        // Each autodial memory is labelled with the third tab's title and its zero-based index.
        rows.push_back({f.tabs[2] + " " + std::to_string(i), AsciiToTxt(ws.log, d.autoMem[i])});
    }
    return table;
}

// Splits on '|': "A|B||C" gives A, B, an empty part and C. A trailing bar adds no empty part, and
// an empty text gives no parts.
std::vector<std::string> splitBars(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, '|')) {
        parts.push_back(part);
    }
    return parts;
}

std::vector<PrintTable> twoToneTables(Workspace& ws, const Texts& t) {
    const TwoToneFace f = twoToneFaceTexts(normalLanguage(ws.LanguageCode));
    const TwoToneState& tt = ws.twoTone;
    const std::string& title = t.cat(printtext::TwoTone);
    std::vector<PrintTable> tables;

    PrintTable enc;
    enc.title = title + " - " + f.outerTabs[0];
    enc.header = splitBars(f.gridHeader);
    // Cut or padded with empty names to seven, the number of widths given.
    enc.header.resize(7);
    enc.widths = {4, 7, 7, 8, 8, 7, 8};
    // Rows are numbered from 1, both in the printed label and for TwoToneEncCellText.
    for (int row = 1; row <= TwoToneEncRows::rows; ++row) {
        std::vector<std::string> cells{std::to_string(row)};
        for (int col = ttcol::ATone; col <= ttcol::LongTime; ++col) {
            cells.push_back(TwoToneEncCellText(tt.TwoToneEncTbl, row, col));
        }
        enc.rows.push_back(std::move(cells));
    }
    tables.push_back(std::move(enc));

    PrintTable tones;
    tones.title = title + " - " + f.outerTabs[1];
    // An empty corner heads the column of set names.
    tones.header = {""};
    for (const std::string& label : f.toneLabels) {
        tones.header.push_back(label);
    }
    for (const std::string* label :
         {&f.lblTtATime, &f.lblTtBTime, &f.lblTtSpaceTime, &f.lblTtLongTime}) {
        tones.header.push_back(*label);
    }
    tones.widths = {6, 6, 6, 6, 6, 8, 8, 7, 7};
    PrintTable decoders;
    decoders.title = tones.title;
    decoders.header = {"", f.decoderFrames[0], f.decoderFrames[1], f.decoderFrames[2],
                       f.decoderFrames[3]};
    decoders.widths = {6, 10, 10, 10, 10};
    constexpr std::array<TtDecField, 8> fields{
        TtDecField::ToneA,     TtDecField::ToneB,      TtDecField::ToneC,    TtDecField::ToneD,
        TtDecField::FirstTime, TtDecField::SecondTime, TtDecField::Interval, TtDecField::LongTime};
    // Each decode set adds one row to each of two tables. One row holds its eight tone and time
    // values through TenthsText, and the other holds, per decoder, its combination, response and
    // hint tone.
    for (int set = 1; set <= TwoToneDecRows::rows; ++set) {
        const std::string setName = f.decodeSetTabs[static_cast<std::size_t>(set - 1)];
        std::vector<std::string> cells{setName};
        for (TtDecField field : fields) {
            cells.push_back(TenthsText(TwoToneDecShownValue(tt, set, field)));
        }
        tones.rows.push_back(std::move(cells));
        std::vector<std::string> decs{setName};
        for (int k = 0; k < ttdec::Decoders; ++k) {
            // Reads the set's item for decoder k and the given field through decoderItem.
            const auto item = [&](int which) {
                return tt.TwoToneDecSet.sets.at(set, ttdec::decoderItem(k, which));
            };
            const int hint = item(ttdec::HintTone);
            decs.push_back(
                listItem(f.combEntries, item(ttdec::Combination)) + " / " +
                listItem(f.respondEntries, item(ttdec::Response)) + " / " +
                (hint < ttdec::ListSizes[2] ? std::to_string(hint + 1) : unknownValue(hint)));
        }
        decoders.rows.push_back(std::move(decs));
    }
    tables.push_back(std::move(tones));
    tables.push_back(std::move(decoders));

    PrintTable others = itemTable(t, title + " - " + f.outerTabs[2]);
    const TwoToneDecData& d = tt.TwoToneDecSet;
    others.rows.push_back({f.chkTtTxTone, t.onOff(d.txSideTone)});
    // Any nonzero beep byte reads as on.
    others.rows.push_back({f.chkTtTxBeep, t.onOff(d.txBeep != 0 ? 1 : 0)});
    others.rows.push_back({f.lblTtAutoRst, d.autoReset == 0 ? f.autoRstOff
                                           : d.autoReset <= ttlist::AutoResetLast
                                               ? std::to_string(d.autoReset)
                                               : unknownValue(d.autoReset)});
    tables.push_back(std::move(others));
    return tables;
}

PrintTable mskTable(Workspace& ws, const Texts& t) {
    const MskOptions o = MskShownOptions(ws.TempData);
    PrintTable table = itemTable(t, t.cat(text::MskCaption));
    // The own ID code sits at index MskOwnIdCode, after the call-list entries 0 to MskOwnIdCode -
    // 1, which print numbered from 1.
    table.rows.push_back({t.cat(text::MskIdCode), MskCodeText(ws.TempData, MskOwnIdCode)});
    for (int n = 0; n < MskOwnIdCode; ++n) {
        table.rows.push_back(
            {t.cat(text::MskCallList) + " " + std::to_string(n + 1), MskCodeText(ws.TempData, n)});
    }
    table.rows.push_back({t.cat(text::MskMonitor), t.onOff(o.monitor)});
    table.rows.push_back({t.cat(text::MskBeep), t.onOff(o.beep)});
    // 0 prints the off text, and any other value prints as that number of minutes.
    table.rows.push_back({t.cat(text::MskResetTime),
                          o.resetTime == 0
                              ? t.cat(text::Off)
                              : std::to_string(o.resetTime) + " " + t.cat(text::Minutes)});
    table.rows.push_back(
        {t.cat(text::MskPreCarrier),
         o.preCarrier == 0 ? t.cat(text::Off) : std::to_string(mskPreCarrierMs(o.preCarrier))});
    return table;
}

std::string bandText(int band) {
    const BandInfo* info = findBand(band);
    // A band missing from the band table prints as unknown.
    return info ? info->listText : unknownValue(band);
}

PrintTable radioInfoTable(Workspace& ws, const Texts& t) {
    PrintTable table = itemTable(t, t.cat(text::RadioInfoCaption));
    table.rows.push_back({t.cat(text::ModelLabel), t.cat(text::RadioSoftware)});
    table.rows.push_back({t.cat(text::RangeLabel), bandText(ws.BandIndex)});
    table.rows.push_back({t.cat(text::SoftVersionLabel), softVersionText(ws.TempData)});
    table.rows.push_back({t.cat(text::LastWriteLabel), comDateText(ws.TempData, ws.SoftFaceText)});
    return table;
}

}  // namespace

std::string printChoiceWords(const PrintChoice& choice) {
    std::string words;
    for (const ChoiceWord& w : ChoiceWords) {
        // Words follow the table's order, joined by commas without spaces. A choice with no flag
        // set gives an empty string.
        if (choice.*(w.field)) {
            words += (words.empty() ? "" : ",") + std::string(w.word);
        }
    }
    return words;
}

std::optional<PrintChoice> parsePrintChoice(std::string_view words) {
    PrintChoice choice;
    for (const ChoiceWord& w : ChoiceWords) {
        // Every listed flag starts false, so only the words named turn flags on.
        choice.*(w.field) = false;
    }
    std::size_t start = 0;
    // The <= lets the last word be read after the final comma, or when there is no comma at all.
    // For "info,dtmf" the second pass finds no comma, end becomes 9 and the word is "dtmf". start
    // then moves past the end and the loop stops. An empty text runs one empty pass.
    while (start <= words.size()) {
        const std::size_t end = std::min(words.find(',', start), words.size());
        const std::string_view word = words.substr(start, end - start);
        start = end + 1;
        // Empty words from doubled or trailing commas are skipped.
        if (word.empty()) {
            continue;
        }
        // "channels" sets both groups. printChoiceWords never writes it back, writing "left" and
        // "right" instead.
        if (word == "channels") {
            choice.leftChannels = choice.rightChannels = true;
            continue;
        }
        bool known = false;
        for (const ChoiceWord& w : ChoiceWords) {
            if (word == w.word) {
                choice.*(w.field) = known = true;
            }
        }
        // One unknown word rejects the whole text.
        if (!known) {
            return std::nullopt;
        }
    }
    return choice;
}

PrintChoiceCaptions printChoiceCaptions(Workspace& ws) {
    // Captions for the choice dialog, picked in the same language as the printed tables.
    const Texts t(ws);
    PrintChoiceCaptions c;
    c.title = t.cat(printtext::SelectContent);
    c.items = t.cat(printtext::Item);
    c.radioInfo = t.cat(text::RadioInfoCaption);
    c.leftChannels = t.chMem(chface::LeftGroup);
    c.rightChannels = t.chMem(chface::RightGroup);
    c.openOnly = t.cat(printtext::OpenOnly);
    c.allPositions = t.cat(printtext::AllPositions);
    c.settings = t.cat(printtext::RadioSettings);
    c.dtmf = t.cat(printtext::Dtmf);
    c.twoTone = t.cat(printtext::TwoTone);
    c.msk = t.cat(text::MskCaption);
    c.print = t.cat(printtext::Print);
    c.cancel = t.cat(printtext::Cancel);
    return c;
}

PrintChoice loadPrintChoice(const Workspace& ws) {
    const std::string words = ws.ini.read(ChoiceSection, ContentKey, "", ContentKeyLength);
    // No stored words and unparsable words both give a default PrintChoice.
    if (words.empty()) {
        return {};
    }
    return parsePrintChoice(words).value_or(PrintChoice{});
}

void storePrintChoice(const Workspace& ws, const PrintChoice& choice) {
    ws.ini.write(ChoiceSection, ContentKey, printChoiceWords(choice));
}

PrintDocument BuildPrintDocument(Workspace& ws, const PrintChoice& choice) {
    const Texts t(ws);
    PrintDocument doc;
    // The document name is the data file's name without its extension; the file line shows the
    // name with its extension.
    doc.name = utf8Of(ws.DatFilePath.stem());
    doc.fileText = t.cat(text::FileName) + utf8Of(ws.DatFilePath.filename());
    doc.bandText = t.cat(text::RangeLabel) + " " + bandText(ws.BandIndex);
    const LocalDateTime now = ws.clock.now();
    char date[16];
    // Zero-padded year, month and day from the workspace clock.
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", now.year, now.month, now.day);
    doc.dateText = date;
    doc.pageText = t.cat(printtext::PageOf);
    // Sections go in this fixed order, whatever order the words were stored in.
    if (choice.radioInfo) {
        doc.tables.push_back(radioInfoTable(ws, t));
    }
    if (choice.leftChannels) {
        doc.tables.push_back(channelTable(ws, t, 0, choice.allPositions));
    }
    if (choice.rightChannels) {
        doc.tables.push_back(channelTable(ws, t, 1, choice.allPositions));
    }
    if (choice.settings) {
        doc.tables.push_back(settingsTable(ws, t));
    }
    if (choice.dtmf) {
        doc.tables.push_back(dtmfTable(ws, t));
    }
    if (choice.twoTone) {
        // 2-Tone adds four tables in a row: encode, tones, decoders and other settings.
        for (PrintTable& table : twoToneTables(ws, t)) {
            doc.tables.push_back(std::move(table));
        }
    }
    if (choice.msk) {
        doc.tables.push_back(mskTable(ws, t));
    }
    return doc;
}

std::string pageFooterText(const PrintDocument& document, int page, int pageCount) {
    // The page text's two fill-in places get the page number first, then the page count.
    return fillIn(document.pageText, {std::to_string(page), std::to_string(pageCount)});
}

}  // namespace rq810
