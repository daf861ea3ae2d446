// diff: the differing bytes of two data files, by region.

#include <cstdio>
#include <iostream>

#include "cli/cli.h"
#include "image/memory_image.h"
#include "image/regions.h"

namespace rq810::cli {

int runDiff(std::vector<std::string> args) {
    expectPositionals(args, 2);
    const MemoryImage a = loadImage(args[0]);
    const MemoryImage b = loadImage(args[1]);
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
    return differ ? 1 : 0;
}

}  // namespace rq810::cli
