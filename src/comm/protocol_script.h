#pragma once
// The scripts of the two operations, reading and writing the radio: which bytes to send and which
// to expect, step by step, built from the configured address ranges and the band.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace rq810 {

class ErrorLog;
class MemoryImage;
struct AddressBounds;
struct TransferBuffer;

enum class ComOperation { Read = 1, Write = 2 };

struct ProtocolStep {
    std::string script;
    uint16_t blockStart = 0;
    uint16_t blockLength = 0;  // 1 to 64 for block steps, 0 otherwise
    int16_t progress = 0;      // percentage shown once the step has succeeded
};

struct ProtocolOperation {
    std::vector<ProtocolStep> steps;  // steps[0] is step 1
    int stepCount() const { return static_cast<int>(steps.size()); }
    const ProtocolStep& step(int k) const { return steps.at(static_cast<std::size_t>(k - 1)); }
};

struct ProtocolScript {
    ProtocolOperation read;
    ProtocolOperation write;
    const ProtocolOperation& operation(ComOperation op) const {
        return op == ComOperation::Read ? read : write;
    }
};

// Half-to-even rounding of num / den (den > 0), the rounding of every count and percentage here.
int roundHalfEven(int num, int den);

ProtocolOperation buildReadOperation(uint16_t start, uint16_t end);
// One inclusive address range of a short read.
struct AddressRange {
    uint16_t start;
    uint16_t end;
};
// A read of several short ranges in one session: one handshake, the ranges' blocks, the end.
ProtocolOperation buildReadOperation(std::span<const AddressRange> ranges);
ProtocolOperation buildWriteOperation(uint16_t start, uint16_t end, int bandIndex);
std::string writeHandshakeScript(int bandIndex);
std::string endScript();

// Rebuilds both operations of script from the read and write ranges of bounds and the band.
void InitProtocol(struct ProtocolScript& script, const AddressBounds& bounds, int BandIndex,
                  ErrorLog& log);

// A write block's bytes from the image into the transfer buffer, positions 1 onward; a read
// block's bytes from the transfer buffer into the image. Steps without a block move nothing.
void blockToTransfer(const MemoryImage& image, const ProtocolStep& step, TransferBuffer& buffer);
void transferToBlock(const TransferBuffer& buffer, const ProtocolStep& step, MemoryImage& image);

}  // namespace rq810
