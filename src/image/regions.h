#pragma once
// The outline of the image: which part of the radio's memory each address belongs to, and which
// codec or rule owns it, that is, may write it when an image is collected, shown or made new.
// Every byte without an owner passes through opening and saving untouched.

#include <cstddef>
#include <span>
#include <string>

namespace rq810 {

struct ImageRegion {
    std::size_t first;
    std::size_t last;
    const char* name;
    const char* owner;  // nullptr: no codec writes these bytes
};

// The outline, most specific ranges first: an address belongs to the first range holding it.
std::span<const ImageRegion> imageRegions();

// The region name of an address, channel records named by group and label ("channel L05",
// "channel R CALL").
std::string regionName(std::size_t address);
// The owner of an address; nullptr for a byte no codec writes.
const char* regionOwner(std::size_t address);

}  // namespace rq810
