/*
 * Tests the whole-table edits on a ChTable of two groups. These are clipboard copy and decode,
 * paste, close, move, insert, sort, CSV retargeting and position parsing. Most tests build the
 * fixture, keep a copy in before, apply one operation and check the records that should move.
 * expectOnlyChanged then checks that every other record is identical. Calls that must fail are
 * expected to return false or an error result and leave the table equal to before.
 */
#include "channels/channel_table_ops.h"

#include <gtest/gtest.h>

#include "channels/ch_name.h"
#include "channels/channel_csv.h"
#include "channels/ctdcs.h"

namespace rq810 {
namespace {

// These are the group numbers passed to recordIndexOf and the operations.
constexpr int Left = 0;
constexpr int Right = 1;

// An open channel whose bytes tell it apart: frequency from the tag, name the tag's digits.
ChRecord tagged(int tag, bool open = true) {
    // Filling every byte with the tag first makes the records differ everywhere. The frequency,
    // name and closed bit are then written over it; tag 3 gets rx 14503750. Tags above 255 wrap in
    // the fill, but their frequency and name still differ.
    ChRecord r;
    r.bytes.fill(static_cast<uint8_t>(tag));
    r.setRxFrequency(14500000 + static_cast<uint32_t>(tag) * 1250);
    r.setNameBytes(ChNameToIic("T" + std::to_string(tag)));
    r.setClosed(!open);
    return r;
}

// Left position p holds tagged(p), right position p tagged(200 + p) with 99 empty on both sides.
ChTable fixture() {
    ChTable t;
    // The loop covers every position of each group, including Call and Vfo. Clearing 99 afterwards
    // leaves room for insertChannel.
    for (int p = 0; p < ChGroupSize; ++p) {
        t[static_cast<std::size_t>(recordIndexOf(Left, p))] = tagged(p);
        t[static_cast<std::size_t>(recordIndexOf(Right, p))] = tagged(200 + p);
    }
    t[static_cast<std::size_t>(recordIndexOf(Left, 99))] = emptyChRecord();
    t[static_cast<std::size_t>(recordIndexOf(Right, 99))] = emptyChRecord();
    return t;
}

const ChRecord& at(const ChTable& t, int group, int p) {
    return t[static_cast<std::size_t>(recordIndexOf(group, p))];
}

// Every record but those listed is as in before.
void expectOnlyChanged(const ChTable& before, const ChTable& after, std::vector<int> records) {
    // The listed values are record indexes in the table, not positions within a group.
    for (int i = 0; i < ChRecordCount; ++i) {
        if (std::find(records.begin(), records.end(), i) == records.end()) {
            EXPECT_EQ(before[static_cast<std::size_t>(i)], after[static_cast<std::size_t>(i)])
                << "record " << i;
        }
    }
}

// Positions are deduplicated and ordered, and 500 is dropped, so {9, 7, 9, 500, Call} gives clips
// 7, 9 and Call. A closed record is copied whole. decodeClips must reject an empty string, 32 zero
// bytes, and the byte 106 followed by 32 zero bytes.
TEST(ChannelTableOps, CopyTakesWholeRecordsInPositionOrderAndTheyRoundTripTheClipboard) {
    ChTable t = fixture();
    t[7] = tagged(7, false);
    const auto clips = copyChannels(t, Left, {9, 7, 9, 500, chpos::Call});
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[0], (ChClip{7, t[7]}));
    EXPECT_TRUE(clips[0].record.closed());
    EXPECT_EQ(clips[2], (ChClip{chpos::Call, t[chpos::Call]}));
    EXPECT_EQ(decodeClips(encodeClips(clips)), clips);
    for (const std::string& bad : {std::string(), std::string(32, '\0'),
                                   std::string(1, char(106)) + std::string(32, '\0')}) {
        EXPECT_FALSE(decodeClips(bad)) << bad.size();
    }
}

struct PasteCase {
    const char* name;
    int group;
    int start;
    std::vector<int> sources;  // left positions copied
    // These are the positions expected to receive clips, in clip order. stoppedAt is the position
    // where pasting halted, empty when every clip was placed.
    std::vector<int> written;
    std::optional<int> stoppedAt;
};

class Paste : public testing::TestWithParam<PasteCase> {};

TEST_P(Paste, WritesFromTheStartDownWithinItsBlock) {
    const PasteCase& c = GetParam();
    const ChTable before = fixture();
    ChTable t = before;
    const auto clips = copyChannels(before, Left, c.sources);
    // Clips are copied from the Left group and then pasted into c.group.
    const ChPasteResult r = pasteChannels(t, c.group, c.start, clips);
    EXPECT_EQ(r.written, c.written);
    EXPECT_EQ(r.stoppedAt, c.stoppedAt);
    std::vector<int> changed;
    for (std::size_t k = 0; k < c.written.size(); ++k) {
        // Clip k must land whole at written[k].
        EXPECT_EQ(at(t, c.group, c.written[k]), clips[k].record) << c.written[k];
        changed.push_back(recordIndexOf(c.group, c.written[k]));
    }
    expectOnlyChanged(before, t, changed);
}

// Pasting never crosses out of its block. Memories end at 99 and 100-103 form their own block, so
// 97 takes only three clips and 102 only two. Call takes only a Call clip: pasting memory 5 first
// at Call writes nothing, while a Call clip may fill memory 40.
INSTANTIATE_TEST_SUITE_P(
    ChannelTableOps, Paste,
    testing::Values(
        PasteCase{"Down", Left, 20, {3, 5, 6}, {20, 21, 22}, {}},
        PasteCase{"OtherGroup", Right, 0, {3, 4}, {0, 1}, {}},
        PasteCase{"StopsAt99", Left, 97, {1, 2, 3, 4}, {97, 98, 99}, 99},
        PasteCase{"EdgesStopAtU1", Right, 102, {0, 1, 2}, {102, 103}, 103},
        PasteCase{"NotOntoCall", Left, chpos::Call, {1}, {}, chpos::Call},
        PasteCase{"CallAndVfoOntoThemselves",
                  Right,
                  chpos::Call,
                  {chpos::Call, chpos::Vfo},
                  {chpos::Call, chpos::Vfo},
                  {}},
        PasteCase{"AMemoryNeverOntoCall", Left, chpos::Call, {5, chpos::Call}, {}, chpos::Call},
        PasteCase{"CallOntoAMemory", Left, 40, {chpos::Call}, {40}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChannelTableOps, DeleteClosesAsTheBoxDoesAndLeavesCallVfoAndClosedRecords) {
    ChTable t = fixture();
    t[12] = tagged(12, false);
    const ChTable before = t;
    // Only open memories are closed here. 12 is already closed, and Call and Vfo are left alone.
    // Closing only sets the closed bit, so tagged(77) ends up nowhere and the rest of record 3 is
    // kept.
    const auto closed = closeChannels(t, Left, {3, 12, chpos::Call, chpos::Vfo}, tagged(77));
    EXPECT_EQ(closed, std::vector<int>{3});
    ChRecord expected = before[3];
    expected.setClosed(true);
    EXPECT_EQ(t[3], expected);
    expectOnlyChanged(before, t, {3});
}

TEST(ChannelTableOps, MoveSwapsNeighboursAndRefusesToLeaveTheBlock) {
    const ChTable before = fixture();
    ChTable t = before;
    // A set moves as one piece: 5 and 6 up over 4, 9 up over 8.
    ASSERT_TRUE(moveChannels(t, Left, {6, 5, 9}, -1));
    EXPECT_EQ(t[4], before[5]);
    EXPECT_EQ(t[5], before[6]);
    EXPECT_EQ(t[6], before[4]);
    EXPECT_EQ(t[8], before[9]);
    EXPECT_EQ(t[9], before[8]);
    expectOnlyChanged(before, t, {4, 5, 6, 8, 9});
    ASSERT_TRUE(moveChannels(t, Left, {4, 5, 8}, 1));
    EXPECT_EQ(t, before);

    for (auto [positions, step] : std::vector<std::pair<std::vector<int>, int>>{
             {{0}, -1}, {{98, 99}, 1}, {{100}, -1}, {{103}, 1}, {{chpos::Vfo}, -1}, {{5}, 2}}) {
        ChTable u = before;
        EXPECT_FALSE(moveChannels(u, Right, positions, step)) << positions.front();
        EXPECT_EQ(u, before);
    }
}

TEST(ChannelTableOps, MoveOneRecordShiftsThoseBetween) {
    const ChTable before = fixture();
    ChTable t = before;
    // Moving 12 to 3 puts record 12 at 3 and shifts 3-11 down one to 4-12. r offsets positions to
    // indexes in the Right group.
    ASSERT_TRUE(moveChannel(t, Right, 12, 3));
    const int r = ChGroupSize;
    EXPECT_EQ(t[r + 3], before[r + 12]);
    for (int p = 4; p <= 12; ++p) {
        EXPECT_EQ(t[r + p], before[r + p - 1]) << p;
    }
    expectOnlyChanged(before, t,
                      {r + 3, r + 4, r + 5, r + 6, r + 7, r + 8, r + 9, r + 10, r + 11, r + 12});
    ASSERT_TRUE(moveChannel(t, Right, 3, 12));
    EXPECT_EQ(t, before);
    for (auto [from, to] :
         std::vector<std::pair<int, int>>{{99, 100}, {chpos::Call, 3}, {3, 106}}) {
        EXPECT_FALSE(moveChannel(t, Left, from, to)) << from << "->" << to;
    }
    EXPECT_EQ(t, before);
}

TEST(ChannelTableOps, InsertNeedsAnEmpty99) {
    const ChTable before = fixture();
    ChTable t = before;
    // Inserting at 10 places an empty record there and shifts 10-98 down to 11-99, overwriting the
    // empty 99.
    ASSERT_EQ(insertChannel(t, Left, 10), ChInsertResult::Done);
    EXPECT_EQ(t[10], emptyChRecord());
    for (int p = 11; p <= 99; ++p) {
        EXPECT_EQ(t[p], before[p - 1]) << p;
    }
    std::vector<int> changed;
    for (int p = 10; p <= 99; ++p) {
        changed.push_back(p);
    }
    expectOnlyChanged(before, t, changed);

    // 99 now holds what 98 held; closing it keeps its settings, so it stays occupied.
    closeChannels(t, Left, {99}, tagged(0));
    const ChTable full = t;
    // A closed 99 still counts as occupied, so insertion is refused. 100 and -1 are not memory
    // positions.
    EXPECT_EQ(insertChannel(t, Left, 0), ChInsertResult::LastOccupied);
    EXPECT_EQ(insertChannel(t, Left, 100), ChInsertResult::NotMemory);
    EXPECT_EQ(insertChannel(t, Left, -1), ChInsertResult::NotMemory);
    EXPECT_EQ(t, full);

    ChTable u = before;
    // When the insert point is the empty 99 itself, it is only replaced by another empty record,
    // so the table is unchanged.
    ASSERT_EQ(insertChannel(u, Right, 99), ChInsertResult::Done);
    EXPECT_EQ(u, before);
}

TEST(ChannelTableOps, SortPutsClosedLastAndKeepsTiesInOrder) {
    ChTable t = fixture();
    const auto put = [&](int p, uint32_t rx, const std::string& name, bool open) {
        ChRecord r = tagged(p, open);
        r.setRxFrequency(rx);
        r.setNameBytes(ChNameToIic(name));
        t[static_cast<std::size_t>(p)] = r;
    };
    put(10, 14600000, "BRAVO", true);
    put(11, 14500000, "ZULU", false);
    put(12, 14400000, "CHARLY", true);
    put(13, 14600000, "ALPHA", true);
    put(14, 13500000, "ECHO", false);
    const ChTable before = t;

    // Open records are ordered by key, and closed ones follow in their old order even when their
    // key is lower. 14 at 13500000 stays after 11. BRAVO (10) and ALPHA (13) share 14600000, and
    // 10 stays first.
    ASSERT_TRUE(sortChannels(t, Left, 10, 14, ChSortKey::RxFrequency));
    EXPECT_EQ((std::vector<ChRecord>{t[10], t[11], t[12], t[13], t[14]}),
              (std::vector<ChRecord>{before[12], before[10], before[13], before[11], before[14]}));
    expectOnlyChanged(before, t, {10, 11, 12, 13, 14});

    t = before;
    ASSERT_TRUE(sortChannels(t, Left, 10, 14, ChSortKey::Name));
    EXPECT_EQ((std::vector<ChRecord>{t[10], t[11], t[12], t[13], t[14]}),
              (std::vector<ChRecord>{before[13], before[10], before[12], before[11], before[14]}));

    for (auto [first, last] :
         std::vector<std::pair<int, int>>{{90, 101}, {chpos::Call, chpos::Vfo}, {5, 4}}) {
        ChTable u = before;
        EXPECT_FALSE(sortChannels(u, Left, first, last, ChSortKey::Name)) << first;
        EXPECT_EQ(u, before);
    }
}

TEST(ChannelTableOps, CsvTextIsRetargetedFromTheStartRow) {
    // Plain open channels at L 00, 01 and 02; everything else empty.
    ChTable t;
    t.fill(emptyChRecord());
    for (int p = 0; p < 3; ++p) {
        ChRecord r;
        r.bytes.fill(0);
        r.setRxFrequency(14500000 + static_cast<uint32_t>(p) * 2500);
        r.setDecodeCode(ToneOffCode);
        r.setEncodeCode(ToneOffCode);
        r.setNameBytes(ChNameToIic("CH" + std::to_string(p)));
        t[static_cast<std::size_t>(p)] = r;
    }
    const std::string native = exportChannels(t, ChCsvFormat::Native);
    // Rows of L 00 and L 01 go to R 98 and R 99; the third has no place.
    const ChCsvRetarget r = retargetChannelCsv(native, Right, 98);
    EXPECT_FALSE(r.community);
    EXPECT_EQ(r.rows, 2);
    EXPECT_EQ(r.dropped, 1);
    const ChRecord def = t[0];
    const ChImportResult imported = importChannels(r.text, {t, t, def, 13400000, 17599999, 0}, {});
    ASSERT_TRUE(imported.ok()) << (imported.issues.empty() ? "" : imported.issues[0].column);
    EXPECT_EQ(imported.changedRecords,
              (std::vector<int>{recordIndexOf(Right, 98), recordIndexOf(Right, 99)}));
    EXPECT_EQ(imported.table[recordIndexOf(Right, 98)].rxFrequency(), t[0].rxFrequency());
    EXPECT_EQ(IicToChName(imported.table[recordIndexOf(Right, 99)].nameBytes()), "CH1");

    const std::string community =
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
        "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment\n"
        "7,A,146.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,12.50,,High,\n"
        "\n"
        "3,B,146.500000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,12.50,,High,\n";
    // The header marks the text as community format. Rows are renumbered in file order to 41 and
    // 42, whatever their old Location. The blank line is not counted as a row.
    const ChCsvRetarget c = retargetChannelCsv(community, Left, 40);
    EXPECT_TRUE(c.community);
    EXPECT_EQ(c.rows, 2);
    EXPECT_NE(c.text.find("\n41,A,"), std::string::npos) << c.text;
    EXPECT_NE(c.text.find("\n42,B,"), std::string::npos) << c.text;
    EXPECT_EQ(retargetChannelCsv(community, Left, 100).dropped, 2);

    // Text that is in neither format comes back unchanged.
    EXPECT_EQ(retargetChannelCsv("just text", Left, 3).text, "just text");
}

TEST(ChannelTableOps, PositionsByLabelOrNumber) {
    // Labels match without regard to case, and plain numbers up to 105 are accepted. Empty, 106,
    // negative, non-label and four-digit inputs give no position.
    EXPECT_EQ(parsePosition("03"), 3);
    EXPECT_EQ(parsePosition("3"), 3);
    EXPECT_EQ(parsePosition("u1"), 103);
    EXPECT_EQ(parsePosition("CALL"), chpos::Call);
    EXPECT_EQ(parsePosition("105"), chpos::Vfo);
    for (const char* bad : {"", "106", "-1", "x", "0003"}) {
        EXPECT_FALSE(parsePosition(bad)) << bad;
    }
}

}  // namespace
}  // namespace rq810
