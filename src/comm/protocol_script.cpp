/*
 * Builds the token scripts that a radio read or write steps through: a handshake step, one step
 * per block of the address range, and an end step. Each block step carries its start address, its
 * length and a progress percentage. ScriptText joins the tokens: TX and RX switch direction, fixed
 * bytes, VA for bytes the script leaves open, and EN to close. blockToTransfer and transferToBlock
 * use a step's start and length to copy its bytes between the memory image and the transfer
 * buffer.
 */
#include "comm/protocol_script.h"

#include <algorithm>
#include <span>

#include "base/error_log.h"
#include "comm/band.h"
#include "comm/interpreter.h"
#include "comm/wire.h"
#include "image/memory_image.h"

namespace rq810 {

namespace {

// Progress is shown as a percentage. The handshake step shows 3, block steps spread over the next
// 94 and stop at 97, and only the end step reaches 100.
constexpr int16_t HandshakeProgress = 3;
constexpr int16_t LastBlockProgressLimit = 97;
constexpr int16_t EndProgress = 100;
constexpr int ProgressSpan = 94;

// Token text of a script.
class ScriptText {
  public:
    ScriptText& tx() { return token("TX"); }
    ScriptText& rx() { return token("RX"); }
    // Each VA stands for one byte whose value the script does not fix; a block's n data bytes are
    // n of them in a row.
    ScriptText& va(int count = 1) {
        for (int i = 0; i < count; ++i) {
            token("VA");
        }
        return *this;
    }
    ScriptText& en() { return token("EN"); }
    ScriptText& byte(int value) { return token(FormatByteDat(value)); }
    ScriptText& bytes(std::span<const uint8_t> values) {
        for (uint8_t v : values) {
            byte(v);
        }
        return *this;
    }
    // An address as four hexadecimal digits, high byte first.
    ScriptText& address(int a) { return byte(a >> 8).byte(a & 0xFF); }
    std::string str() const { return text_; }

  private:
    ScriptText& token(const std::string& t) {
        text_ += t;
        return *this;
    }
    std::string text_;
};

// Sends the program sequence and expects an ack. It then asks the radio to identify itself, takes
// a reply of IdentifyReplyLength bytes whatever they hold, and trades a final ack.
std::string readHandshakeScript() {
    return ScriptText()
        .tx()
        .bytes(wire::Program)
        .rx()
        .byte(wire::Ack)
        .tx()
        .byte(wire::Identify)
        .rx()
        .va(wire::IdentifyReplyLength)
        .tx()
        .byte(wire::Ack)
        .rx()
        .byte(wire::Ack)
        .en()
        .str();
}

// The reply must repeat the same address and length before its n open bytes.
std::string readBlockScript(int a, int n) {
    return ScriptText()
        .tx()
        .byte(wire::ReadBlock)
        .address(a)
        .byte(n)
        .rx()
        .byte(wire::BlockReply)
        .address(a)
        .byte(n)
        .va(n)
        .en()
        .str();
}

std::string writeBlockScript(int a, int n) {
    return ScriptText()
        .tx()
        .byte(wire::WriteBlock)
        .address(a)
        .byte(n)
        .va(n)
        .rx()
        .byte(wire::Ack)
        .en()
        .str();
}

template <class BlockScript>
ProtocolOperation buildOperation(std::string handshake, uint16_t start, uint16_t end,
                                 BlockScript blockScript) {
    ProtocolOperation op;
    op.steps.push_back({std::move(handshake), 0, 0, HandshakeProgress});
    // The addresses are kept in int, so a += n can go past 0xFFFF when end is the top address
    // instead of wrapping back to 0. A start above end gives no block steps.
    const int s = start;
    const int e = end;
    // The block count is an estimate from end - start, with a minimum of 1, which is why progress
    // is capped at 97. For example, a range of 2.4 blocks rounds to 2, and its third block's 3 +
    // 141 is held at 97.
    const int blockCount = std::max(1, roundHalfEven(e - s, wire::MaxBlockLength));
    int k = 2;
    for (int a = s; a <= e; ++k) {
        const int n = e - a >= wire::MaxBlockLength ? wire::MaxBlockLength : e - a + 1;
        const int progress =
            std::min<int>(HandshakeProgress + roundHalfEven((k - 1) * ProgressSpan, blockCount),
                          LastBlockProgressLimit);
        op.steps.push_back({blockScript(a, n), static_cast<uint16_t>(a), static_cast<uint16_t>(n),
                            static_cast<int16_t>(progress)});
        a += n;
    }
    op.steps.push_back({endScript(), 0, 0, EndProgress});
    return op;
}

}  // namespace

// Floors the quotient first, moving the remainder into 0..den-1 (this assumes den is positive). It
// then rounds a half to the even neighbour: 5/2 gives 2, 7/2 gives 4 and -3/2 gives -2.
int roundHalfEven(int num, int den) {
    int q = num / den;
    int r = num % den;
    if (r < 0) {
        r += den;
        --q;
    }
    if (2 * r > den || (2 * r == den && q % 2 != 0)) {
        ++q;
    }
    return q;
}

// Checks the band by reading the single byte at BandMarker and expecting the radio to answer with
// bandByte(bandIndex).
std::string writeHandshakeScript(int bandIndex) {
    const int bandAddress = static_cast<int>(addr::BandMarker);
    return ScriptText()
        .tx()
        .bytes(wire::Program)
        .rx()
        .byte(wire::Ack)
        .tx()
        .byte(wire::ReadBlock)
        .address(bandAddress)
        .byte(1)
        .rx()
        .byte(wire::BlockReply)
        .address(bandAddress)
        .byte(1)
        .byte(bandByte(bandIndex))
        .tx()
        .byte(wire::Ack)
        .rx()
        .byte(wire::Ack)
        .en()
        .str();
}

std::string endScript() {
    return ScriptText().tx().byte(wire::End).bytes(wire::EndGuard).en().str();
}

ProtocolOperation buildReadOperation(uint16_t start, uint16_t end) {
    return buildOperation(readHandshakeScript(), start, end, readBlockScript);
}

ProtocolOperation buildReadOperation(std::span<const AddressRange> ranges) {
    ProtocolOperation op;
    op.steps.push_back({readHandshakeScript(), 0, 0, HandshakeProgress});
    for (const AddressRange& r : ranges) {
        const ProtocolOperation part = buildReadOperation(r.start, r.end);
        // Each range adds only its block steps; its own handshake and end step are cut off.
        op.steps.insert(op.steps.end(), part.steps.begin() + 1, part.steps.end() - 1);
    }
    // The progress runs once over all the ranges' blocks.
    const int blockCount = op.stepCount() - 1;
    // Block k gets 3 + round(k * 94 / blockCount), so the last block gets exactly 97. With 4
    // blocks this gives 27, 50, 73 and 97, since 70.5 rounds to the even 70. With no ranges, the
    // operation is just the handshake and the end step.
    for (int k = 1; k <= blockCount; ++k) {
        op.steps[static_cast<std::size_t>(k)].progress = static_cast<int16_t>(
            std::min<int>(HandshakeProgress + roundHalfEven(k * ProgressSpan, blockCount),
                          LastBlockProgressLimit));
    }
    op.steps.push_back({endScript(), 0, 0, EndProgress});
    return op;
}

ProtocolOperation buildWriteOperation(uint16_t start, uint16_t end, int bandIndex) {
    return buildOperation(writeHandshakeScript(bandIndex), start, end, writeBlockScript);
}

void InitProtocol(struct ProtocolScript& script, const AddressBounds& bounds, int BandIndex,
                  ErrorLog& log) {
    guard(log, "modCommun->InitProtocol", [&] {
        script.read = buildReadOperation(bounds.readStart, bounds.readEnd);
        script.write = buildWriteOperation(bounds.writeStart, bounds.writeEnd, BandIndex);
    });
}

// Handshake and end steps have length 0, so they copy nothing.
void blockToTransfer(const MemoryImage& image, const ProtocolStep& step, TransferBuffer& buffer) {
    image.copyOut(step.blockStart, buffer.first(step.blockLength));
}

void transferToBlock(const TransferBuffer& buffer, const ProtocolStep& step, MemoryImage& image) {
    image.copyIn(step.blockStart, buffer.first(step.blockLength));
}

}  // namespace rq810
