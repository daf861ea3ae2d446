/*
 * Simulates the radio end of the programming line, one byte at a time. receive echoes each byte
 * when the echo fault is on and gathers bytes into command_. When commandLength says the command
 * is complete, receive hands it to execute. execute logs the command, acts on memory_ and sends
 * any reply through answer, where the configured faults garble or shorten it. programming_, wrote_
 * and writeSessionEnded_ carry a session from PROGRAM through block writes to the end command.
 */
#include "sim/radio.h"

#include <algorithm>
#include <utility>

#include "comm/band.h"
#include "comm/wire.h"

namespace rq810::sim {

namespace {

constexpr std::size_t BlockHeader = 4;  // command, address high, address low, length
// Identification: the model letters, the band byte and the software version.
constexpr std::array<uint8_t, 5> ModelLetters = {'R', 'Q', '8', '1', '0'};
// Software version 1.6 of 2024-05-20, as the radio stores it.
constexpr std::array<uint8_t, addr::SoftVersionLength> SoftVersion = {0x01, 0x06, 0x24, 0x05, 0x20};

// Builds a big-endian address from bytes 1 and 2 of a block command. For example, 0x1C and 0x40
// give 0x1C40. Callers pass only complete block commands, which always have at least four bytes.
std::size_t blockAddress(const std::vector<uint8_t>& c) {
    return static_cast<std::size_t>(c[1]) << 8 | c[2];
}

}  // namespace

MemoryImage freshMemory(int band) {
    MemoryImage m;
    // The band byte and the version are written after InitTempArray, so they survive whatever it
    // stores.
    InitTempArray(m);
    m.set(addr::BandMarker, bandByte(band));
    stampVersion(m);
    return m;
}

void stampVersion(MemoryImage& memory) {
    memory.copyIn(addr::SoftVersion, SoftVersion);
}

bool Radio::startsCommand(uint8_t byte) const {
    // The first PROGRAM byte starts a command whether or not a session is open.
    if (byte == wire::Program[0]) {
        return true;
    }
    // Outside a session, every other byte is ignored after its echo.
    if (!programming_) {
        return false;
    }
    return byte == wire::Identify || byte == wire::Ack || byte == wire::ReadBlock ||
           byte == wire::WriteBlock || byte == wire::End;
}

// Whether the bytes so far can still become a PROGRAM or an end command.
bool Radio::prefixValid() const {
    // i is the index of the byte just appended; receive pushes before calling, so command_ is
    // never empty here.
    const std::size_t i = command_.size() - 1;
    if (command_[0] == wire::Program[0]) {
        // Every PROGRAM byte must match in place. receive completes the command at Program.size()
        // bytes, so i stays inside Program.
        return command_[i] == wire::Program[i];
    }
    // After the end byte come the EndGuard bytes, so byte i is checked against guard byte i - 1.
    if (command_[0] == wire::End && i > 0) {
        return command_[i] == wire::EndGuard[i - 1];
    }
    // Other commands have no fixed bytes; only their length decides when they are complete.
    return true;
}

std::size_t Radio::commandLength() const {
    switch (command_[0]) {
        case wire::Program[0]:
            return wire::Program.size();
        case wire::End:
            return 1 + wire::EndGuard.size();
        case wire::ReadBlock:
            return BlockHeader;
        case wire::WriteBlock:
            // A write's data length is known only once byte 3 arrives. Until then the header
            // length keeps receive collecting; after that, length 0x10 gives 20 bytes.
            return command_.size() < BlockHeader ? BlockHeader : BlockHeader + command_[3];
        default:
            // Identify and Ack are single-byte commands.
            return 1;
    }
}

bool Radio::blockInRange(std::size_t address, std::size_t length) {
    // The length is one byte and the address comes from two, so the sum cannot overflow.
    return length >= 1 && length <= static_cast<std::size_t>(wire::MaxBlockLength) &&
           address + length <= MemoryImage::size();
}

void Radio::receive(uint8_t byte, std::vector<uint8_t>& out) {
    if (faults_.echo) {
        out.push_back(byte);
    }
    if (command_.empty() && !startsCommand(byte)) {
        return;
    }
    command_.push_back(byte);
    // A byte that breaks a PROGRAM or end prefix abandons that attempt. If the byte itself can
    // start a command, it is kept as the first byte of the next one.
    if (!prefixValid()) {
        command_.clear();
        if (startsCommand(byte)) {
            command_.push_back(byte);
        }
        return;
    }
    // Once complete, the command runs and the buffer is cleared for the next.
    if (command_.size() >= commandLength()) {
        execute(out);
        command_.clear();
    }
}

void Radio::execute(std::vector<uint8_t>& out) {
    // Every complete command is counted, including those that then go unanswered.
    ++commands_;
    // With silentAfter N, commands after the Nth change nothing and are not logged. For example,
    // silentAfter 2 makes the third command do nothing.
    if (faults_.silentAfter >= 0 && commands_ > faults_.silentAfter) {
        return;
    }
    const bool block = command_[0] == wire::ReadBlock || command_[0] == wire::WriteBlock;
    // Non-block commands are logged with Executed's default address.
    executed_.push_back(
        {command_[0], block ? static_cast<int>(blockAddress(command_)) : Executed{}.address});
    switch (command_[0]) {
        case wire::Program[0]:
            programming_ = true;
            answer({wire::Ack}, false, out);
            return;
        case wire::Identify: {
            // The identification reply is the model letters, the band byte and the first two
            // software-version bytes.
            std::vector<uint8_t> id(ModelLetters.begin(), ModelLetters.end());
            id.push_back(memory_.at(addr::BandMarker));
            id.push_back(memory_.at(addr::SoftVersion));
            id.push_back(memory_.at(addr::SoftVersion + 1));
            answer(std::move(id), false, out);
            return;
        }
        case wire::Ack:
            answer({wire::Ack}, false, out);
            return;
        case wire::ReadBlock: {
            const std::size_t address = blockAddress(command_);
            const std::size_t length = command_[3];
            // An out-of-range read gets no reply at all.
            if (!blockInRange(address, length)) {
                return;
            }
            // The reply repeats the address and length under the reply byte, then carries the data
            // read from memory.
            std::vector<uint8_t> reply = {wire::BlockReply, command_[1], command_[2], command_[3]};
            reply.resize(BlockHeader + length);
            memory_.copyOut(address, std::span(reply).subspan(BlockHeader));
            if (!dropsReply(address)) {
                answer(std::move(reply), true, out);
            }
            return;
        }
        case wire::WriteBlock: {
            const std::size_t address = blockAddress(command_);
            const std::size_t length = command_[3];
            if (!blockInRange(address, length)) {
                return;
            }
            // The data is stored before the store fault can alter it.
            memory_.copyIn(address, std::span(command_).subspan(BlockHeader, length));
            // A failing memory cell: the radio acknowledges all the same.
            if (faults_.storeCorruptEvery > 0 &&
                ++blocksWritten_ % faults_.storeCorruptEvery == 0) {
                memory_.set(address, static_cast<uint8_t>(~memory_.at(address)));
            }
            wrote_ = true;
            if (!dropsReply(address)) {
                answer({wire::Ack}, true, out);
            }
            return;
        }
        // The end command gets no reply. writeSessionEnded_ is raised only if the session wrote,
        // and wrote_ is cleared for the next session.
        case wire::End:
            programming_ = false;
            if (wrote_) {
                writeSessionEnded_ = true;
                wrote_ = false;
            }
            return;
    }
}

void Radio::answer(std::vector<uint8_t> bytes, bool block, std::vector<uint8_t>& out) {
    // Faults apply in this order: failFirst inverts every byte of the first N block answers,
    // corruptEvery inverts the first byte of every Nth answer, and dropEvery drops the last byte.
    // With corruptEvery 2 and dropEvery 3, answer 6 gets both.
    ++answers_;
    if (block && ++blockAnswers_ <= faults_.failFirst) {
        for (uint8_t& b : bytes) {
            b = static_cast<uint8_t>(~b);
        }
    }
    if (faults_.corruptEvery > 0 && answers_ % faults_.corruptEvery == 0) {
        bytes.front() = static_cast<uint8_t>(~bytes.front());
    }
    if (faults_.dropEvery > 0 && answers_ % faults_.dropEvery == 0) {
        bytes.pop_back();
    }
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// The command is carried out all the same: only its reply is lost.
bool Radio::dropsReply(std::size_t address) {
    // Only the first matching command loses its reply, since replyDropped_ stays set for the
    // Radio's life. A dropReplyTo of 0 matches every command, and dropReplyAt -1 matches no
    // address.
    if (replyDropped_ || static_cast<int>(address) != faults_.dropReplyAt ||
        (faults_.dropReplyTo != 0 && faults_.dropReplyTo != command_[0])) {
        return false;
    }
    replyDropped_ = true;
    return true;
}

bool Radio::takeWriteSessionEnded() {
    // Returns the flag and clears it, so each ended writing session is reported once.
    return std::exchange(writeSessionEnded_, false);
}

}  // namespace rq810::sim
