#pragma once
// How 2-Tone values are typed and shown. Frequencies are held in tenths of a hertz, times in
// tenths of a second, and shown with one decimal. Grid rows and columns are those of the encode
// grid: rows 1..32, columns 1 A tone, 2 B tone, 3 A time, 4 B time, 5 interval, 6 long time.
// Bad row, column or set numbers raise error 9; the window's handlers report them.

#include <string>
#include <string_view>
#include <vector>

#include "signalling/twotone.h"

namespace rq810 {

struct TtRange {
    int min;
    int max;
    constexpr bool contains(int v) const { return v >= min && v <= max; }
};
constexpr TtRange TtToneRange{2885, 31060};
constexpr TtRange TtTimeRange{5, 100};  // A, B, first, second and long tone times
constexpr TtRange TtIntervalRange{0, 20};

// A stored value in one-decimal form: 15000 gives "1500.0", 5 gives "0.5".
std::string TenthsText(int value);

// The entry rule: a decimal number times ten, rounded; a text that is no number, or one too large
// to convert, goes through GetStrDat. A value outside range gives fallback.
int TwoToneEntryValue(std::string_view text, TtRange range, int fallback);

namespace ttcol {
constexpr int ATone = 1;
constexpr int BTone = 2;
constexpr int ATime = 3;
constexpr int BTime = 4;
constexpr int Interval = 5;
constexpr int LongTime = 6;
}  // namespace ttcol

// An encode row is empty while all its bytes are erased, as clearing it leaves them.
bool TwoToneEncRowEmpty(const TwoToneEncRows& enc, int row);

// The text of an encode grid cell: empty where the stored value is out of range.
std::string TwoToneEncCellText(const TwoToneEncRows& enc, int row, int column);
// Whether a cell may be edited: the tone columns always, the times only while the row has its A
// or its B tone in range.
bool TwoToneEncCellEditable(const TwoToneEncRows& enc, int row, int column);
// The entries a time column offers: "0.5" .. "10.0" (96), for the interval "0.0" .. "2.0" (21).
std::vector<std::string> TwoToneTimeListTexts(int column);

// A tone typed into the grid. Empty text clears: an A tone clears the whole row, a B tone only
// itself while the A tone is in range, else the whole row. Other text is read by the entry rule
// (falling back to 1500.0 for A, 2000.0 for B), then every time of the row out of range takes
// its default.
void TwoToneEncToneEntered(TwoToneEncRows& enc, int row, int column, std::string_view text);
// A time column's list position chosen. Returns false, storing nothing, when the cell is not
// editable or the position is not on the list.
bool TwoToneEncTimeChosen(TwoToneEncRows& enc, int row, int column, int position);

// The eight boxes of a decode set.
enum class TtDecField { ToneA, ToneB, ToneC, ToneD, FirstTime, SecondTime, Interval, LongTime };

// The value a decode set box shows (and its scroll bar stands at): the stored value, or the
// default where it is out of range. Showing never changes the setting.
int TwoToneDecShownValue(const TwoToneState& tt, int set, TtDecField field);
// Text typed into (or a scroll bar position put into) a decode set box: read by the entry rule
// with the field's range and default, stored, and returned.
int TwoToneDecEntered(TwoToneState& tt, int set, TtDecField field, std::string_view text);

}  // namespace rq810
