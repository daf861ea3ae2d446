#pragma once
// The simulated radio behind its programming cable: every byte the tool sends comes back as an
// echo, and the radio answers the programming commands from its own memory. Faults can be
// switched on to exercise the tool's retries and time-outs.

#include <cstdint>
#include <utility>
#include <vector>

#include "image/memory_image.h"

namespace rq810::sim {

struct Faults {
    bool echo = true;
    int silentAfter = -1;       // stop answering after this many commands (-1: never)
    int corruptEvery = 0;       // invert the first byte of every Nth answer
    int dropEvery = 0;          // drop the last byte of every Nth answer
    int failFirst = 0;          // garble the first N block answers
    int storeCorruptEvery = 0;  // store every Nth written block with its first byte inverted
    // Leave the reply to the first block command at this address unanswered (-1: none), of the
    // command dropReplyTo only when it is set: a reply lost once on the line.
    int dropReplyAt = -1;
    uint8_t dropReplyTo = 0;
};

// A command carried out: its first byte, and for a block command its address.
struct Executed {
    uint8_t command;
    int address = -1;
};

// A fresh memory for a band: erased, with the band byte and a software version.
MemoryImage freshMemory(int band);
// Puts the simulated firmware's software version into memory, where the radio reports it from.
void stampVersion(MemoryImage& memory);

class Radio {
  public:
    Radio(MemoryImage memory, Faults faults) : memory_(memory), faults_(faults) {}

    // One byte from the line; the echo and any answer are appended to out.
    void receive(uint8_t byte, std::vector<uint8_t>& out);

    // True once after each programming session that wrote to the memory has ended.
    bool takeWriteSessionEnded();

    // The commands carried out since the last call.
    std::vector<Executed> takeCommands() { return std::exchange(executed_, {}); }

    const MemoryImage& memory() const { return memory_; }
    bool programming() const { return programming_; }

  private:
    bool startsCommand(uint8_t byte) const;
    bool prefixValid() const;
    std::size_t commandLength() const;
    void execute(std::vector<uint8_t>& out);
    void answer(std::vector<uint8_t> bytes, bool block, std::vector<uint8_t>& out);
    bool dropsReply(std::size_t address);
    static bool blockInRange(std::size_t address, std::size_t length);

    MemoryImage memory_;
    Faults faults_;
    std::vector<uint8_t> command_;
    std::vector<Executed> executed_;
    bool programming_ = false;
    bool wrote_ = false;
    bool writeSessionEnded_ = false;
    bool replyDropped_ = false;
    int commands_ = 0;
    int answers_ = 0;
    int blockAnswers_ = 0;
    int blocksWritten_ = 0;
};

}  // namespace rq810::sim
