#pragma once
// How every benchmark times and reports: wall and processor time of a body, the median and the
// spread of a series of runs, and growth as the slope of a least-squares line through all points
// (two points alone flatter or damn a series by chance).

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace rq810::bench {

// Processor time of the process in ms; on a shared machine it moves less than the wall clock.
inline double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Timing {
    double wall = 0;
    double cpu = 0;
};

template <class F>
Timing timeMs(F&& body) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = cpuMs();
    body();
    return {
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
        cpuMs() - cpuStart};
}

// The median of a series; of an even count, the mean of the two middle values; 0 of none.
inline double median(std::vector<double> v) {
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// "median 12.34 (10.01-15.67 over 5 runs)", with as many decimals as asked.
inline std::string spreadText(std::vector<double> v, int decimals = 2) {
    if (v.empty()) {
        return "no runs";
    }
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    char text[96];
    std::snprintf(text, sizeof text, "median %.*f (%.*f-%.*f over %zu runs)", decimals, median(v),
                  decimals, v.front(), decimals, v.back(), n);
    return text;
}

// Wall and processor time of a series: "wall median ... ms, cpu median ... ms".
inline std::string timingText(const std::vector<Timing>& runs) {
    std::vector<double> wall;
    std::vector<double> cpu;
    for (const Timing& t : runs) {
        wall.push_back(t.wall);
        cpu.push_back(t.cpu);
    }
    return "wall " + spreadText(wall) + " ms, cpu " + spreadText(cpu) + " ms";
}

// The slope of the least-squares line through (first, v[0]), (first + 1, v[1]), ...: the growth
// per step over every point of the series.
inline double slope(const std::vector<double>& v) {
    const auto n = static_cast<double>(v.size());
    if (v.size() < 2) {
        return 0;
    }
    double sumX = 0;
    double sumY = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        sumX += static_cast<double>(i);
        sumY += v[i];
    }
    const double meanX = sumX / n;
    const double meanY = sumY / n;
    double sxy = 0;
    double sxx = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const double dx = static_cast<double>(i) - meanX;
        sxy += dx * (v[i] - meanY);
        sxx += dx * dx;
    }
    return sxy / sxx;
}

}  // namespace rq810::bench
