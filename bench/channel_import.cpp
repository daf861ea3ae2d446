// Time of a channel list import of 4 MiB in a few shapes: a header of very many columns, one long
// line, many community rows (nearly all past the group's positions), many rows of our layout
// (nearly all channels listed again). Each shape is read and its messages worded, as the preview
// and the command line do; the figure should grow with the size of the file alone.
// Options: --mib N (4).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "bench/conditions.h"
#include "channels/channel_csv.h"
#include "text/soft_face.h"

namespace {

using namespace rq810;

const std::string CommunityHead =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\n";

// Processor time of the process in ms; on a shared machine it moves less than the wall clock.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::string wideHeader(std::size_t size) {
    std::string text = "Location,Name,Frequency";
    for (int c = 0; text.size() < size; ++c) {
        text += ",X" + std::to_string(c);
    }
    return text + "\n1,WIDE,146.520000\n";
}

std::string longLine(std::size_t size) {
    return std::string(size, 'x');
}

std::string communityRows(std::size_t size) {
    std::string text = CommunityHead;
    for (int loc = 1; text.size() < size; ++loc) {
        text += std::to_string(loc) +
                ",RPT,146.520000,-,0.600000,Tone,100.0,88.5,023,NN,023,,FM,12.50,,High,,,,,\n";
    }
    return text;
}

std::string nativeRows(std::size_t size) {
    std::string text =
        "group,pos,label,open,rx_mhz,mode,tx_mhz,offset_mhz,rx_step_khz,tx_step_khz,reverse,"
        "dec_tone,enc_tone,power,name,lockout,beat_shift,narrow,scrambler,compander,tt_enc,tt_dec,"
        "sp_unmute,ptt_id,msk_call\n";
    for (int k = 0; text.size() < size; ++k) {
        text += "L," + std::to_string(k % 100) +
                ",,1,145.12500,simplex,,,12.5,,0,OFF,OFF,High,A,0,0,0,Off,0,0,0,QT/DQT,DTMF,0\n";
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t mib = 4;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--mib") == 0) {
            mib = static_cast<std::size_t>(std::strtoul(argv[i + 1], nullptr, 10));
        }
    }
    const std::size_t size = mib << 20;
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
    std::printf("%-20s %10s %10s %12s %12s %12s\n", "shape", "bytes", "issues", "import ms",
                "import cpu", "messages ms");
    for (const Shape& shape : shapes) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = cpuMs();
        const ChImportResult result = importChannels(shape.text, input, {});
        const double cpu = cpuMs() - cpuStart;
        const auto read = std::chrono::steady_clock::now();
        std::size_t shown = 0;
        for (const CsvIssue& issue : result.issues) {
            shown += describeIssue(issue, texts).size();
        }
        const auto worded = std::chrono::steady_clock::now();
        const auto ms = [](auto from, auto to) {
            return std::chrono::duration<double, std::milli>(to - from).count();
        };
        std::printf("%-20s %10zu %10zu %12.1f %12.1f %12.1f  (%zu bytes of messages)\n", shape.name,
                    shape.text.size(), result.issues.size(), ms(start, read), cpu, ms(read, worded),
                    shown);
    }
    bench::printEndConditions();
    return 0;
}
