// Taking a whole channel from another image into the document, and refusing what the radio
// cannot hold.

#include "compare/compare_document.h"

#include <gtest/gtest.h>

#include "base/builtin_settings.h"
#include "channels/ch_mem.h"
#include "channels/ctdcs.h"
#include "support/test_support.h"
#include "workspace/edit_history.h"
#include "workspace/passes.h"

namespace rq810 {
namespace {

// A document with channel L 05 open on 145.50000 MHz, L 07 closed; the other image has L 05
// closed and L 07 open as TAXI on 145.52500 MHz.
struct TakeBench : test::TestBench {
    TakeBench() : TestBench(std::string(builtinSettingsTemplate())) {
        ws.LanguageCode = lang::English;
        LoadSoftFaceText(ws.SoftFaceText, ws.LanguageCode);
        ReadChInfo(ws.chMem, ws.ini, ws.LanguageCode, ws.BandIndex, ws.log);
        NewFileSol(ws);
        // Open as the editor opens a channel: the VFO's settings, with a frequency of its own.
        ChRecord& r = ws.chMem.ChInfo[5];
        r = ws.chMem.ChInfo[chrec::LeftVfo];
        r.setRxFrequency(14550000);
        SetConvIicDat(ws);
        SoftDisplay(ws);
        ws.history().restart(ws);
        other = collectedImage(ws);
        ChRecord taxi = ws.chMem.ChInfo[5];
        taxi.setRxFrequency(14552500);
        taxi.setNameBytes({'T', 'A', 'X', 'I', 0xFF, 0xFF});
        taxi.setEncodeCode(ctdcsCodeOf(9));
        other.copyIn(recordAddress(7), taxi.bytes);
        ChRecord closed = ws.chMem.ChInfo[5];
        closed.setClosed(true);
        other.copyIn(recordAddress(5), closed.bytes);
    }
    std::vector<std::string> lines() {
        std::vector<std::string> shown;
        for (const CompareEntry& e : compareDocument(ws, other)) {
            shown.push_back(explainLine(e));
        }
        return shown;
    }
    MemoryImage other;
};

using Lines = std::vector<std::string>;
const std::string L05Open = "channel L 05: 145.50000 MHz, High -> empty";
const std::string L07Empty = "channel L 07: empty -> 145.52500 MHz, TAXI, CTCSS 88.5, High";

TEST(CompareDocument, TakesAWholeChannelOrItsClosingAsOneUndoStep) {
    TakeBench bench;
    ASSERT_EQ(bench.lines(), (Lines{L05Open, L07Empty}));
    const std::vector<CompareEntry> entries = compareDocument(bench.ws, bench.other);
    const MemoryImage before = collectedImage(bench.ws);
    struct TakeCase {
        std::size_t entry;
        Lines left;
    };
    for (const TakeCase& c : {TakeCase{0, {L07Empty}}, TakeCase{1, {L05Open}}}) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(takeOtherValues(bench.ws, bench.other, std::span(&entries[c.entry], 1)),
                  std::nullopt);
        EXPECT_EQ(bench.ws.history().undoCount(), 1u);
        EXPECT_EQ(bench.lines(), c.left);
        ASSERT_TRUE(bench.ws.history().undo(bench.ws));
        EXPECT_EQ(collectedImage(bench.ws), before);
    }
    EXPECT_TRUE(bench.ws.chMem.ChInfo[7].closed());
    EXPECT_EQ(bench.ws.chMem.ChInfo[5].rxFrequency(), 14550000u);
}

TEST(CompareDocument, RefusesATakeAndChangesNothing) {
    TakeBench bench;
    // The other's VFO closed: the VFO cannot be closed. With a channel that could be taken, the
    // take is refused whole.
    ChRecord vfo;
    bench.other.copyOut(recordAddress(chrec::LeftVfo), vfo.bytes);
    vfo.setClosed(true);
    bench.other.copyIn(recordAddress(chrec::LeftVfo), vfo.bytes);
    const std::vector<CompareEntry> entries = compareDocument(bench.ws, bench.other);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(explainLine(entries[2]), "channel L VFO: 144.00000 MHz, High -> empty");
    const MemoryImage before = collectedImage(bench.ws);
    EXPECT_EQ(takeOtherValues(bench.ws, bench.other, entries),
              "Not taken: channel L VFO cannot be closed");
    EXPECT_EQ(bench.ws.history().undoCount(), 0u);
    EXPECT_EQ(collectedImage(bench.ws), before);
}

}  // namespace
}  // namespace rq810
