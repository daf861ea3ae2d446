#pragma once
// What the channel-list tests share: the English catalogue, tones by name, an open channel, the
// band 0 limits and an import's messages.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "channels/ch_name.h"
#include "channels/channel_csv.h"
#include "channels/channel_record.h"
#include "channels/ctdcs.h"
#include "text/soft_face.h"

namespace rq810::test {

constexpr int32_t BandMin = 13400000;
constexpr int32_t BandMax = 17599999;

inline const SoftFaceCatalogue& english() {
    static const SoftFaceCatalogue texts = [] {
        SoftFaceCatalogue t;
        for (const SoftFaceRow& row : softFaceRows()) {
            t.set(row.entry, std::string(row.english));
        }
        return t;
    }();
    return texts;
}

inline uint16_t tone(const std::string& text) {
    const auto names = CtdcsName("OFF");
    return ctdcsCodeOf(
        static_cast<int>(std::find(names.begin(), names.end(), text) - names.begin()));
}

inline ChRecord openRecord(uint32_t rx, unsigned step, const std::string& name) {
    ChRecord r;
    r.bytes.fill(0);
    r.setRxFrequency(rx);
    r.setRxStep(step);
    r.setDecodeCode(ToneOffCode);
    r.setEncodeCode(ToneOffCode);
    r.setPower(4);
    r.setNameBytes(ChNameToIic(name));
    return r;
}

// An import's issues as the English messages say them.
inline std::vector<std::string> rendered(const ChImportResult& r) {
    std::vector<std::string> lines;
    for (const CsvIssue& i : r.issues) {
        lines.push_back(describeIssue(i, english()));
    }
    return lines;
}

}  // namespace rq810::test
