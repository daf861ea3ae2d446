#pragma once
// What every benchmark prints about the conditions of its figures: the build type and the load
// average of the machine when it starts and when it ends.

#include <cstdio>
#include <fstream>
#include <string>

namespace rq810::bench {

// The load average of the last minute, as the machine reports it.
inline std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string first;
    in >> first;
    return first.empty() ? "?" : first;
}

inline void printStartConditions() {
    std::printf("build type %s; load average %s at the start\n", RQ810_BUILD_TYPE,
                loadAverage().c_str());
}

inline void printEndConditions() {
    std::printf("load average %s at the end\n", loadAverage().c_str());
}

}  // namespace rq810::bench
