#pragma once
// How a channel's values are written in our CSV layout; the community layout borrows the power
// names, the steps and the transmit mode. A raw value no list holds is written "?N", so that an
// import can tell it was left as exported.

#include <cstdint>
#include <string>
#include <vector>

#include "channels/channel_record.h"
#include "channels/frequency.h"

namespace rq810::chcsv {

inline const std::vector<std::string> ModeTexts = {"split", "simplex", "plus", "minus"};
inline const std::vector<std::string> PowerTexts = {"Low1", "Low2", "Low3", "Mid", "High"};
inline const std::vector<std::string> ScramblerTexts = {"Off",  "Fre1", "Fre2", "Fre3",
                                                        "Fre4", "Fre5", "Fre6", "User"};
inline const std::vector<std::string> SpUnmuteTexts = {"QT/DQT", "QT/DQT + Opt", "QT/DQT - Opt"};
inline const std::vector<std::string> PttIdTexts = {"DTMF", "MSK"};
inline const std::vector<std::string> StepList(StepTexts.begin(), StepTexts.end());

std::string flag(bool on);
// A raw value as its list text, or "?" and the number when the list has no such entry.
std::string listText(const std::vector<std::string>& list, unsigned value);
std::string numberText(unsigned value, unsigned count);

// The tone names of the channel panel, "OFF" first.
const std::vector<std::string>& toneTexts();
std::string toneText(uint16_t code);

// The transmit mode a record holds, one of ModeTexts.
std::string modeText(const ChRecord& r);

}  // namespace rq810::chcsv
