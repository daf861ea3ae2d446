/*
 * Moves the channel memory between the settings file, the ChMemState table and the memory image.
 * ReadChInfo reads the grid layout from section ChInfo, under keys shifted by the language. It
 * reads the default record from ChDefDat and copies it into each CALL and VFO record, then
 * BandChDefault lays the band's bytes and limits over the default record. ChInfoSaveSol copies
 * records between table and image in either direction. Reading from the image gives closed CALL
 * and VFO records the default record. The show functions run the left VFO through prepareChShow
 * and note the record the window shows.
 */
#include "channels/ch_mem.h"

#include <algorithm>

#include "base/convert.h"
#include "base/error_log.h"
#include "base/errors.h"
#include "base/ini_file.h"
#include "channels/band_table.h"
#include "channels/ch_show.h"
#include "image/memory_image.h"
#include "text/soft_face.h"

namespace rq810 {

namespace {

// Settings keys of section ChInfo, offset by the base of the language in force.
constexpr int ChInfoBaseStep = 1000;
// Worked example: with a normalized language of 1, the row count is read from key 1000, the
// headers from 1003 and column k's width from 1100 + k.
constexpr int KeyRowCount = 0;
constexpr int KeyRowHeight = 1;
constexpr int KeyLastColumn = 2;
constexpr int KeyHeaders = 3;
constexpr int KeyFirstWidth = 100;
constexpr int NumberLength = 5;
constexpr int HeadersLength = 200;
constexpr int WidthLength = 10;
constexpr int DefaultColumnWidth = 1000;
constexpr const char* DefaultHeaders = "0|0|0|0|0|0|0|0|0|0";

// Splits at every '|' and keeps empty parts. "a||b" gives three parts and "a|" gives "a" plus an
// empty part. An empty text gives no parts, and the default header text gives ten parts of "0".
std::vector<std::string> splitHeaders(const std::string& text) {
    std::vector<std::string> parts;
    if (text.empty()) {
        return parts;
    }
    std::size_t start = 0;
    for (std::size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1) {
        parts.push_back(text.substr(start, bar - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

uint8_t toByte(std::string_view text) {
    const int16_t v = toInt16(text);
    // A settings value such as 256 or -1 cannot be a record byte and raises Overflow.
    if (v < 0 || v > 0xFF) {
        raiseError(err::Overflow);
    }
    return static_cast<uint8_t>(v);
}

void copyImageToTable(const MemoryImage& image, ChTable& table) {
    for (int i = 0; i < ChRecordCount; ++i) {
        // Each of the ChRecordCount records is copied from its own recordAddress.
        image.copyOut(recordAddress(i), table[static_cast<std::size_t>(i)].bytes);
    }
}

void copyTableToImage(const ChTable& table, MemoryImage& image) {
    for (int i = 0; i < ChRecordCount; ++i) {
        image.copyIn(recordAddress(i), table[static_cast<std::size_t>(i)].bytes);
    }
    // The fixed groups are written after the records; copyImageToTable never reads them back.
    for (std::size_t base : {addr::ChFixedGroupA, addr::ChFixedGroupB}) {
        image.copyIn(base, ChFixedGroupBytes);
    }
}

ChRecord& record(ChMemState& s, int index) {
    return s.ChInfo[static_cast<std::size_t>(index)];
}

}  // namespace

void ChInfoSaveSol(ChMemState& chMem, MemoryImage& TempData, ErrorLog& log, int16_t direction) {
    guard(log, "modChMem->ChInfoSaveSol", [&] {
        if (direction == 0) {
            ChInfoToIicDat(chMem, TempData, log);
        } else if (direction == 1) {
            IicDatToChInfo(chMem, TempData, log);
        }
    });
}

void ChInfoToIicDat(const ChMemState& chMem, MemoryImage& TempData, ErrorLog& log) {
    guard(log, "modChMem->ChInfoToIicDat", [&] { copyTableToImage(chMem.ChInfo, TempData); });
}

void IicDatToChInfo(ChMemState& chMem, const MemoryImage& TempData, ErrorLog& log) {
    guard(log, "modChMem->IicDatToChInfo", [&] {
        ChMemState& s = chMem;
        copyImageToTable(TempData, s.ChInfo);
        // Closed CALL and VFO records take DefChInfo as it stands now, including the band bytes of
        // the last BandChDefault.
        for (int index : chrec::CallAndVfo) {
            if (record(s, index).closed()) {
                record(s, index) = s.DefChInfo;
            }
        }
    });
}

void ReadChInfo(ChMemState& chMem, const IniFile& ini, int LanguageCode, int BandIndex,
                ErrorLog& log) {
    guard(log, "modChMem->ReadChInfo", [&] {
        ChMemState& s = chMem;
        ChGridLayoutData& grid = s.ChGridLayout;
        const int base = ChInfoBaseStep * normalLanguage(LanguageCode);
        const auto chInfo = [&](int key, std::string_view def, int length) {
            return ini.read(ini::ChInfoSection, std::to_string(base + key), def, length);
        };
        grid.rowCount = toInt16(chInfo(KeyRowCount, "16", NumberLength));
        grid.rowHeight = toInt16(chInfo(KeyRowHeight, "240", NumberLength));
        grid.lastColumn = toInt16(chInfo(KeyLastColumn, "9", NumberLength));
        grid.headers = splitHeaders(chInfo(KeyHeaders, DefaultHeaders, HeadersLength));
        // max(..., 0) keeps a negative lastColumn from turning into a huge size_t; the width loop
        // then runs zero times. lastColumn 9 gives ten widths, and any new element starts at 1000.
        grid.columnWidths.resize(static_cast<std::size_t>(std::max(grid.lastColumn + 1, 0)),
                                 DefaultColumnWidth);
        for (int k = 0; k <= grid.lastColumn; ++k) {
            grid.columnWidths[static_cast<std::size_t>(k)] =
                toInt16(chInfo(KeyFirstWidth + k, "1000", WidthLength));
        }
        // Byte k of the default record comes from key "k" of ChDefDat, with 0 when the key is
        // absent. The same byte is written into the default record and into every CALL and VFO
        // record.
        for (std::size_t k = 0; k < ChRecordSize; ++k) {
            const uint8_t b =
                toByte(ini.read(ini::ChDefDatSection, std::to_string(k), "0", NumberLength));
            s.DefChInfo[k] = b;
            for (int index : chrec::CallAndVfo) {
                record(s, index)[k] = b;
            }
        }
        // This runs after the copies above, so only DefChInfo gets the band's bytes 0, 1 and 12.
        // CALL and VFO records keep the ChDefDat values.
        BandChDefault(chMem, BandIndex);
    });
}

void BandChDefault(ChMemState& chMem, int BandIndex) {
    const BandInfo* b = findBand(BandIndex);
    // An unknown band leaves both the default record and the frequency limits as they were.
    if (!b) {
        return;
    }
    // Band 1 writes 0x03, 0x70 and 0x50, with limits 34000000 to 39999999, which is 340 to
    // 399.99999 MHz in 10 Hz units.
    chMem.DefChInfo[0] = b->defByte0;
    chMem.DefChInfo[1] = b->defByte1;
    chMem.DefChInfo[12] = b->defByte12;
    chMem.RxFreMin = b->rxFreMin;
    chMem.RxFreMax = b->rxFreMax;
}

void showVfoRecord(ChMemState& chMem, ErrorLog& log) {
    // prepareChShow can rewrite fields of the left VFO record, so showing it changes the table.
    guard(log, "modChMem->ChMemParaToShow",
          [&] { prepareChShow(record(chMem, chrec::LeftVfo), chrec::LeftVfo); });
    // Recorded so that a channel window built later starts on the left VFO.
    chMem.passShownRecord = chrec::LeftVfo;
}

void showOpenedChannels(ChMemState& chMem, ErrorLog& log) {
    showVfoRecord(chMem, log);
    // Only the shown record number moves to channel 00; none of its bytes are written.
    chMem.passShownRecord = 0;
}

}  // namespace rq810
