#pragma once
// What the channel panel shows for a record, and the rules of the panel that write into a
// record: the write-backs of showing it, opening and closing, lockout, the name box and the tone
// lists.

#include <string>
#include <string_view>

#include "channels/channel_record.h"

namespace rq810 {

// List sizes of the panel; a stored value outside its list shows as the list's first item.
namespace chlist {
constexpr unsigned Power = 5;
constexpr unsigned OptSignal = 3;
constexpr unsigned TwoToneEncode = 33;
constexpr unsigned TwoToneDecode = 9;
constexpr unsigned SpUnmute = 3;
constexpr unsigned PttIdType = 2;
constexpr unsigned MskCallList = 11;
constexpr unsigned Scrambler = 8;
constexpr unsigned Shift = 3;
}  // namespace chlist

// Every value the panel shows for a record, each within its control's range.
struct ChShowValues {
    bool open = false;
    std::string rxText;
    int rxStep = 0;
    bool txControls = false;  // transmit box and step shown, else the offset box
    std::string txText;
    int txStep = 0;
    std::string offsetText;
    int freMode = 0;  // option button 0 to 3
    bool reverse = false;
    int decodeTone = 0;
    int encodeTone = 0;
    bool lockout = false;
    bool beatShift = false;
    bool narrow = false;
    int power = 0;
    int optSignal = 0;
    int twoToneEncode = 0;
    int twoToneDecode = 0;
    int spUnmute = 0;
    int pttIdType = 0;
    int mskCallList = 0;
    int scrambler = 0;
    bool compander = false;
    std::string name;  // empty for a closed record and for a VFO

    bool operator==(const ChShowValues&) const = default;
};

ChShowValues chShowValues(const ChRecord& record, int recordIndex);

// Shows an open record: writes the shown values back (out-of-range values become the first item
// of their list, flags 0 or 1, unknown tone codes off) and clears a VFO's name. A closed record
// is shown as it is.
ChShowValues prepareChShow(ChRecord& record, int recordIndex);
// Shows a record as the channel window does: out-of-range values are shown as their list's
// first item but stay stored until the user changes that control; only an open VFO's name
// bytes are cleared.
ChShowValues showChRecord(ChRecord& record, int recordIndex);

// Columns 1 and 2 of a channel's grid row; both empty for a closed channel.
struct ChGridRow {
    std::string frequency;
    std::string name;
};
ChGridRow chGridRow(const ChRecord& record);

// The record the panel's fields write into: none while it is closed. A closed record changes only
// by being opened, or as a whole record pasted, imported or taken over, so no key sent to a field
// it does not show can alter a byte of it.
ChRecord* fieldTarget(ChRecord& record);

// The open/close box clicked at a position with its new state; returns the state the box shows
// afterwards. CALL and VFO stay open; opening a record without a valid receive frequency takes
// the default record; opening an unnamed closed channel names it "CH-" and its row label.
bool applyOpenClose(ChRecord& record, const ChRecord& defaultRecord, int position, bool ticked);
// The lockout box clicked; returns the state it shows. CALL and VFO cannot be locked out.
bool applyLockout(ChRecord& record, int position, bool ticked);
// The name box left: stores the text (none for CALL and VFO) and returns the name as stored.
std::string applyNameEntry(ChRecord& record, int recordIndex, std::string_view text);

// Tone list choices; a decode list without a selection takes its first item.
void chooseDecodeTone(ChRecord& record, int index);
void chooseEncodeTone(ChRecord& record, int index);

}  // namespace rq810
