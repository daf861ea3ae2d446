// Time of a channel list import in a few shapes, each just under the largest file the tool reads (4
// MiB): a header of very many columns, one long line, many community rows (nearly all past the
// group's positions), many rows of our layout (nearly all channels listed again). Each shape is
// read and its messages worded, as the preview and the command line do; the figure should grow
// with the size of the file alone. Options: --kib N (the largest the tool reads), --runs N (5).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/safe_file.h"
#include "bench/conditions.h"
#include "bench/figures.h"
#include "channels/channel_csv.h"
#include "text/soft_face.h"

namespace {

using namespace rq810;

const std::string CommunityHead =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\n";

// Each shape stops short of size: its last row or column is one more only while it fits.
std::string wideHeader(std::size_t size) {
    const std::string row = "\n1,WIDE,146.520000\n";
    std::string text = "Location,Name,Frequency";
    for (int c = 0;; ++c) {
        const std::string column = ",X" + std::to_string(c);
        if (text.size() + column.size() + row.size() > size) {
            break;
        }
        text += column;
    }
    return text + row;
}

std::string longLine(std::size_t size) {
    return std::string(size, 'x');
}

std::string rowsUpTo(std::size_t size, std::string text, std::string (*row)(int)) {
    for (int k = 0;; ++k) {
        const std::string next = row(k);
        if (text.size() + next.size() > size) {
            return text;
        }
        text += next;
    }
}

std::string communityRows(std::size_t size) {
    return rowsUpTo(size, CommunityHead, [](int k) {
        return std::to_string(k + 1) +
               ",RPT,146.520000,-,0.600000,Tone,100.0,88.5,023,NN,023,,FM,12.50,,High,,,,,\n";
    });
}

std::string nativeRows(std::size_t size) {
    return rowsUpTo(
        size,
        "group,pos,label,open,rx_mhz,mode,tx_mhz,offset_mhz,rx_step_khz,tx_step_khz,reverse,"
        "dec_tone,enc_tone,power,name,lockout,beat_shift,narrow,scrambler,compander,tt_enc,tt_dec,"
        "sp_unmute,ptt_id,msk_call\n",
        [](int k) {
            return "L," + std::to_string(k % 100) +
                   ",,1,145.12500,simplex,,,12.5,,0,OFF,OFF,High,A,0,0,0,Off,0,0,0,QT/DQT,DTMF,0\n";
        });
}

}  // namespace

int main(int argc, char** argv) {
    // The command line and the window refuse a larger file, so a larger input times nothing real.
    const std::size_t largest = CsvFileCap - 1;
    std::size_t size = largest;
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--kib") == 0 && i + 1 < argc) {
            size = std::min<std::size_t>(std::strtoul(argv[++i], nullptr, 10) << 10, largest);
        } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "bench_channel_import: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    bench::printStartConditions();
    SoftFaceCatalogue texts;
    for (const SoftFaceRow& row : softFaceRows()) {
        texts.set(row.entry, std::string(row.english));
    }
    ChTable table{};
    for (ChRecord& r : table) {
        r.bytes.fill(0xFF);
    }
    ChRecord def;
    def.bytes.fill(0);
    const ChImportInput input{table, table, def, 13400000, 17599999, 0};
    struct Shape {
        const char* name;
        std::string text;
    };
    const Shape shapes[] = {{"wide header", wideHeader(size)},
                            {"one long line", longLine(size)},
                            {"community rows", communityRows(size)},
                            {"rows of our layout", nativeRows(size)}};
    std::printf("each shape read %d times; times in ms\n", runs);
    for (const Shape& shape : shapes) {
        const std::string& text = shape.text;
        std::vector<bench::Timing> read;
        std::vector<bench::Timing> worded;
        std::size_t issues = 0;
        std::size_t shown = 0;
        for (int run = 0; run < runs; ++run) {
            ChImportResult result;
            read.push_back(bench::timeMs([&] { result = importChannels(text, input, {}); }));
            issues = result.issues.size();
            shown = 0;
            worded.push_back(bench::timeMs([&] {
                for (const CsvIssue& issue : result.issues) {
                    shown += describeIssue(issue, texts).size();
                }
            }));
        }
        std::printf("%s: %zu bytes, %zu issues, %zu bytes of messages\n", shape.name, text.size(),
                    issues, shown);
        std::printf("  import:   %s\n", bench::timingText(read).c_str());
        std::printf("  messages: %s\n", bench::timingText(worded).c_str());
    }
    bench::printEndConditions();
    return 0;
}
