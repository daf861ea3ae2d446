#pragma once
// Entries of the system settings window's caption table (sysSetFaceRows): the window, the channel
// window's scrambler captions, the printout and the comparison name its captions by these.

namespace rq810::ssface {

constexpr int OptionalFeature = 0;  // the window's title and its first tab
constexpr int LcdLight = 30;
constexpr int ColourRow = 38;
constexpr int Red = 39;
constexpr int Green = 40;
constexpr int PfKey = 60;
constexpr int Scrambler = 100;
constexpr int ScramblerFreq = 101;
constexpr int FirstScrambler = 102;  // Off, then the scrambler frequencies
constexpr int FirstScrFreLabel = 115;
constexpr int Compand = 122;
constexpr int Others = 123;
constexpr int PowerOnMessage = 124;

}  // namespace rq810::ssface
