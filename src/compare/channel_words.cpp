/*
 * Puts channel records into the channel window's words. ChannelWords keeps the catalogue and,
 * built once in the chosen language, the channel-memory texts, the scrambler texts and the tone
 * names; value() words one field, and transmit() and summary() build on value() and tone().
 * importPreview takes each record an import changes, fills the preview's main columns from
 * PreviewFields for the new channel, and for a channel that was open writes each cell as a change
 * and collects the other changed fields.
 */
#include "compare/channel_words.h"

#include <algorithm>

#include "channels/ch_mem_face.h"
#include "channels/ch_mem_face_entries.h"
#include "channels/ch_name.h"
#include "channels/ch_show.h"
#include "channels/ctdcs.h"
#include "channels/frequency.h"
#include "compare/image_compare.h"
#include "signalling/face_text.h"
#include "sysset/sysset_face.h"
#include "sysset/sysset_face_entries.h"
#include "text/fill_in.h"
#include "text/soft_face.h"
#include "text/soft_face_entries.h"

namespace rq810 {

namespace {

// An index inside the list gives its text; anything else, negative included, gives the raw number
// through unknownValue.
template <class List>
std::string listItem(const List& items, std::int64_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < items.size()
               ? std::string(items[static_cast<std::size_t>(index)])
               : unknownValue(index);
}

}  // namespace

// -1 reads "?-1", 17 reads "?17".
std::string unknownValue(std::int64_t value) {
    return "?" + std::to_string(value);
}

// The tone name list is built around the catalogue's ToneOff text, so it is in the interface
// language.
ChannelWords::ChannelWords(const SoftFaceCatalogue& texts, int languageCode)
    : texts_(texts), tones_(CtdcsName(texts[text::ToneOff])) {
    const FaceTextPicker pick(normalLanguage(languageCode));
    // chMem_ grows to the highest entry plus one; entries no row names stay empty.
    for (const ChMemFaceRow& row : chMemFaceRows()) {
        if (static_cast<std::size_t>(row.entry) >= chMem_.size()) {
            chMem_.resize(static_cast<std::size_t>(row.entry) + 1);
        }
        chMem_[static_cast<std::size_t>(row.entry)] = pick({row.english, row.chinese});
    }
    // Only face rows from FirstScrambler on, for chlist::Scrambler places, fill the scrambler
    // list; the others are ignored.
    scramblers_.resize(chlist::Scrambler);
    for (const SysSetFaceRow& row : sysSetFaceRows()) {
        const int k = row.entry - ssface::FirstScrambler;
        if (k >= 0 && k < static_cast<int>(chlist::Scrambler)) {
            scramblers_[static_cast<std::size_t>(k)] = pick({row.english, row.chinese});
        }
    }
}

// Outside the table or at a gap the text is empty, not a raw number.
std::string ChannelWords::chMem(int entry) const {
    return entry >= 0 && static_cast<std::size_t>(entry) < chMem_.size()
               ? chMem_[static_cast<std::size_t>(entry)]
               : std::string{};
}

// Captions lie in the catalogue in ChField order from FirstChannelField, so a field added to the
// enum needs its caption at the same place.
std::string ChannelWords::name(ChField field) const {
    return texts_[cmptext::FirstChannelField + static_cast<int>(field)];
}

std::string ChannelWords::emptyText() const {
    return texts_[cmptext::Empty];
}

std::string ChannelWords::flag(unsigned value) const {
    return texts_[value != 0 ? text::On : text::Off];
}

// With count 8, value 3 reads "3" and 8 reads "?8".
std::string ChannelWords::numbered(unsigned value, unsigned count) const {
    return value == 0      ? texts_[text::Off]
           : value < count ? std::to_string(value)
                           : unknownValue(value);
}

std::string ChannelWords::tone(uint16_t code) const {
    return ctdcsText(tones_, code);
}

std::string ChannelWords::value(ChField field, const ChRecord& r) const {
    switch (field) {
        case ChField::RxFre:
            return formatFre(r.rxFrequency());
        case ChField::RxStep:
            return listItem(StepTexts, r.rxStep());
        // The shift texts follow FirstFreMode, the split text transmit() uses, so direction 0
        // reads entry FirstFreMode + 1; a direction at or past chlist::Shift reads "?n".
        case ChField::Shift:
            return r.shiftDir() < chlist::Shift
                       ? chMem(chface::FirstFreMode + 1 + static_cast<int>(r.shiftDir()))
                       : unknownValue(r.shiftDir());
        case ChField::Reverse:
            return flag(r.reverseNibble());
        case ChField::MskCallList:
            return numbered(r.mskCallList(), chlist::MskCallList);
        case ChField::DecTone:
            return tone(r.decodeCode());
        case ChField::EncTone:
            return tone(r.encodeCode());
        case ChField::SpUnmute:
            return r.spUnmute() < chlist::SpUnmute
                       ? texts_[text::FirstSpUnmute + static_cast<int>(r.spUnmute())]
                       : unknownValue(r.spUnmute());
        case ChField::Offset:
            return formatOffset(r.offset());
        case ChField::Narrow:
            return flag(r.narrowNibble());
        case ChField::BeatShift:
            return flag(r.beatShiftNibble());
        case ChField::TxFre:
            // With no transmit frequency stored the field reads Off, as simplex and shifted
            // channels have it.
            return r.hasTxFrequency() ? formatFre(r.txFrequency()) : texts_[text::Off];
        case ChField::TxStep:
            return listItem(StepTexts, r.txStep());
        case ChField::Power:
            return r.power() < chlist::Power
                       ? chMem(chface::FirstPower + static_cast<int>(r.power()))
                       : unknownValue(r.power());
        case ChField::PttIdType:
            // Only 0 and 1 have words; 2 reads "?2".
            return r.pttIdType() == 0   ? texts_[text::Off]
                   : r.pttIdType() == 1 ? texts_[text::PttIdMsk]
                                        : unknownValue(r.pttIdType());
        case ChField::TwoToneEncode:
            return numbered(r.twoToneEncode(), chlist::TwoToneEncode);
        case ChField::Compander:
            return flag(r.compander());
        case ChField::Scrambler:
            // Zero reads Off before the list is consulted, so scramblers_[0] is never shown; other
            // values index the list directly.
            return r.scrambler() == 0 ? texts_[text::Off] : listItem(scramblers_, r.scrambler());
        case ChField::TwoToneDecode:
            return numbered(r.twoToneDecode(), chlist::TwoToneDecode);
        case ChField::Name:
            return IicToChName(r.nameBytes());
        case ChField::Closed:
            return flag(r.closed());
        case ChField::Lockout:
            return flag(r.lockout());
    }
    // Reached only for a value outside the enumerators: an empty text.
    return {};
}

// A stored transmit frequency makes the channel split and wins over the shift direction; otherwise
// the shift text is followed by the offset, except direction 0, which stands alone.
std::string ChannelWords::transmit(const ChRecord& r) const {
    if (r.hasTxFrequency()) {
        return chMem(chface::FirstFreMode) + " " + formatFre(r.txFrequency());
    }
    const std::string shift = value(ChField::Shift, r);
    return r.shiftDir() == 0 ? shift : shift + " " + formatOffset(r.offset());
}

std::string ChannelWords::summary(const ChRecord& r) const {
    std::string line = fillIn(texts_[cmptext::Megahertz], {formatFre(r.rxFrequency())});
    const std::string name = IicToChName(r.nameBytes());
    if (!name.empty()) {
        line += ", ";
        line += name;
    }
    // The encode code is always listed, the decode code only when it differs, so one tone used
    // both ways shows once.
    std::vector<uint16_t> codes{r.encodeCode()};
    if (r.decodeCode() != r.encodeCode()) {
        codes.push_back(r.decodeCode());
    }
    for (const uint16_t code : codes) {
        // index == 0 holds only for a code found at list position 0, which is skipped; positions
        // below FirstDcsNormal get "CTCSS ", higher ones "DCS ", and a code not in the list prints
        // with no prefix.
        const std::optional<int> index = ctdcsIndexOf(code);
        if (index == 0) {
            continue;
        }
        line += ", ";
        line += index && *index < FirstDcsNormal ? "CTCSS " : index ? "DCS " : "";
        line += tone(code);
    }
    line += ", ";
    return line + value(ChField::Power, r);
}

namespace {

// The main fields of the preview, in its column order.
using PreviewField = std::string (*)(const ChannelWords&, const ChRecord&);
// Lambdas without captures convert to plain function pointers, which lets the table be constexpr;
// its order is the Column order.
constexpr std::array<PreviewField, ImportPreviewRow::ColumnCount> PreviewFields{
    [](const ChannelWords& w, const ChRecord& r) { return w.value(ChField::RxFre, r); },
    [](const ChannelWords& w, const ChRecord& r) { return w.transmit(r); },
    [](const ChannelWords& w, const ChRecord& r) { return w.value(ChField::DecTone, r); },
    [](const ChannelWords& w, const ChRecord& r) { return w.value(ChField::EncTone, r); },
    [](const ChannelWords& w, const ChRecord& r) { return w.value(ChField::Power, r); },
    [](const ChannelWords& w, const ChRecord& r) { return w.value(ChField::Name, r); },
};
// The transmit column is captioned with the Offset field's name.
constexpr std::array<ChField, ImportPreviewRow::ColumnCount> PreviewCaptions{
    ChField::RxFre,   ChField::Offset, ChField::DecTone,
    ChField::EncTone, ChField::Power,  ChField::Name};
// Fields the main columns show, the transmit column taking shift, offset and transmit frequency.
constexpr std::array<ChField, 9> ShownFields{ChField::RxFre, ChField::Shift,   ChField::Offset,
                                             ChField::TxFre, ChField::DecTone, ChField::EncTone,
                                             ChField::Power, ChField::Name,    ChField::Closed};

// Equal texts show once; "High" and "Low" give "High -> Low".
std::string change(const std::string& before, const std::string& after) {
    return before == after ? after : before + " -> " + after;
}

}  // namespace

std::array<std::string, ImportPreviewRow::ColumnCount> importPreviewCaptions(
    const ChannelWords& words) {
    std::array<std::string, ImportPreviewRow::ColumnCount> captions;
    for (std::size_t c = 0; c < captions.size(); ++c) {
        captions[c] = words.name(PreviewCaptions[c]);
    }
    return captions;
}

std::vector<ImportPreviewRow> importPreview(const ChImportResult& result, const ChTable& current,
                                            const ChannelWords& words) {
    std::vector<ImportPreviewRow> rows;
    for (int record : result.changedRecords) {
        const auto i = static_cast<std::size_t>(record);
        const ChRecord& before = current[i];
        const ChRecord& after = result.table[i];
        ImportPreviewRow row;
        // Records below ChGroupSize are on the L side, the rest on the R side, followed by the
        // position label.
        row.position =
            std::string(record < ChGroupSize ? "L " : "R ") + positionLabel(positionOf(record));
        // Open before the import; only then are cells written as changes and other fields listed.
        row.occupied = !before.closed();
        if (after.closed()) {
            // A closed channel has no fields to show: its frequency goes, nothing comes.
            row.cells[ImportPreviewRow::Frequency] =
                row.occupied ? change(words.value(ChField::RxFre, before), words.emptyText())
                             : words.emptyText();
            rows.push_back(std::move(row));
            continue;
        }
        for (std::size_t c = 0; c < PreviewFields.size(); ++c) {
            const std::string now = PreviewFields[c](words, after);
            row.cells[c] = row.occupied ? change(PreviewFields[c](words, before), now) : now;
        }
        // The occupied test sits in the loop condition, so a channel the import opens lists no
        // other fields. A field is skipped when its text is unchanged or it is in ShownFields,
        // which the main columns already carry (Closed with them); the rest join others
        // comma-separated as caption and change.
        for (int f = 0; row.occupied && f < ChFieldCount; ++f) {
            const auto field = static_cast<ChField>(f);
            const std::string was = words.value(field, before);
            const std::string is = words.value(field, after);
            if (was == is ||
                std::find(ShownFields.begin(), ShownFields.end(), field) != ShownFields.end()) {
                continue;
            }
            if (!row.others.empty()) {
                row.others += ", ";
            }
            row.others += words.name(field);
            row.others += ' ';
            row.others += change(was, is);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace rq810
