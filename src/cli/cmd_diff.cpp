// diff: the differing bytes of two data files, by region.

#include <cstdio>
#include <iostream>

#include "base/shown_text.h"
#include "cli/cli.h"
#include "image/memory_image.h"
#include "image/regions.h"

namespace rq810::cli {

namespace {
constexpr int DiffSame = 0;
constexpr int DiffDifferent = 1;
constexpr int DiffTrouble = 2;
}  // namespace

int runDiff(std::vector<std::string> args) {
    expectPositionals(args, 2);
    MemoryImage a;
    MemoryImage b;
    try {
        a = loadImage(args[0]);
        b = loadImage(args[1]);
    } catch (const Failure& e) {
        // 1 means "the files differ"; a file that cannot be compared is trouble, as bad usage is.
        std::cerr << "rq810-cli diff: " << escapeControls(e.what()) << "\n";
        return DiffTrouble;
    }
    bool differ = false;
    for (std::size_t address = 0; address < ImageSize; ++address) {
        if (a.at(address) == b.at(address)) {
            continue;
        }
        differ = true;
        char head[8];
        std::snprintf(head, sizeof head, "0x%04zX", address);
        std::cout << head << " " << regionName(address) << " " << FormatByteDat(a.at(address))
                  << " -> " << FormatByteDat(b.at(address)) << "\n";
    }
    return differ ? DiffDifferent : DiffSame;
}

}  // namespace rq810::cli
