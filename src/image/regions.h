#pragma once
// The outline of the image: which part of the radio's memory each address belongs to.

#include <cstddef>
#include <string>

namespace rq810 {

struct ImageRegion {
    std::size_t first;
    std::size_t last;
    const char* name;
};

// The region name of an address, channel records named by group and label ("channel L05",
// "channel R CALL").
std::string regionName(std::size_t address);

}  // namespace rq810
