/*
 * Tests the byte-level memory view. The helpers turn hex text into binary digits, a labelled bit
 * list and a decimal value, and CellTipHint joins them into a cell tip. MemDatGrid keeps the shown
 * text of each byte up to a highest address, marks bytes changed since the last refresh, and
 * writes single edited cells. PartFill parses four text fields and writes one value over an
 * address range. Failures are checked through reportsWith, which counts log lines carrying the
 * reporting place's label.
 */
#include "diag/mem_dat.h"

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "workspace/workspace.h"

namespace rq810 {
namespace {

int reportsWith(const ErrorLog& log, std::string_view label) {
    int n = 0;
    for (const std::string& line : log.lines()) {
        // This counts lines, not reports, so a label that appears on two lines of one report
        // counts twice.
        n += line.find(label) != std::string::npos ? 1 : 0;
    }
    return n;
}

TEST(MemDatConversions, BinaryDigitsBitListAndDecimal) {
    test::TestBench bench;
    EXPECT_EQ(H_To_B("5A"), "01011010");
    EXPECT_EQ(H_To_B("5a"), "01011010");
    // Characters that are not hex digits are skipped, so "x1-F" reads as 1F, and the result is
    // padded to eight binary digits.
    EXPECT_EQ(H_To_B("x1-F"), "00011111");
    EXPECT_EQ(H_To_B(""), "");
    // Bits are labelled from the highest down, with a wider gap between the two nibbles.
    EXPECT_EQ(B_To_BitShow("01011010"), "B7:0 B6:1 B5:0 B4:1   B3:1 B2:0 B1:1 B0:0 ");
    EXPECT_EQ(B_To_BitShow("101"), "B2:1 B1:0 B0:1 ");
    EXPECT_EQ(B_To_D(bench.ws.log, "01011010"), 90);
    EXPECT_EQ(B_To_D(bench.ws.log, "101"), 5);
    EXPECT_EQ(B_To_D(bench.ws.log, ""), 0);
    EXPECT_TRUE(bench.ws.log.lines().empty());
}

TEST(MemDatConversions, DecimalStopsAtTheSixteenBitOverflow) {
    test::TestBench bench;
    EXPECT_EQ(B_To_D(bench.ws.log, "111111111111111"), 32767);
    EXPECT_TRUE(bench.ws.log.lines().empty());
    // Seventeen ones give the same 32767 as fifteen ones, and only this call writes a report.
    EXPECT_EQ(B_To_D(bench.ws.log, "11111111111111111"), 32767);
    EXPECT_EQ(reportsWith(bench.ws.log, "frmMemDat->B_To_D"), 1);
}

TEST(MemDatConversions, CellTipReadsExactly) {
    test::TestBench bench;
    // The tip joins the address as 0x and four hex digits, the binary digits, the bit list and the
    // decimal value, and ends with CRLF.
    EXPECT_EQ(CellTipHint(bench.ws.log, 0x1C40, "5A"),
              "地址为: 0x1C40    二进制:01011010    B7:0 B6:1 B5:0 B4:1   B3:1 B2:0 B1:1 B0:0 "
              "    十进制90    \r\n");
    EXPECT_EQ(CellTipHint(bench.ws.log, 0x000A, "0A"),
              "地址为: 0x000A    二进制:00001010    B7:0 B6:0 B5:0 B4:0   B3:1 B2:0 B1:1 B0:0 "
              "    十进制10    \r\n");
}

TEST(MemDatGrid, RowsCoverTheHighestAddressAndNoMore) {
    // Each row holds 16 bytes, so 0x1FFF gives 0x2000 / 16 = 512 rows and 0x1EFF gives 0x1F00 / 16
    // = 496. A highest address above 0x1FFF is clamped to it.
    EXPECT_EQ(MemDatGrid(0x1FFF).rowCount(), 512);
    EXPECT_EQ(MemDatGrid(0x1EFF).rowCount(), 496);
    EXPECT_EQ(MemDatGrid(0x0005).rowCount(), 1);
    EXPECT_EQ(MemDatGrid(0xFFFF).highestAddress(), 0x1FFF);  // the image ends there
    EXPECT_EQ(MemDatGrid::rowLabel(0), "0000H");
    EXPECT_EQ(MemDatGrid::rowLabel(1), "0010H");
    EXPECT_EQ(MemDatGrid::rowLabel(511), "1FF0H");

    MemDatGrid grid(0x0005);
    MemoryImage image;
    grid.refresh(image);
    // A default MemoryImage reads as FF. Address 6 lies past the highest address, so it has no
    // cell and its text is empty.
    EXPECT_EQ(grid.cellText(5), "FF");
    EXPECT_FALSE(grid.hasCell(6));
    EXPECT_EQ(grid.cellText(6), "");
}

TEST(MemDatGrid, RefreshMarksBytesChangedSinceTheLastOne) {
    MemDatGrid grid(0x1FFF);
    MemoryImage image;
    image.set(0x0005, 0x00);
    EXPECT_EQ(grid.cellText(0x0005), "");  // before the first refresh
    // The first refresh fills empty cells without marking them. A return of -1 means nothing
    // changed.
    EXPECT_EQ(grid.refresh(image), -1);    // empty cells are not changes
    EXPECT_FALSE(grid.isRed(0x0005));

    image.set(0x0005, 0x12);
    image.set(0x0100, 0x00);
    // Of the two changed addresses, 0x0005 and 0x0100, the refresh returns 0x0100. 0x0100 counts
    // as changed because it went from FF to 00.
    EXPECT_EQ(grid.refresh(image), 0x0100);
    EXPECT_EQ(grid.cellText(0x0005), "12");
    EXPECT_TRUE(grid.isRed(0x0005));
    EXPECT_TRUE(grid.isRed(0x0100));
    EXPECT_FALSE(grid.isRed(0x0004));

    // Clearing the marks does not reset what the grid remembers, so the next refresh finds no
    // change.
    grid.setDefaultColour();
    EXPECT_FALSE(grid.isRed(0x0005));
    EXPECT_EQ(grid.refresh(image), -1);  // nothing changed since
    EXPECT_FALSE(grid.isRed(0x0100));

    // Each byte is shown as two uppercase hex digits, with a leading zero where needed.
    const std::pair<uint8_t, const char*> shown[] = {{10, "0A"}, {26, "1A"}, {255, "FF"}};
    for (auto [byte, text] : shown) {
        image.set(0x0020, byte);
        grid.refresh(image);
        EXPECT_EQ(grid.cellText(0x0020), text);
    }
}

TEST(MemDatGrid, AnEditedCellStoresOneByteAndNothingElse) {
    MemDatGrid grid(0x1FFF);
    MemoryImage image;
    grid.refresh(image);
    const MemoryImage before = image;
    EXPECT_TRUE(grid.editCell(image, 0x0030, "7f"));
    EXPECT_EQ(image.at(0x0030), 0x7F);
    EXPECT_EQ(grid.cellText(0x0030), "7F");
    EXPECT_TRUE(grid.editCell(image, 0x0031, "5"));
    EXPECT_EQ(image.at(0x0031), 0x05);

    MemoryImage edited = before;
    edited.set(0x0030, 0x7F);
    edited.set(0x0031, 0x05);
    EXPECT_EQ(image, edited);

    // Empty text, blanks, non-hex digits, three digits and a sign are all refused, and a refusal
    // leaves both the byte and its text unchanged.
    for (const char* bad : {"", "  ", "G1", "123", "-1"}) {
        EXPECT_FALSE(grid.editCell(image, 0x0030, bad)) << bad;
        EXPECT_EQ(image.at(0x0030), 0x7F) << bad;
        EXPECT_EQ(grid.cellText(0x0030), "7F") << bad;
    }
    // 0x2000 lies past the image, so the edit is refused and nothing is written.
    EXPECT_FALSE(grid.editCell(image, 0x2000, "00"));
    EXPECT_EQ(image, edited);
}

struct FillCase {
    PartFillFields fields;
    uint8_t value;
    int start;
    int end;
};

TEST(PartFill, WritesTheValueOverTheRange) {
    // The radix field chooses hex, decimal or binary for the value. Values above a byte, such as
    // 300 or 1FF, are written as 255. The start and end are read as hex in either case, blanks
    // around the value are ignored, and an end of FFFF stops at 0x1FFF.
    const FillCase cases[] = {
        {{"AA", "H", "0010", "001F"}, 0xAA, 0x10, 0x1F},
        {{"aa", "H", "10", "1f"}, 0xAA, 0x10, 0x1F},
        {{"300", "D", "0100", "0100"}, 255, 0x100, 0x100},
        {{"101", "B", "0040", "0047"}, 5, 0x40, 0x47},
        {{"1FF", "H", "0000", "0003"}, 255, 0, 3},
        {{" 7 ", "D", "1FFE", "FFFF"}, 7, 0x1FFE, 0x1FFF},  // the end stops at the image's end
    };
    for (const FillCase& c : cases) {
        test::TestBench bench;
        MemDatGrid grid(0x1FFF);
        // The 0x11 fill tells untouched bytes apart from the written ones.
        bench.ws.TempData.fill(0, ImageSize, 0x11);
        grid.refresh(bench.ws.TempData);
        ASSERT_TRUE(PartFill(bench.ws.TempData, bench.ws.log, grid, c.fields)) << c.fields.value;
        // DatNum is the last address, so the loop includes it.
        for (int a = 0; a <= DatNum; ++a) {
            const uint8_t expected = (a >= c.start && a <= c.end) ? c.value : 0x11;
            ASSERT_EQ(bench.ws.TempData.at(static_cast<std::size_t>(a)), expected)
                << c.fields.value << " at " << a;
        }
        EXPECT_EQ(grid.cellText(c.start), FormatByteDat(c.value));
        EXPECT_EQ(grid.cellText(c.end), FormatByteDat(c.value));
        EXPECT_TRUE(bench.ws.log.lines().empty());
    }
}

TEST(PartFill, UnreadableFieldsWriteNothingAndAreReported) {
    // Each case writes nothing and logs exactly one report. The cases are an empty value, a
    // non-hex digit, a negative or trailing-junk decimal, a binary 2, an unknown radix "X", an
    // empty start or end, and a blank inside the start.
    const PartFillFields cases[] = {
        {"", "H", "0000", "0010"},    {"AG", "H", "0000", "0010"},  {"-5", "D", "0000", "0010"},
        {"12x", "D", "0000", "0010"}, {"102", "B", "0000", "0010"}, {"FF", "X", "0000", "0010"},
        {"FF", "H", "", "0010"},      {"FF", "H", "0000", ""},      {"FF", "H", "00 1", "0010"},
    };
    for (const PartFillFields& fields : cases) {
        test::TestBench bench;
        MemDatGrid grid(0x1FFF);
        const MemoryImage before = bench.ws.TempData;
        EXPECT_FALSE(PartFill(bench.ws.TempData, bench.ws.log, grid, fields))
            << fields.value << "|" << fields.start;
        EXPECT_EQ(bench.ws.TempData, before);
        EXPECT_EQ(reportsWith(bench.ws.log, "frmPartFill->cmdFillData_Click"), 1);
    }
}

TEST(PartFill, StartAboveEndOrBeyondTheImageWritesNothing) {
    for (const PartFillFields& fields :
         {PartFillFields{"00", "H", "0020", "0010"}, PartFillFields{"00", "H", "2000", "FFFF"}}) {
        test::TestBench bench;
        MemDatGrid grid(0x1FFF);
        const MemoryImage before = bench.ws.TempData;
        // A start above the end, or a start past the image, still returns true, with nothing
        // written and nothing reported.
        EXPECT_TRUE(PartFill(bench.ws.TempData, bench.ws.log, grid, fields));
        EXPECT_EQ(bench.ws.TempData, before);
        EXPECT_TRUE(bench.ws.log.lines().empty());
    }
}

}  // namespace
}  // namespace rq810
