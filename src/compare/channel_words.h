#pragma once
// A channel record in the words of the channel window: each field's caption and value in the
// catalogue's language, and an open channel in one line. The comparison and the import preview
// speak of channels in these words.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "channels/channel_csv.h"
#include "channels/channel_record.h"

namespace rq810 {

class SoftFaceCatalogue;

// The fields of a record, in record order.
enum class ChField {
    RxFre,
    RxStep,
    Shift,
    Reverse,
    MskCallList,
    DecTone,
    EncTone,
    SpUnmute,
    Offset,
    Narrow,
    BeatShift,
    TxFre,
    TxStep,
    Power,
    PttIdType,
    TwoToneEncode,
    Compander,
    Scrambler,
    TwoToneDecode,
    Name,
    Closed,
    Lockout,
};
constexpr int ChFieldCount = static_cast<int>(ChField::Lockout) + 1;

// A raw value outside its list: "?" and the number, as the printout has it.
std::string unknownValue(std::int64_t value);

class ChannelWords {
  public:
    ChannelWords(const SoftFaceCatalogue& texts, int languageCode);

    std::string name(ChField field) const;
    std::string value(ChField field, const ChRecord& r) const;
    // An open channel in a line: "145.50000 MHz, TAXI, CTCSS 88.5, High".
    std::string summary(const ChRecord& r) const;
    // How the channel transmits, as the panel's mode options say it: "Simplex", "Plus Shift
    // 0.60000", "Split Channel 150.00000".
    std::string transmit(const ChRecord& r) const;
    // A tone or DCS code as the tone lists show it ("88.5", "D023N", "Off").
    std::string tone(uint16_t code) const;
    // A closed channel or an empty list slot: "empty".
    std::string emptyText() const;
    // A flag nibble reads on whenever it is not zero.
    std::string flag(unsigned value) const;
    // Off for 0, the number below count, else the raw value.
    std::string numbered(unsigned value, unsigned count) const;

  private:
    std::string chMem(int entry) const;

    const SoftFaceCatalogue& texts_;
    std::vector<std::string> chMem_;
    std::vector<std::string> scramblers_;
    std::vector<std::string> tones_;
};

// One position an import changes, as its preview shows it: the main fields of the channel after
// the import, each "old -> new" where the import changes a channel that was open, and the other
// fields it changes there as "caption old -> new".
struct ImportPreviewRow {
    enum Column { Frequency, Transmit, Decode, Encode, Power, Name, ColumnCount };
    std::string position;  // "L 05"
    bool occupied = false;
    std::array<std::string, ColumnCount> cells;
    std::string others;
};
// The captions of the main columns, in Column order.
std::array<std::string, ImportPreviewRow::ColumnCount> importPreviewCaptions(
    const ChannelWords& words);
std::vector<ImportPreviewRow> importPreview(const ChImportResult& result, const ChTable& current,
                                            const ChannelWords& words);

}  // namespace rq810
