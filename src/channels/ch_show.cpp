/*
 * Derives the channel panel's values from a record and carries the panel's edits back into it.
 * chShowValues reads every field and clamps each list value into its list. prepareChShow writes
 * those clamped values back into an open record, while showChRecord leaves the stored values
 * alone. The apply and choose functions handle clicks and entries, and CALL and VFO positions stay
 * open, unlocked and unnamed.
 */
#include "channels/ch_show.h"

#include "channels/ch_name.h"
#include "channels/ctdcs.h"
#include "channels/frequency.h"

namespace rq810 {

namespace {

// Transmit controls are shown for a lead byte of a plausible transmit frequency.
constexpr uint8_t TxShownFirst = 0x11;
constexpr uint8_t TxShownLast = 0x6F;
// Receive frequency byte 0 (hundreds of MHz) of a record that holds a frequency.
constexpr uint8_t RxLeadMin = 1;
constexpr uint8_t RxLeadMax = 5;

int inList(unsigned value, unsigned listSize) {
    // A stored power of 7 in a 5-item list shows as item 0.
    return value < listSize ? static_cast<int>(value) : 0;
}

// A VFO has no name.
void clearVfoName(ChRecord& r, int recordIndex) {
    if (isVfoRecord(recordIndex)) {
        ChNameBytes none;
        none.fill(NameUnused);
        r.setNameBytes(none);
    }
}

int toneIndex(uint16_t code) {
    // The high byte and low byte of the 16-bit code are passed separately to GetCtdcsSeq.
    return GetCtdcsSeq(static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code & 0xFF));
}

}  // namespace

ChShowValues chShowValues(const ChRecord& r, int recordIndex) {
    ChShowValues v;
    v.open = !r.closed();
    v.rxText = formatFre(r.rxFrequency());
    v.rxStep = inList(r.rxStep(), StepCount);
    // A lead byte from 0x11 to 0x6F shows the transmit box and step; any other byte shows the
    // offset box.
    v.txControls = r.txLeadByte() >= TxShownFirst && r.txLeadByte() <= TxShownLast;
    v.txText = formatFre(r.txFrequency());
    v.txStep = inList(r.txStep(), StepCount);
    v.offsetText = formatOffset(r.offset());
    // Without a transmit frequency, the shift direction is clamped to 0 to 2 and shifted past the
    // Split button. A stored 2 shows as button 3.
    v.freMode = r.hasTxFrequency() ? fremode::Split : inList(r.shiftDir(), chlist::Shift) + 1;
    v.reverse = r.reverse();
    v.decodeTone = toneIndex(r.decodeCode());
    v.encodeTone = toneIndex(r.encodeCode());
    v.lockout = r.lockout();
    v.beatShift = r.beatShift();
    v.narrow = r.narrow();
    v.power = inList(r.power(), chlist::Power);
    // The signalling option and the PTT ID type are read from the same field but clamped to
    // different lists. A stored 2 shows option 2 but PTT ID 0.
    v.optSignal = inList(r.pttIdType(), chlist::OptSignal);
    v.twoToneEncode = inList(r.twoToneEncode(), chlist::TwoToneEncode);
    v.twoToneDecode = inList(r.twoToneDecode(), chlist::TwoToneDecode);
    v.spUnmute = inList(r.spUnmute(), chlist::SpUnmute);
    v.pttIdType = inList(r.pttIdType(), chlist::PttIdType);
    v.mskCallList = inList(r.mskCallList(), chlist::MskCallList);
    v.scrambler = inList(r.scrambler(), chlist::Scrambler);
    v.compander = r.compander();
    // Only an open channel that is not a VFO shows its name.
    if (v.open && !isVfoRecord(recordIndex)) {
        v.name = IicToChName(r.nameBytes());
    }
    return v;
}

ChShowValues prepareChShow(ChRecord& r, int recordIndex) {
    ChShowValues v = chShowValues(r, recordIndex);
    // A closed record is returned without any write.
    if (!v.open) {
        return v;
    }
    r.setRxStep(static_cast<unsigned>(v.rxStep));
    r.setTxStep(static_cast<unsigned>(v.txStep));
    // In split mode the stored shift direction is left as it is.
    if (v.freMode != fremode::Split) {
        r.setShiftDir(static_cast<unsigned>(v.freMode - 1));
    }
    r.setReverse(v.reverse);
    // The index found by toneIndex selects the stored code, so the record ends up with the table's
    // code.
    r.setDecodeCode(CtdcsCode[static_cast<std::size_t>(v.decodeTone)]);
    r.setEncodeCode(CtdcsCode[static_cast<std::size_t>(v.encodeTone)]);
    r.setBeatShift(v.beatShift);
    r.setNarrow(v.narrow);
    r.setPower(static_cast<unsigned>(v.power));
    // The signalling option and the PTT ID type share one nibble; the PTT ID list writes last.
    r.setPttIdType(static_cast<unsigned>(v.pttIdType));
    r.setTwoToneEncode(static_cast<unsigned>(v.twoToneEncode));
    r.setTwoToneDecode(static_cast<unsigned>(v.twoToneDecode));
    r.setSpUnmute(static_cast<unsigned>(v.spUnmute));
    r.setMskCallList(static_cast<unsigned>(v.mskCallList));
    clearVfoName(r, recordIndex);
    return v;
}

ChShowValues showChRecord(ChRecord& r, int recordIndex) {
    ChShowValues v = chShowValues(r, recordIndex);
    if (v.open) {
        // Unlike prepareChShow, this writes nothing except the name bytes of an open VFO.
        clearVfoName(r, recordIndex);
    }
    return v;
}

ChGridRow chGridRow(const ChRecord& r) {
    if (r.closed()) {
        return {};
    }
    return {formatFre(r.rxFrequency()), IicToChName(r.nameBytes())};
}

ChRecord* fieldTarget(ChRecord& r) {
    return r.closed() ? nullptr : &r;
}

bool applyOpenClose(ChRecord& r, const ChRecord& defaultRecord, int position, bool ticked) {
    // CALL and VFO are left untouched, and the box shows ticked.
    if (isCallOrVfoPosition(position)) {
        return true;
    }
    const bool wasClosed = r.closed();
    if (ticked) {
        r.setClosed(false);
        // Byte 0 outside 1 to 5 means no valid receive frequency, so the whole record becomes the
        // default record.
        if (r[0] < RxLeadMin || r[0] > RxLeadMax) {
            r = defaultRecord;
        }
    } else {
        r.setClosed(true);
    }
    ChNameBytes unnamed;
    unnamed.fill(NameUnused);
    // Only a channel that was closed and has all six name places unused gets a name. "CH-" plus
    // the label passes through ChNameToIic, which keeps at most six table characters.
    if (ticked && wasClosed && r.nameBytes() == unnamed) {
        r.setNameBytes(ChNameToIic(defaultChName(position)));
    }
    return ticked;
}

bool applyLockout(ChRecord& r, int position, bool ticked) {
    const bool allowed = !isCallOrVfoPosition(position);
    // The record stores the same state that is returned, so CALL and VFO are always written
    // unlocked.
    r.setLockout(allowed && ticked);
    return allowed && ticked;
}

std::string applyNameEntry(ChRecord& r, int recordIndex, std::string_view text) {
    const bool nameless = isCallOrVfoPosition(positionOf(recordIndex));
    // CALL and VFO get an empty text, which stores six 0xFF bytes.
    r.setNameBytes(ChNameToIic(nameless ? std::string_view{} : text));
    // The box then shows the stored form: capitalised, filtered and cut to six places.
    return IicToChName(r.nameBytes());
}

void chooseDecodeTone(ChRecord& r, int index) {
    // A list with no selection is treated as its first item, index 0.
    r.setDecodeCode(ctdcsCodeOf(index == NoSelection ? 0 : index));
}

void chooseEncodeTone(ChRecord& r, int index) {
    r.setEncodeCode(ctdcsCodeOf(index));
}

}  // namespace rq810
