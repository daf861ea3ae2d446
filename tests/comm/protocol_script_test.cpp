/*
 * Checks how a read or write operation is cut into numbered steps. Step 1 is the handshake, each
 * following step moves one block of at most 64 bytes, and the last step sends the end command.
 * Each step carries its script, its block start and length, and a progress that starts at 3,
 * climbs to 97 over the blocks and reaches 100 at the end. Scripts are compared whole or, through
 * ConvComCode, as token lists built by the two helpers below.
 */
#include "comm/protocol_script.h"

#include <gtest/gtest.h>

#include "comm/interpreter.h"
#include "comm/wire.h"
#include "image/memory_image.h"
#include "support/test_support.h"

namespace rq810 {
namespace {

using Tokens = std::vector<std::string>;

// Builds the tokens of a block script: the head, then vaCount "VA" tokens with one per data byte,
// then the tail.
Tokens tokens(std::initializer_list<std::string> head, int vaCount, Tokens tail) {
    Tokens t(head);
    t.insert(t.end(), static_cast<std::size_t>(vaCount), "VA");
    t.insert(t.end(), tail.begin(), tail.end());
    return t;
}

// The end step's tokens follow wire::EndGuard through FormatByteDat, so these tests never spell
// those bytes out.
Tokens endTokens() {
    Tokens t{"TX", "45"};
    for (uint8_t b : wire::EndGuard) {
        t.push_back(FormatByteDat(b));
    }
    t.push_back("EN");
    return t;
}

TEST(ProtocolScript, RoundsHalvesToEven) {
    EXPECT_EQ(roundHalfEven(96, 64), 2);   // 1.5
    EXPECT_EQ(roundHalfEven(160, 64), 2);  // 2.5
    EXPECT_EQ(roundHalfEven(224, 64), 4);  // 3.5
    EXPECT_EQ(roundHalfEven(8191, 64), 128);
    EXPECT_EQ(roundHalfEven(-96, 64), -2);
}

TEST(ProtocolScript, FullReadRangeGives128BlocksWithTheirProgress) {
    const ProtocolOperation op = buildReadOperation(0x0000, 0x1FFF);
    // 0x2000 bytes make 128 blocks of 64 bytes, plus the handshake before them and the end step
    // after them, which gives 130 steps.
    ASSERT_EQ(op.stepCount(), 130);
    EXPECT_EQ(op.step(1).script, "TX50524F4752414DRX06TX02RXVAVAVAVAVAVAVAVATX06RX06EN");
    EXPECT_EQ(op.step(1).progress, 3);
    EXPECT_EQ(op.step(1).blockLength, 0);
    // The block head is the command, the start address high and low, and the length 0x40; the
    // reply repeats it after 57 and is followed by 64 data tokens.
    EXPECT_EQ(ConvComCode(op.step(2).script),
              tokens({"TX", "52", "00", "00", "40", "RX", "57", "00", "00", "40"}, 64, {"EN"}));
    for (int k = 2; k <= 129; ++k) {
        EXPECT_EQ(op.step(k).blockStart, (k - 2) * 0x40) << k;
        EXPECT_EQ(op.step(k).blockLength, 64) << k;
    }
    EXPECT_EQ(op.step(2).progress, 4);
    // These values fit 3 plus 94·k/128 rounded half to even for block k = step − 1. Block 64 gives
    // 47, so 50, and block 128 gives 94, so 97.
    EXPECT_EQ(op.step(65).progress, 50);
    EXPECT_EQ(op.step(129).progress, 97);
    EXPECT_EQ(op.step(129).blockStart, 0x1FC0);
    EXPECT_EQ(ConvComCode(op.step(130).script), endTokens());
    EXPECT_EQ(op.step(130).progress, 100);
}

TEST(ProtocolScript, UnalignedStartEndsWithA48ByteBlock) {
    const ProtocolOperation op = buildReadOperation(0x0010, 0x1FFF);
    ASSERT_EQ(op.stepCount(), 130);
    // Blocks step by 64 from the start, so 127 full blocks end at 0x1FCF. The last block covers
    // 0x1FD0..0x1FFF, which is 48 bytes, written 30 in the script.
    const ProtocolStep& last = op.step(129);
    EXPECT_EQ(last.blockStart, 0x1FD0);
    EXPECT_EQ(last.blockLength, 48);
    EXPECT_EQ(last.progress, 97);
    EXPECT_EQ(ConvComCode(last.script),
              tokens({"TX", "52", "1F", "D0", "30", "RX", "57", "1F", "D0", "30"}, 48, {"EN"}));
    EXPECT_EQ(op.step(2).blockStart, 0x0010);
}

TEST(ProtocolScript, WriteRangeTo1EFFGives124Blocks) {
    // 0x0000..0x1EFF is 0x1F00 bytes, or 124 blocks. A write step sends its data tokens after the
    // head and then waits only for 06.
    const ProtocolOperation op = buildWriteOperation(0x0000, 0x1EFF, 0);
    ASSERT_EQ(op.stepCount(), 126);
    EXPECT_EQ(op.step(125).blockStart, 0x1EC0);
    EXPECT_EQ(op.step(125).blockLength, 64);
    EXPECT_EQ(op.step(125).progress, 97);
    EXPECT_EQ(ConvComCode(op.step(125).script),
              tokens({"TX", "57", "1E", "C0", "40"}, 64, {"RX", "06", "EN"}));
    EXPECT_EQ(ConvComCode(op.step(126).script), endTokens());
}

TEST(ProtocolScript, SingleByteRangeAndEmptyRange) {
    const ProtocolOperation one = buildReadOperation(0x0000, 0x0000);
    ASSERT_EQ(one.stepCount(), 3);
    EXPECT_EQ(one.step(2).blockLength, 1);
    EXPECT_EQ(one.step(2).progress, 97);
    EXPECT_EQ(one.step(2).script, "TX52000001RX57000001VAEN");

    // A start above the end gives no blocks, for a read as for a write, so only the handshake and
    // end steps remain.
    for (const ProtocolOperation& op :
         {buildReadOperation(0x0100, 0x00FF), buildWriteOperation(0x1FFF, 0x0000, 1)}) {
        ASSERT_EQ(op.stepCount(), 2);
        EXPECT_EQ(op.step(1).progress, 3);
        EXPECT_EQ(ConvComCode(op.step(2).script), endTokens());
        EXPECT_EQ(op.step(2).progress, 100);
    }
}

TEST(ProtocolScript, ProgressRoundsHalvesToEvenAndStopsAt97) {
    // 0x0000..0x0100: c = 4, five blocks; 94 * k / 4 hits halves at k = 1 and 3.
    const ProtocolOperation op = buildReadOperation(0x0000, 0x0100);
    ASSERT_EQ(op.stepCount(), 7);
    std::vector<int> progress;
    for (int k = 2; k <= 6; ++k) {
        progress.push_back(op.step(k).progress);
    }
    EXPECT_EQ(progress, (std::vector<int>{27, 50, 73, 97, 97}));
    EXPECT_EQ(op.step(6).blockLength, 1);
}

TEST(ProtocolScript, WriteHandshakeChecksTheBandByte) {
    // The handshake's expected reply ends in a byte chosen by the band index, and it differs for
    // each of the three bands.
    EXPECT_EQ(writeHandshakeScript(1), "TX50524F4752414DRX06TX521F0501RX571F050179TX06RX06EN");
    EXPECT_EQ(writeHandshakeScript(0), "TX50524F4752414DRX06TX521F0501RX571F05015ATX06RX06EN");
    EXPECT_EQ(writeHandshakeScript(2), "TX50524F4752414DRX06TX521F0501RX571F0501A5TX06RX06EN");
    EXPECT_EQ(writeHandshakeScript(7), writeHandshakeScript(2));
}

TEST(ProtocolScript, InitProtocolFollowsTheBoundsAndTheBand) {
    test::TestBench bench;
    bench.ws.bounds.readStart = 0x0010;
    bench.ws.bounds.writeEnd = 0x1EFF;
    bench.ws.BandIndex = 1;
    // The read takes its start from readStart and the write its end from writeEnd, as the 48-byte
    // last block and the 126 steps show.
    InitProtocol(bench.ws.comm.ProtocolScript, bench.ws.bounds, bench.ws.BandIndex, bench.ws.log);
    const ProtocolScript& p = bench.ws.comm.ProtocolScript;
    EXPECT_EQ(p.read.step(129).blockLength, 48);
    EXPECT_EQ(p.write.stepCount(), 126);
    EXPECT_EQ(p.operation(ComOperation::Write).step(1).script, writeHandshakeScript(1));
    EXPECT_TRUE(bench.ws.log.lines().empty());

    // A band below the first is taken as the first, as one above the last is taken as the last.
    bench.ws.BandIndex = -1;
    InitProtocol(bench.ws.comm.ProtocolScript, bench.ws.bounds, bench.ws.BandIndex, bench.ws.log);
    EXPECT_EQ(p.operation(ComOperation::Write).step(1).script, writeHandshakeScript(0));
    bench.ws.BandIndex = 7;
    InitProtocol(bench.ws.comm.ProtocolScript, bench.ws.bounds, bench.ws.BandIndex, bench.ws.log);
    EXPECT_EQ(p.operation(ComOperation::Write).step(1).script, writeHandshakeScript(2));
    EXPECT_TRUE(bench.ws.log.lines().empty());
}

TEST(ProtocolScript, BlocksMoveBetweenImageAndTransferBuffer) {
    const ProtocolOperation op = buildReadOperation(0x0010, 0x1FFF);
    TransferBuffer buffer;
    buffer.bytes.fill(0x33);
    MemoryImage image;
    // Only the step's block, 0x1FD0..0x1FFF, is written into the image; the byte just below it
    // keeps Erased.
    transferToBlock(buffer, op.step(129), image);
    EXPECT_EQ(image.at(0x1FCF), Erased);
    EXPECT_EQ(image.at(0x1FD0), 0x33);
    EXPECT_EQ(image.at(0x1FFF), 0x33);

    image.set(0x0010, 0x12);
    image.set(0x004F, 0x34);
    // The buffer's data start at index 1, so image 0x0010 lands at 1 and 0x004F at 64, while index
    // 65 keeps its fill.
    blockToTransfer(image, op.step(2), buffer);
    EXPECT_EQ(buffer.at(1), 0x12);
    EXPECT_EQ(buffer.at(64), 0x34);
    EXPECT_EQ(buffer.at(65), 0x33);
}

}  // namespace
}  // namespace rq810
