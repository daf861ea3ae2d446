#pragma once
// Entries of the channel window's caption table (chMemFaceRows): the window, the printed channel
// tables and the comparison name its captions by these.

namespace rq810::chface {

constexpr int ChannelNumber = 4;
constexpr int OpenClose = 5;
constexpr int Frequency = 6;
constexpr int RxFrequency = 7;
constexpr int RxStep = 9;
constexpr int FirstStep = 11;  // 5, 6.25, ... 100 kHz in list order
constexpr int TxFrequency = 22;
constexpr int TxStep = 23;
constexpr int Offset = 24;
constexpr int Reverse = 26;
constexpr int FirstFreMode = 27;  // Split Channel, Simplex, Plus Shift, Minus Shift
constexpr int Tones = 35;
constexpr int DecodeTone = 42;
constexpr int EncodeTone = 43;
constexpr int Option = 45;
constexpr int MemoryName = 46;
constexpr int LockOut = 47;
constexpr int BeatShift = 48;
constexpr int FmNarrow = 49;
constexpr int Power = 50;
constexpr int FirstPower = 51;  // Low1 .. High
constexpr int ProgramVfo = 60;
constexpr int Scrambler = 63;
constexpr int LeftGroup = 70;
constexpr int RightGroup = 71;
constexpr int OptSignal = 85;
constexpr int OptSignalDtmf = 86;
constexpr int OptSignalTwoTone = 87;
constexpr int TwoToneEncode = 88;
constexpr int TwoToneDecode = 89;
constexpr int None = 90;

}  // namespace rq810::chface
