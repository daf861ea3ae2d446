/*
 * Turns a record's raw values into the texts the CSV export writes. A value past its list or count
 * comes out as "?N", which the import reads back as "keep what the record holds".
 */
#include "channels/csv_field_texts.h"

#include "channels/ctdcs.h"

namespace rq810::chcsv {

std::string flag(bool on) {
    return on ? "1" : "0";
}

std::string listText(const std::vector<std::string>& list, unsigned value) {
    return value < list.size() ? list[value] : "?" + std::to_string(value);
}

std::string numberText(unsigned value, unsigned count) {
    return value < count ? std::to_string(value) : "?" + std::to_string(value);
}

const std::vector<std::string>& toneTexts() {
    static const std::vector<std::string> names = CtdcsName("OFF");
    return names;
}

std::string toneText(uint16_t code) {
    return ctdcsText(toneTexts(), code);
}

std::string modeText(const ChRecord& r) {
    // A record with its own transmit frequency is split; otherwise shiftDir indexes simplex, plus
    // and minus, and any other value becomes "?N".
    return r.hasTxFrequency() ? ModeTexts[0] : listText({"simplex", "plus", "minus"}, r.shiftDir());
}

}  // namespace rq810::chcsv
