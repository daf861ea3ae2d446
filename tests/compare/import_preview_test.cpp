// The preview of a channel import in the channel window's words: the main fields of every new or
// changed channel, "old -> new" where an open channel changes, and the other fields it changes.

#include <gtest/gtest.h>

#include "channels/channel_csv.h"
#include "channels/channel_test_data.h"
#include "compare/channel_words.h"

namespace rq810 {
namespace {

constexpr int English = 3;

TEST(ImportPreview, ShowsValuesOfNewChannelsAndOldToNewOfChangedOnes) {
    ChTable table{};
    for (ChRecord& r : table) {
        r.bytes.fill(0xFF);
    }
    table[0] = test::openRecord(14500000, 0, "OLD");
    table[0].setReverse(true);
    table[0].setScrambler(2);
    const ChRecord def = test::openRecord(14400000, 0, "");
    const std::string file =
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
        "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\n"
        "1,NEW,146.520000,-,0.600000,Tone,71.9,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\n"
        "2,B,147.000000,split,152.000000,TSQL,67.0,67.0,023,NN,023,Tone->Tone,FM,5.00,,Low,,,,,\n";
    const ChImportResult r =
        importChannels(file, {table, table, def, test::BandMin, test::BandMax, 0}, {});
    ASSERT_TRUE(r.ok()) << test::rendered(r)[0];
    const ChannelWords words(test::english(), English);
    const std::vector<ImportPreviewRow> rows = importPreview(r, table, words);
    ASSERT_EQ(rows.size(), 2u);

    EXPECT_EQ(rows[0].position, "L 00");
    EXPECT_TRUE(rows[0].occupied);
    EXPECT_EQ(rows[0].cells[ImportPreviewRow::Frequency], "145.00000 -> 146.52000");
    EXPECT_EQ(rows[0].cells[ImportPreviewRow::Transmit], "Simplex -> Minus Shift 0.60000");
    EXPECT_EQ(rows[0].cells[ImportPreviewRow::Decode], "OFF");
    EXPECT_EQ(rows[0].cells[ImportPreviewRow::Encode], "OFF -> 71.9");
    EXPECT_EQ(rows[0].cells[ImportPreviewRow::Power], "High");
    EXPECT_EQ(rows[0].cells[ImportPreviewRow::Name], "OLD -> NEW");
    // The row is the whole channel: what the layout has no column for comes from the default.
    EXPECT_EQ(rows[0].others, "reverse On -> Off, scrambler Fre2 -> Off");

    EXPECT_EQ(rows[1].position, "L 01");
    EXPECT_FALSE(rows[1].occupied);
    const std::array<std::string, ImportPreviewRow::ColumnCount> added{
        "147.00000", "Split Channel 152.00000", "67.0", "67.0", "Low1", "B"};
    EXPECT_EQ(rows[1].cells, added);
    EXPECT_EQ(rows[1].others, "");

    EXPECT_EQ(importPreviewCaptions(words), (std::array<std::string, ImportPreviewRow::ColumnCount>{
                                                "receive frequency", "offset", "QT/DQT decode",
                                                "QT/DQT encode", "power", "memory name"}));
}

}  // namespace
}  // namespace rq810
