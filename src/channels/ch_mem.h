#pragma once
// The channel memory of a run: the channel table, the default record, the band limits and the
// channel grid layout, with the codecs between the table and the image and the channel settings
// of the settings file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "channels/channel_record.h"
#include "channels/frequency.h"

namespace rq810 {

class ErrorLog;
class IniFile;
class MemoryImage;

namespace ini {
constexpr const char* ChInfoSection = "ChInfo";
constexpr const char* ChDefDatSection = "ChDefDat";
}  // namespace ini

// The channel grid of the channel window, from section ChInfo.
struct ChGridLayoutData {
    int rowCount = 16;
    int rowHeight = 240;  // twips
    int lastColumn = 9;
    std::vector<std::string> headers;
    std::vector<int> columnWidths;  // twips, one per column
};

constexpr int ChMemFaceTextCount = 100;
using ChMemFaceTable = std::array<std::string, ChMemFaceTextCount>;

struct ChMemState {
    ChTable ChInfo{};
    ChRecord DefChInfo{};
    int32_t RxFreMin = 13400000;
    int32_t RxFreMax = 17599999;
    ChGridLayoutData ChGridLayout;
    // Captions of the channel window for the language in force (InitChMemFaceSeq).
    ChMemFaceTable ChMemFaceText{};
    // The record the channel window shows after the last pass, also when it is built only
    // later: the left VFO after a new image, channel 00 after an image was opened or read.
    int passShownRecord = chrec::LeftVfo;

    FreLimits limits(int band) const { return {RxFreMin, RxFreMax, band}; }
};

namespace addr {
// Two groups of four bytes that belong to the channel table: written, never read.
constexpr std::size_t ChFixedGroupA = 0x1C24;
constexpr std::size_t ChFixedGroupB = 0x1C76;
}  // namespace addr
// What the collect step writes at both groups after the records.
constexpr std::array<uint8_t, 4> ChFixedGroupBytes{105, 0, 1, 1};

// 0: table to image, 1: image to table; any other direction does nothing.
void ChInfoSaveSol(ChMemState& chMem, MemoryImage& TempData, ErrorLog& log, int16_t direction);
void ChInfoToIicDat(const ChMemState& chMem, MemoryImage& TempData, ErrorLog& log);
// Also gives every closed CALL and VFO record the default record.
void IicDatToChInfo(ChMemState& chMem, const MemoryImage& TempData, ErrorLog& log);
// Sections ChInfo (keys by language) and ChDefDat; stops at the first value that is not a
// number, leaving the later ones as they were.
void ReadChInfo(ChMemState& chMem, const IniFile& ini, int LanguageCode, int BandIndex,
                ErrorLog& log);
// The default record's band bytes and the frequency limits for the band; any other index than
// 0 to 2 changes nothing.
void BandChDefault(ChMemState& chMem, int BandIndex);
// The left VFO shown in the channel panel, with the write-backs of showing it; the panel stays on
// it (a new image).
void showVfoRecord(ChMemState& chMem, ErrorLog& log);
// After an image was opened or read: the left VFO shown as above, then channel 00, which writes
// nothing, so that the memory channels the image brings are in view.
void showOpenedChannels(ChMemState& chMem, ErrorLog& log);

}  // namespace rq810
