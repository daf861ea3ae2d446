#pragma once
// The programming commands as they travel on the line. The script builder writes them into
// scripts; the simulated radio answers them.

#include <array>
#include <cstdint>

namespace rq810::wire {

// Tool -> radio.
constexpr std::array<uint8_t, 7> Program = {'P', 'R', 'O', 'G', 'R', 'A', 'M'};
constexpr uint8_t Identify = 0x02;
constexpr uint8_t Ack = 0x06;
constexpr uint8_t ReadBlock = 0x52;   // 'R' hh ll nn
constexpr uint8_t WriteBlock = 0x57;  // 'W' hh ll nn data
constexpr uint8_t End = 0x45;         // 'E' then EndGuard
// The six bytes the radio requires after End before it leaves programming mode.
constexpr std::array<uint8_t, 6> EndGuard = {0x4E, 0x44, 0x50, 0x52, 0x4F, 0x47};

// Radio -> tool.
constexpr uint8_t BlockReply = 0x57;  // 'W' hh ll nn data, the answer to ReadBlock
constexpr int IdentifyReplyLength = 8;
constexpr int MaxBlockLength = 64;

}  // namespace rq810::wire
