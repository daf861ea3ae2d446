// The channel list import on arbitrary file contents, in both layouts: no crash, every refusal
// named by its line (a note on the whole file by the lines it names) and reason, and no run-time
// error escaping as a row fault.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "channels/ch_name.h"
#include "channels/channel_csv.h"
#include "channels/ctdcs.h"
#include "text/soft_face.h"

namespace {

struct Tables {
    rq810::ChTable table{};
    rq810::ChRecord def{};
    rq810::SoftFaceCatalogue english;
    Tables() {
        for (rq810::ChRecord& r : table) {
            r.bytes.fill(0xFF);
        }
        def.bytes.fill(0);
        def.setRxFrequency(14400000);
        def.setDecodeCode(rq810::ToneOffCode);
        def.setEncodeCode(rq810::ToneOffCode);
        for (int i : rq810::chrec::CallAndVfo) {
            table[static_cast<std::size_t>(i)] = def;
        }
        table[3] = def;
        table[3].setRxStep(12);
        for (const rq810::SoftFaceRow& row : rq810::softFaceRows()) {
            english.set(row.entry, std::string(row.english));
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Tables t;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const rq810::ChImportInput in{t.table, t.table, t.def, 13400000, 17599999, 0};
    for (bool strict : {false, true}) {
        const rq810::ChImportResult r = rq810::importChannels(text, in, {.strict = strict});
        for (const rq810::CsvIssue& issue : r.issues) {
            const bool named = issue.line >= 1 || !issue.lines.empty();
            const bool linesInFile = std::all_of(issue.lines.begin(), issue.lines.end(),
                                                 [](int line) { return line >= 1; });
            if (issue.reason == rq810::CsvReason::Internal || !named || !linesInFile) {
                std::abort();
            }
            (void)rq810::describeIssue(issue, t.english);
        }
    }
    return 0;
}
