/*
 * Compares two memory images the way the editors show them. FieldTable lists each field once with
 * its caption, its bits and how its value reads, and also slots, channel records and 2-Tone encode
 * rows that can be empty as a whole. compareImages walks that table in fill order: a slot empty on
 * one side only becomes a single whole-record entry, any other field gives an entry when its bits
 * differ, and differing bits no field holds are swept into runs per region, with a band change put
 * first. takeEntryBits copies the entries' bits across, takeRefusal tries the take on a copy
 * first, and explainLine and entryBitsText word the entries.
 */
#include "compare/image_compare.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "base/error_log.h"
#include "base/errors.h"
#include "channels/band_table.h"
#include "channels/ch_show.h"
#include "channels/channel_record.h"
#include "channels/frequency.h"
#include "comm/band.h"
#include "comm/com_date.h"
#include "comm/radio_info.h"
#include "comm/transfer_messages.h"
#include "compare/channel_words.h"
#include "image/memory_image.h"
#include "image/regions.h"
#include "signalling/dtmf.h"
#include "signalling/dtmf_face.h"
#include "signalling/face_text.h"
#include "signalling/msk.h"
#include "signalling/twotone.h"
#include "signalling/twotone_face.h"
#include "signalling/twotone_rules.h"
#include "sysset/power_on_message.h"
#include "sysset/sysset.h"
#include "sysset/sysset_face.h"
#include "sysset/sysset_face_entries.h"
#include "sysset/sysset_lists.h"
#include "text/fill_in.h"
#include "text/soft_face.h"
#include "text/soft_face_entries.h"

namespace rq810 {

namespace {

// The frequency range the radio keeps, up to and with the band byte.
constexpr std::size_t FreRangeFirst = 0x1F00;
// From FreRangeFirst through the band marker byte itself, hence the plus one.
constexpr std::size_t FreRangeBytes = addr::BandMarker - FreRangeFirst + 1;

constexpr uint8_t WholeByte = 0xFF;
constexpr uint8_t HighNibble = 0xF0;
constexpr uint8_t LowNibble = 0x0F;

// The bits of each channel field as (offset in the record, mask).
struct RecordBits {
    std::size_t offset;
    uint8_t mask;
};

struct ChFieldBits {
    ChField field;
    std::vector<RecordBits> bits;
};

// Fields share bytes by nibble or bit, so one byte can hold two fields that differ independently:
// byte 5 has RxStep high and Shift low, byte 24 splits 0x80, 0x70 and 0x0F. The masks cover every
// bit of offsets 0 to 30 but only 0x81 of byte 31, so a change in its other bits falls to the
// unowned sweep unless the record is a whole-slot entry. The static list is built once, on first
// use.
const std::vector<ChFieldBits>& chFieldBits() {
    static const std::vector<ChFieldBits> fields{
        {ChField::RxFre,
         {{0, WholeByte}, {1, WholeByte}, {2, WholeByte}, {3, WholeByte}, {4, WholeByte}}},
        {ChField::RxStep, {{5, HighNibble}}},
        {ChField::Shift, {{5, LowNibble}}},
        {ChField::Reverse, {{6, HighNibble}}},
        {ChField::MskCallList, {{6, LowNibble}}},
        {ChField::DecTone, {{7, WholeByte}, {8, WholeByte}}},
        {ChField::EncTone, {{9, WholeByte}, {10, WholeByte}}},
        {ChField::SpUnmute, {{11, HighNibble}}},
        // Four digits and the four unused nibbles the editor clears with them.
        {ChField::Offset,
         {{11, LowNibble}, {12, WholeByte}, {13, WholeByte}, {14, WholeByte}, {15, HighNibble}}},
        {ChField::Narrow, {{15, LowNibble}}},
        {ChField::BeatShift, {{16, HighNibble}}},
        {ChField::TxFre,
         {{16, LowNibble},
          {17, WholeByte},
          {18, WholeByte},
          {19, WholeByte},
          {20, WholeByte},
          {21, HighNibble}}},
        {ChField::TxStep, {{21, LowNibble}}},
        {ChField::Power, {{22, HighNibble}}},
        {ChField::PttIdType, {{22, LowNibble}}},
        {ChField::TwoToneEncode, {{23, WholeByte}}},
        {ChField::Compander, {{24, 0x80}}},
        {ChField::Scrambler, {{24, 0x70}}},
        {ChField::TwoToneDecode, {{24, LowNibble}}},
        {ChField::Name,
         {{25, WholeByte},
          {26, WholeByte},
          {27, WholeByte},
          {28, WholeByte},
          {29, WholeByte},
          {30, WholeByte}}},
        {ChField::Closed, {{31, 0x80}}},
        {ChField::Lockout, {{31, 0x01}}},
    };
    return fields;
}

// Bytes are joined by single spaces; a count of 0 gives an empty text.
std::string hexBytes(const MemoryImage& image, std::size_t first, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += (i == 0 ? "" : " ") + FormatByteDat(image.at(first + i));
    }
    return text;
}

// At least four hex digits: address 0x1F00 gives "0x1F00".
std::string addressText(std::size_t address) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%04zX", address);
    return buf;
}

using Show = std::function<std::string(const MemoryImage&)>;
using IsEmpty = std::function<bool(const MemoryImage&)>;

// A list slot that may be empty as a whole: a channel record (closed) or a 2-Tone encode row.
// Empty on one side, the slot is one entry that shows the other side's contents in a line.
struct SlotDef {
    CompareArea area;
    int record = -1;
    std::string item;
    std::string field;
    // first and size span the slot's bytes: unseen when the slot is empty on both sides, wholly
    // owned when empty on one.
    std::size_t first;
    std::size_t size;
    // empty tells emptiness per image; summary is the one-line content shown for the side that is
    // not empty.
    IsEmpty empty;
    Show summary;
};

// One field of the editors: where it shows, its bits, and how a value shows.
struct FieldDef {
    CompareArea area;
    // -1 outside the channel records; takeRefusal checks only entries with a record.
    int record = -1;
    std::string item;
    std::string field;
    // Absolute addresses with their masks; the first address also decides whether the field is
    // unseen.
    std::vector<CompareBits> bits;
    Show show;
    // radioId and dateStamp let options.ignoreIds and options.ignoreDate drop the entry, while its
    // bits stay owned.
    bool radioId = false;
    bool dateStamp = false;
    // The slot the field lies in, an index of the slots; -1 for none.
    int slot = -1;
    // A field that may be empty on its own (an MSK code): shown as empty, and left out when
    // empty on both sides.
    IsEmpty empty;
    // The band byte field, turned into the single band entry when the two markers name different
    // bands.
    bool band = false;
};

// "134-175.995 MHz"
std::string bandMhzText(const SoftFaceCatalogue& texts, int band) {
    return fillIn(texts[cmptext::Megahertz], {bandRangeText(band)});
}

// byteRun(0x100, 2) gives {0x100, 0xFF} and {0x101, 0xFF}.
std::vector<CompareBits> byteRun(std::size_t first, std::size_t count) {
    std::vector<CompareBits> bits;
    for (std::size_t i = 0; i < count; ++i) {
        bits.push_back({first + i, WholeByte});
    }
    return bits;
}

// The Show and IsEmpty closures capture this and read words_, cat_ and log_, so the table has to
// outlive every call of them; compareImages keeps it as a local for the whole comparison.
class FieldTable {
  public:
    // sysSet_ is filled first because addSettings looks its captions up there; the add calls then
    // run in a fixed order, which is the order the entries come out.
    FieldTable(const SoftFaceCatalogue& texts, int languageCode, ErrorLog& log)
        : cat_(texts), lang_(normalLanguage(languageCode)), log_(log), words_(texts, languageCode) {
        const FaceTextPicker pick(lang_);
        for (const SysSetFaceRow& row : sysSetFaceRows()) {
            sysSet_[row.entry] = pick({row.english, row.chinese});
        }
        addChannels();
        addSettings();
        addDtmf();
        addTwoTone();
        addMsk();
        addRadioInfo();
    }

    const std::vector<FieldDef>& fields() const { return fields_; }
    const std::vector<SlotDef>& slots() const { return slots_; }

  private:
    std::string text(int entry) const { return cat_[entry]; }
    // A face entry with no row reads as an empty text.
    std::string sysSet(int entry) const {
        const auto it = sysSet_.find(entry);
        return it == sysSet_.end() ? std::string() : it->second;
    }
    // Unlike flag, which reads any nonzero value as on, only 1 is on here; 2 reads "?2".
    std::string onOff(long value) const {
        return value == 0 ? text(text::Off) : value == 1 ? text(text::On) : unknownValue(value);
    }
    std::string flag(unsigned value) const { return words_.flag(value); }
    template <class List>
    static std::string listItem(const List& items, long index) {
        return index >= 0 && static_cast<std::size_t>(index) < items.size()
                   ? std::string(items[static_cast<std::size_t>(index)])
                   : unknownValue(index);
    }

    // Record and slot stay -1, the marks false, no empty test; callers set these on fields_.back()
    // straight after.
    void add(CompareArea area, std::string item, std::string field, std::vector<CompareBits> bits,
             Show show) {
        fields_.push_back(
            {area, -1, std::move(item), std::move(field), std::move(bits), std::move(show)});
    }
    // The closure keeps the address and the formatter and hands it the one byte.
    void addByte(CompareArea area, const std::string& item, std::string field, std::size_t address,
                 std::function<std::string(uint8_t)> show) {
        add(area, item, std::move(field), byteRun(address, 1),
            [address, show = std::move(show)](const MemoryImage& m) {
                return show(m.at(address));
            });
    }

    // For each record the whole-record slot is pushed before its fields, and every field's slot
    // index points back to it; field bits are the record offsets moved to the record's base
    // address.
    void addChannels() {
        for (int record = 0; record < ChRecordCount; ++record) {
            const std::string item =
                std::string(record < ChGroupSize ? "L " : "R ") + positionLabel(positionOf(record));
            const std::size_t base = recordAddress(record);
            const auto recordIn = [base](const MemoryImage& m) {
                ChRecord r;
                m.copyOut(base, r.bytes);
                return r;
            };
            slots_.push_back(
                {CompareArea::Channel, record, item, text(cmptext::WholeChannel), base,
                 ChRecordSize, [recordIn](const MemoryImage& m) { return recordIn(m).closed(); },
                 [this, recordIn](const MemoryImage& m) { return words_.summary(recordIn(m)); }});
            const int slot = static_cast<int>(slots_.size()) - 1;
            for (const ChFieldBits& f : chFieldBits()) {
                std::vector<CompareBits> bits;
                for (const RecordBits& b : f.bits) {
                    bits.push_back({base + b.offset, b.mask});
                }
                FieldDef def{CompareArea::Channel,
                             record,
                             item,
                             words_.name(f.field),
                             std::move(bits),
                             [this, field = f.field, base](const MemoryImage& m) {
                                 ChRecord r;
                                 m.copyOut(base, r.bytes);
                                 // Each field copies the whole record out and asks ChannelWords
                                 // for one field, so values read as in the channel window.
                                 return words_.value(field, r);
                             }};
                def.slot = slot;
                fields_.push_back(std::move(def));
            }
        }
    }

    void addSettings() {
        const CompareArea area = CompareArea::Settings;
        const std::string tab = compareAreaText(cat_, area);
        // A list marked NumberedItems reads 1 to itemCount, others take consecutive face entries
        // from firstItem; the closure holds its own copy of the item texts.
        for (const SysSetList& l : SysSetListsByTab) {
            std::vector<std::string> items;
            items.reserve(static_cast<std::size_t>(l.itemCount));
            for (int i = 0; i < l.itemCount; ++i) {
                items.push_back(l.firstItem == NumberedItems ? std::to_string(i + 1)
                                                             : sysSet(l.firstItem + i));
            }
            addByte(area, tab, sysSet(l.label), optSlotAddress(l.slot),
                    [items](uint8_t v) { return listItem(items, v); });
        }
        for (const SysSetCheck& c : SysSetChecks) {
            addByte(area, tab, sysSet(c.label), optSlotAddress(c.slot),
                    [this](uint8_t v) { return onOff(v); });
        }
        // Colour levels alternate red and green per row: k = 3 is row 2, Green, at OptColourLevels
        // + 3.
        for (int k = 0; k < static_cast<int>(LcdColorDef.size()); ++k) {
            addByte(area, tab,
                    sysSet(ssface::ColourRow) + std::to_string(k / 2 + 1) + " " +
                        sysSet(k % 2 == 0 ? ssface::Red : ssface::Green),
                    addr::OptColourLevels + static_cast<std::size_t>(k),
                    [](uint8_t v) { return std::to_string(v); });
        }
        // Scan frequencies are two-byte words one after another: entry 2 is read with word() at
        // OptScrFre + 4.
        for (std::size_t i = 0; i < ScrFreDef.size(); ++i) {
            const std::size_t address = addr::OptScrFre + 2 * i;
            add(area, tab, sysSet(ssface::FirstScrFreLabel + static_cast<int>(i)),
                byteRun(address, 2),
                [address](const MemoryImage& m) { return std::to_string(m.word(address)); });
        }
        add(area, tab, sysSet(ssface::PowerOnMessage), byteRun(addr::OptPwrOnMsg, PwrOnMsgLength),
            [](const MemoryImage& m) { return PowerOnMessageText(m); });
    }

    void addDtmf() {
        const CompareArea area = CompareArea::Dtmf;
        const DtmfFace f = dtmfFaceTexts(lang_);
        const std::string encode = f.tabs[0];
        const std::string decode = f.tabs[1];
        // code makes a Show that copies length bytes from address and turns them into text with
        // AsciiToTxt, logging through log_.
        const auto code = [this](std::size_t address, std::size_t length) {
            return [this, address, length](const MemoryImage& m) {
                std::vector<uint8_t> bytes(length);
                m.copyOut(address, bytes);
                return AsciiToTxt(log_, bytes);
            };
        };
        // list turns a list of item texts into a byte formatter; values past its end read "?n".
        const auto list = [](auto items) {
            return [items](uint8_t v) { return listItem(items, v); };
        };
        const auto onOffByte = [this](uint8_t v) { return onOff(v); };
        addByte(area, encode, f.lblPttId, addr::DtmfPttId, list(f.pttIdEntries));
        add(area, encode, f.lblPttBot, byteRun(addr::DtmfBotCode, DtmfLongCodeLength),
            code(addr::DtmfBotCode, DtmfLongCodeLength));
        add(area, encode, f.lblPttEot, byteRun(addr::DtmfEotCode, DtmfLongCodeLength),
            code(addr::DtmfEotCode, DtmfLongCodeLength));
        addByte(area, encode, f.chkDtmfMoni, addr::DtmfSideTone,
                [this](uint8_t v) { return flag(v); });
        addByte(area, encode, f.chkDtmfLock, addr::DtmfLock, onOffByte);
        addByte(area, encode, f.chkDtmfHold, addr::DtmfHold, onOffByte);
        addByte(area, encode, f.lblDtmfPause, addr::DtmfPause, list(f.pauseEntries));
        // Any nonzero send speed byte reads as the second option.
        addByte(area, encode, f.fraDtmfSpeed, addr::DtmfSendSpeed,
                [f](uint8_t v) { return f.sendSpeedOptions[v != 0 ? 1 : 0]; });
        addByte(area, encode, f.lblDtmfSpeed, addr::DtmfSpeed, list(dtmflist::Speed));
        addByte(area, encode, f.lblDtmfFirTime, addr::DtmfFirstDigitTime,
                list(dtmflist::DigitTime));
        // Delays up to FirstDelayLast read in milliseconds, later values raw.
        addByte(area, encode, f.lblDtmfFirDly, addr::DtmfFirstDigitDelay, [](uint8_t v) {
            return v <= dtmflist::FirstDelayLast ? std::to_string(dtmfFirstDelayMs(v))
                                                 : unknownValue(v);
        });
        addByte(area, encode, f.lblDtmfXjTime, addr::DtmfStarHashTime, list(dtmflist::DigitTime));
        add(area, decode, f.lblDtmfIdCode, byteRun(addr::DtmfIdCode, DtmfShortCodeLength),
            code(addr::DtmfIdCode, DtmfShortCodeLength));
        // fields_.back() is the ID code just added; the mark lets ignoreIds drop it.
        fields_.back().radioId = true;
        addByte(area, decode, f.lblDtmfGrpCode, addr::DtmfGroupCode, list(f.grpCodeEntries));
        // 0 reads the off text, 1 to AutoResetLast the number, beyond that "?n".
        addByte(area, decode, f.lblDtmfAutoRstTmr, addr::DtmfAutoResetTimer, [f](uint8_t v) {
            return v == 0                         ? f.autoRstTmrOff
                   : v <= dtmflist::AutoResetLast ? std::to_string(v)
                                                  : unknownValue(v);
        });
        addByte(area, decode, f.lblAni, addr::DtmfAni, list(f.aniEntries));
        addByte(area, decode, f.lblDtmfCallAlarm, addr::DtmfCallAlert, list(f.callAlarmEntries));
        addByte(area, decode, f.lblDtmfAutoResp, addr::DtmfAutoResponse, list(f.autoRespEntries));
        addByte(area, decode, f.chkDtmfClrAutoResp, addr::DtmfClearAutoResponse,
                [this](uint8_t v) { return flag(v); });
        add(area, decode, f.lblDtmfCloseCode, byteRun(addr::DtmfKillCode, DtmfShortCodeLength),
            code(addr::DtmfKillCode, DtmfShortCodeLength));
        addByte(area, decode, f.lblDtmfCloseSort, addr::DtmfKillType, list(f.closeSortEntries));
        // Auto-memory codes lie back to back and are labelled from 0: code 2 starts at DtmfAutoMem
        // + 2 * DtmfLongCodeLength.
        for (std::size_t n = 0; n < DtmfAutoMemCount; ++n) {
            const std::size_t address = addr::DtmfAutoMem + DtmfLongCodeLength * n;
            add(area, f.tabs[2], std::to_string(n), byteRun(address, DtmfLongCodeLength),
                code(address, DtmfLongCodeLength));
        }
    }

    void addTwoTone() {
        const CompareArea area = CompareArea::TwoTone;
        const TwoToneFace f = twoToneFaceTexts(lang_);
        // The encode grid, cell by cell; a cell the grid leaves empty shows its raw value.
        const auto encRows = [](const MemoryImage& m) {
            TwoToneEncRows rows;
            m.copyOut(addr::TwoToneEncTable, rows.bytes);
            return rows;
        };
        // width is 2 for the tone words and 1 for the time bytes; offset counts within a row.
        struct EncColumn {
            int column;
            int offset;
            std::size_t width;
            const std::string* name;
        };
        const EncColumn columns[] = {
            {ttcol::ATone, ttenc::ATone, 2, &f.toneLabels[0]},
            {ttcol::BTone, ttenc::BTone, 2, &f.toneLabels[1]},
            {ttcol::ATime, ttenc::ATime, 1, &f.lblTtATime},
            {ttcol::BTime, ttenc::BTime, 1, &f.lblTtBTime},
            {ttcol::Interval, ttenc::Interval, 1, &f.lblTtSpaceTime},
            {ttcol::LongTime, ttenc::LongTime, 1, &f.lblTtLongTime},
        };
        // Rows count from 1; row r starts (r - 1) * rowSize bytes into the table.
        for (int row = 1; row <= TwoToneEncRows::rows; ++row) {
            const std::string item =
                f.outerTabs[0] + " " + fillIn(text(cmptext::EncodeRow), {std::to_string(row)});
            // named copies the column names so the summary closure holds its own strings rather
            // than pointers into f, which ends with this function.
            std::vector<std::pair<int, std::string>> named;
            for (const EncColumn& c : columns) {
                named.emplace_back(c.column, *c.name);
            }
            slots_.push_back({area, -1, item, text(cmptext::WholeRow),
                              addr::TwoToneEncTable +
                                  static_cast<std::size_t>((row - 1) * TwoToneEncRows::rowSize),
                              static_cast<std::size_t>(TwoToneEncRows::rowSize),
                              [encRows, row](const MemoryImage& m) {
                                  return TwoToneEncRowEmpty(encRows(m), row);
                              },
                              // The cells the grid shows, each after its column's name.
                              [encRows, row, named](const MemoryImage& m) {
                                  std::string line;
                                  for (const auto& [column, name] : named) {
                                      const std::string shown =
                                          TwoToneEncCellText(encRows(m), row, column);
                                      if (!shown.empty()) {
                                          if (!line.empty()) {
                                              line += ", ";
                                          }
                                          line += name;
                                          line += ' ';
                                          line += shown;
                                      }
                                  }
                                  return line;
                              }});
            const int slot = static_cast<int>(slots_.size()) - 1;
            // Each cell field belongs to its row's slot; a cell the grid leaves without text reads
            // "?n", a word for tone columns and a byte for time columns.
            for (const EncColumn& c : columns) {
                const std::size_t address =
                    addr::TwoToneEncTable +
                    static_cast<std::size_t>((row - 1) * TwoToneEncRows::rowSize + c.offset);
                add(area, item, *c.name, byteRun(address, c.width),
                    [encRows, row, c, address](const MemoryImage& m) {
                        std::string shown = TwoToneEncCellText(encRows(m), row, c.column);
                        if (!shown.empty()) {
                            return shown;
                        }
                        return unknownValue(c.width == 2 ? m.word(address) : m.at(address));
                    });
                fields_.back().slot = slot;
            }
        }
        // Each decode set holds ttdec::Decoders frames, whose three bytes decoderItem places, then
        // the tone words and the four time bytes.
        for (int set = 1; set <= TwoToneDecRows::rows; ++set) {
            const std::string item =
                f.outerTabs[1] + " " + f.decodeSetTabs[static_cast<std::size_t>(set - 1)];
            const std::size_t base = addr::TwoToneDecSets +
                                     static_cast<std::size_t>((set - 1) * TwoToneDecRows::rowSize);
            for (int k = 0; k < ttdec::Decoders; ++k) {
                const std::string frame = f.decoderFrames[static_cast<std::size_t>(k)] + " ";
                const auto at = [base, k](int which) {
                    return base + static_cast<std::size_t>(ttdec::decoderItem(k, which));
                };
                addByte(area, item, frame + f.lblTtComb, at(ttdec::Combination),
                        [comb = f.combEntries](uint8_t v) { return listItem(comb, v); });
                addByte(area, item, frame + f.lblTtRespond, at(ttdec::Response),
                        [resp = f.respondEntries](uint8_t v) { return listItem(resp, v); });
                // The hint tone counts from 1: byte 0 reads "1"; values from ListSizes[2] on read
                // raw.
                addByte(area, item, frame + f.lblTtBeep, at(ttdec::HintTone), [](uint8_t v) {
                    return v < ttdec::ListSizes[2] ? std::to_string(v + 1) : unknownValue(v);
                });
            }
            for (int t = 0; t < ttdec::Tones; ++t) {
                const std::size_t address = base + static_cast<std::size_t>(ttdec::tone(t));
                add(area, item, f.toneLabels[static_cast<std::size_t>(t)], byteRun(address, 2),
                    [address](const MemoryImage& m) { return TenthsText(m.word(address)); });
            }
            const std::pair<int, const std::string*> times[] = {
                {ttdec::FirstTime, &f.lblTtATime},
                {ttdec::SecondTime, &f.lblTtBTime},
                {ttdec::Interval, &f.lblTtSpaceTime},
                {ttdec::LongTime, &f.lblTtLongTime},
            };
            for (const auto& [offset, name] : times) {
                addByte(area, item, *name, base + static_cast<std::size_t>(offset),
                        [](uint8_t v) { return TenthsText(v); });
            }
        }
        const std::string others = f.outerTabs[2];
        addByte(area, others, f.chkTtTxTone, addr::TwoToneTxSideTone,
                [this](uint8_t v) { return onOff(v); });
        addByte(area, others, f.chkTtTxBeep, addr::TwoToneTxBeep,
                [this](uint8_t v) { return flag(v); });
        addByte(area, others, f.lblTtRiseDly, addr::TwoToneRiseDelay,
                [](uint8_t v) { return std::to_string(twoToneRiseDelayMs(v)); });
        addByte(area, others, f.lblTtAutoRst, addr::TwoToneAutoReset, [f](uint8_t v) {
            return v == 0                       ? f.autoRstOff
                   : v <= ttlist::AutoResetLast ? std::to_string(v)
                                                : unknownValue(v);
        });
    }

    void addMsk() {
        const CompareArea area = CompareArea::Msk;
        const std::string tab = compareAreaText(cat_, area);
        // The code at MskOwnIdCode is captioned as the ID code and marked radioId; the others read
        // as call list n + 1. Each has its own empty test, so two codes empty in different ways
        // are hidden.
        for (int n = 0; n < MskCodeCount; ++n) {
            const std::string name = n == MskOwnIdCode
                                         ? text(text::MskIdCode)
                                         : text(text::MskCallList) + " " + std::to_string(n + 1);
            add(area, tab, name, byteRun(mskCodeAddress(n), MskCodeLength),
                [n](const MemoryImage& m) { return MskCodeText(m, n); });
            fields_.back().radioId = n == MskOwnIdCode;
            fields_.back().empty = [n](const MemoryImage& m) { return MskCodeEmpty(m, n); };
        }
        addByte(area, tab, text(text::MskMonitor), addr::MskMonitor,
                [this](uint8_t v) { return onOff(v); });
        addByte(area, tab, text(text::MskBeep), addr::MskBeep,
                [this](uint8_t v) { return onOff(v); });
        // 0 reads Off, any other value the number and the minutes word.
        addByte(area, tab, text(text::MskResetTime), addr::MskResetTime, [this](uint8_t v) {
            return v == 0 ? text(text::Off) : std::to_string(v) + " " + text(text::Minutes);
        });
        addByte(area, tab, text(text::MskPreCarrier), addr::MskPreCarrier, [this](uint8_t v) {
            return v == 0 ? text(text::Off) : std::to_string(mskPreCarrierMs(v));
        });
    }

    void addRadioInfo() {
        const CompareArea area = CompareArea::RadioInfo;
        const std::string tab = compareAreaText(cat_, area);
        add(area, tab, text(cmptext::SoftwareVersion),
            byteRun(addr::SoftVersion, addr::SoftVersionLength),
            [](const MemoryImage& m) { return softVersionText(m); });
        // Three bytes, marked dateStamp so ignoreDate can drop it.
        add(area, tab, text(cmptext::LastWriteDate), byteRun(addr::LastWriteYear, 3),
            [this](const MemoryImage& m) { return comDateText(m, cat_); });
        fields_.back().dateStamp = true;
        // The field spans the whole frequency range; its value is the bytes in hex, prefixed by
        // the list text of a band whose marker matches the marker byte. The loop does not stop at
        // a match, so the last matching band names it.
        add(area, tab, text(cmptext::BandBytes), byteRun(FreRangeFirst, FreRangeBytes),
            [](const MemoryImage& m) {
                std::string shown = hexBytes(m, FreRangeFirst, FreRangeBytes);
                for (int band = 0; band < BandCount; ++band) {
                    if (findBand(band)->marker == m.at(addr::BandMarker)) {
                        shown = std::string(findBand(band)->listText)
                                    .append(" (")
                                    .append(shown)
                                    .append(")");
                    }
                }
                return shown;
            });
        fields_.back().band = true;
    }

    const SoftFaceCatalogue& cat_;
    int lang_;
    ErrorLog& log_;
    ChannelWords words_;
    std::map<int, std::string> sysSet_;
    std::vector<FieldDef> fields_;
    std::vector<SlotDef> slots_;
};

// A bit differs when the two bytes differ under its mask: 0x35 against 0x3A differ under 0x0F but
// not under 0xF0.
bool differs(const std::vector<CompareBits>& bits, const MemoryImage& a, const MemoryImage& b) {
    return std::ranges::any_of(bits, [&](const CompareBits& bit) {
        return ((a.at(bit.address) ^ b.at(bit.address)) & bit.mask) != 0;
    });
}

}  // namespace

// Area captions lie from FirstArea in CompareArea order.
std::string compareAreaText(const SoftFaceCatalogue& texts, CompareArea area) {
    return texts[cmptext::FirstArea + static_cast<int>(area)];
}

std::vector<CompareEntry> compareImages(const MemoryImage& a, const MemoryImage& b,
                                        const SoftFaceCatalogue& texts, int languageCode,
                                        ErrorLog& log, const CompareOptions& options) {
    const FieldTable table(texts, languageCode, log);
    const std::optional<int> bandA = bandOfMarker(a.at(addr::BandMarker));
    const std::optional<int> bandB = bandOfMarker(b.at(addr::BandMarker));
    // Both markers must be known and different; an unknown marker on either side leaves the
    // entries as usual.
    const bool twoBands = bandA && bandB && *bandA != *bandB;
    // Bytes nobody sees: those of the slots empty on both sides.
    std::array<bool, ImageSize> unseen{};
    // wholeSlot[i] is set when exactly one side of slot i is empty; a slot empty on both sides
    // marks its bytes unseen, hiding what is left in erased data.
    std::vector<bool> wholeSlot;
    for (const SlotDef& slot : table.slots()) {
        const bool emptyA = slot.empty(a);
        const bool emptyB = slot.empty(b);
        wholeSlot.push_back(emptyA != emptyB);
        if (emptyA && emptyB) {
            std::fill_n(unseen.begin() + static_cast<std::ptrdiff_t>(slot.first), slot.size, true);
        }
    }
    // owned holds, per address, the bits some field or whole slot has claimed; the unowned sweep
    // reports only the rest.
    std::array<uint8_t, ImageSize> owned{};
    std::vector<CompareEntry> entries;
    std::optional<CompareEntry> bandEntry;
    // Without options.all, hidden entries are dropped, and with two bands every entry passing here
    // is dropped, leaving the band entry alone.
    const auto keep = [&](CompareEntry entry, bool hidden) {
        if (options.all || !(hidden || twoBands)) {
            entries.push_back(std::move(entry));
        }
    };
    std::vector<bool> slotDone(table.slots().size());
    for (const FieldDef& f : table.fields()) {
        // Fields of a slot empty on one side give no entry of their own; the first of them emits
        // the slot's single entry.
        if (f.slot >= 0 && wholeSlot[static_cast<std::size_t>(f.slot)]) {
            // The slot's entry owns every bit of it, the erased bytes of the empty side with them.
            if (!slotDone[static_cast<std::size_t>(f.slot)]) {
                slotDone[static_cast<std::size_t>(f.slot)] = true;
                const SlotDef& slot = table.slots()[static_cast<std::size_t>(f.slot)];
                // All slot bytes are owned as whole bytes, so none reaches the unowned sweep.
                std::fill_n(owned.begin() + static_cast<std::ptrdiff_t>(slot.first), slot.size,
                            WholeByte);
                const auto shown = [&](const MemoryImage& m) {
                    return slot.empty(m) ? texts[cmptext::Empty] : slot.summary(m);
                };
                // The empty side reads the empty text, the other its summary.
                CompareEntry entry{slot.area,
                                   slot.record,
                                   compareAreaText(texts, slot.area),
                                   slot.item,
                                   slot.field,
                                   shown(a),
                                   shown(b),
                                   byteRun(slot.first, slot.size)};
                entry.kind = CompareKind::WholeRecord;
                keep(std::move(entry), false);
            }
            continue;
        }
        // Ownership is recorded before the difference test, so bits of equal fields and of ignored
        // IDs or dates never show as unowned.
        for (const CompareBits& bit : f.bits) {
            owned[bit.address] |= bit.mask;
        }
        if (!differs(f.bits, a, b) || (f.radioId && options.ignoreIds) ||
            (f.dateStamp && options.ignoreDate)) {
            continue;
        }
        CompareEntry entry{f.area,     f.record, compareAreaText(texts, f.area),
                           f.item,     f.field,  f.show(a),
                           f.show(b),  f.bits,   f.radioId,
                           f.dateStamp};
        // The band entry gets its caption, both band ranges and the note, bypasses keep, and is
        // put first at the end.
        if (f.band && twoBands) {
            entry.kind = CompareKind::Band;
            entry.field = texts[cmptext::Band];
            entry.valueA = bandMhzText(texts, *bandA);
            entry.valueB = bandMhzText(texts, *bandB);
            entry.note = texts[cmptext::DifferentRadios];
            bandEntry = std::move(entry);
            continue;
        }
        // Hidden follows the field's first address in unseen.
        bool hidden = unseen[f.bits.front().address];
        // Both sides empty: hidden, and both show raw hex so the difference stays visible under
        // options.all; one side empty: that side reads the empty text, the other keeps its value.
        if (f.empty) {
            const bool emptyA = f.empty(a);
            const bool emptyB = f.empty(b);
            // Both empty, the bytes differ only in how the emptiness is written.
            hidden = hidden || (emptyA && emptyB);
            const auto shown = [&](const MemoryImage& m, bool empty, std::string& value) {
                if (emptyA && emptyB) {
                    value = hexBytes(m, f.bits.front().address, f.bits.size());
                } else if (empty) {
                    value = texts[cmptext::Empty];
                }
            };
            shown(a, emptyA, entry.valueA);
            shown(b, emptyB, entry.valueB);
        }
        keep(std::move(entry), hidden);
    }
    // The bits no field holds, in runs of neighbouring bytes of one region.
    const std::string unownedArea = compareAreaText(texts, CompareArea::Unowned);
    for (std::size_t address = 0; address < ImageSize;) {
        const auto loose = [&](std::size_t at) {
            // True where the bytes differ in bits no field owns.
            return ((a.at(at) ^ b.at(at)) & ~owned[at] & WholeByte) != 0;
        };
        if (!loose(address)) {
            ++address;
            continue;
        }
        const std::string region = regionName(address);
        std::size_t end = address;
        CompareEntry entry{CompareArea::Unowned, -1, unownedArea, region, {}, {}, {}, {}};
        // A run grows while the next byte is loose and in the same region; each byte's mask is
        // ~owned, the bits a take copies. Loose bytes 0x0010 to 0x0012 in one region make one
        // entry captioned "0x0010-0x0012"; a single byte shows its address alone.
        while (end < ImageSize && loose(end) && regionName(end) == region) {
            entry.bits.push_back({end, static_cast<uint8_t>(~owned[end])});
            ++end;
        }
        entry.field = addressText(address) + (end - address > 1 ? "-" + addressText(end - 1) : "");
        entry.valueA = hexBytes(a, address, end - address);
        entry.valueB = hexBytes(b, address, end - address);
        // Hidden when the run's first byte is unseen.
        keep(std::move(entry), unseen[address]);
        address = end;
    }
    // Put first whether or not options.all is set.
    if (bandEntry) {
        entries.insert(entries.begin(), std::move(*bandEntry));
    }
    return entries;
}

// Each bit takes from's bits under the mask and keeps the rest of to's byte: to 0x35, from 0xA9,
// mask 0xF0 give 0xA5. Taking the same entry twice gives the same result.
void takeEntryBits(MemoryImage& to, const MemoryImage& from,
                   std::span<const CompareEntry> entries) {
    for (const CompareEntry& entry : entries) {
        for (const CompareBits& bit : entry.bits) {
            to.set(bit.address, static_cast<uint8_t>((to.at(bit.address) & ~bit.mask) |
                                                     (from.at(bit.address) & bit.mask)));
        }
    }
}

// The take runs on a copy first, so the check sees the result, a band brought by the same take
// included. Each channel entry's record is compared before and after; the first refusal found is
// returned, and nullopt lets the take go ahead.
std::optional<std::string> takeRefusal(const MemoryImage& to, const MemoryImage& from,
                                       std::span<const CompareEntry> entries,
                                       const SoftFaceCatalogue& texts) {
    MemoryImage taken = to;
    takeEntryBits(taken, from, entries);
    const std::optional<int> band = bandOfMarker(taken.at(addr::BandMarker));
    for (const CompareEntry& entry : entries) {
        if (entry.area != CompareArea::Channel || entry.record < 0) {
            continue;
        }
        ChRecord before;
        ChRecord after;
        to.copyOut(recordAddress(entry.record), before.bytes);
        taken.copyOut(recordAddress(entry.record), after.bytes);
        const auto refused = [&texts](const std::string& reason) {
            return fillIn(texts[cmptext::TakeRefused], {reason});
        };
        if (after.closed()) {
            // Closing is refused only for the records in chrec::CallAndVfo; other records may
            // close.
            if (std::ranges::find(chrec::CallAndVfo, entry.record) != chrec::CallAndVfo.end()) {
                return refused(fillIn(texts[cmptext::CannotClose], {entry.item}));
            }
            continue;
        }
        // Only a receive frequency the take brings in is held to the band.
        const bool newFrequency = before.closed() || before.rxFrequency() != after.rxFrequency() ||
                                  band != bandOfMarker(to.at(addr::BandMarker));
        // With an unknown band marker info is null and no range test is made.
        const BandInfo* info = band ? findBand(*band) : nullptr;
        const int64_t rx = after.rxFrequency();
        // A frequency counts as new when the channel was closed, its receive frequency changed or
        // the band changed; one the document already holds in the same band passes even outside
        // the range.
        if (newFrequency && info && (rx < info->rxFreMin || rx > info->rxFreMax)) {
            return refused(fillIn(texts[cmptext::OutsideBand],
                                  {entry.item, formatFre(rx), bandMhzText(texts, *band)}));
        }
    }
    return std::nullopt;
}

std::string explainLine(const CompareEntry& entry) {
    if (entry.kind == CompareKind::Band) {
        return entry.field + ": " + entry.valueA + " -> " + entry.valueB + ": " + entry.note;
    }
    // Channel entries always name their position; elsewhere the item is added only when it differs
    // from the area caption, which settings, MSK and radio info fields use as their item.
    const std::string where =
        entry.area == CompareArea::Channel
            ? entry.areaText + " " + entry.item
            : entry.areaText + (entry.item.empty() || entry.item == entry.areaText
                                    ? std::string()
                                    : " " + entry.item);
    // A whole-record entry has no field caption.
    if (entry.kind == CompareKind::WholeRecord) {
        return where + ": " + entry.valueA + " -> " + entry.valueB;
    }
    return where + ": " + entry.field + " " + entry.valueA + " -> " + entry.valueB;
}

// Only addresses whose masked bits differ are listed, each with the changed bits: 0x35 against
// 0x3A under 0xFF lists FormatByteDat of 0x0F.
std::string entryBitsText(const CompareEntry& entry, const MemoryImage& a, const MemoryImage& b) {
    std::string text;
    for (const CompareBits& bit : entry.bits) {
        const uint8_t changed =
            static_cast<uint8_t>((a.at(bit.address) ^ b.at(bit.address)) & bit.mask);
        if (changed != 0) {
            text +=
                (text.empty() ? "" : " ") + addressText(bit.address) + ":" + FormatByteDat(changed);
        }
    }
    return text;
}

}  // namespace rq810
