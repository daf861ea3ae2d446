// rq810-sim: a simulated radio behind a pseudo-terminal, for tests, demos and benchmarks.

#include <iostream>
#include <string_view>

namespace {

constexpr const char* Usage =
    "Usage: rq810-sim [options]\n"
    "\n"
    "Simulates an RQ-810 radio behind its programming cable on a pseudo-terminal.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help\n"
    "  --version      show the version\n";

}  // namespace

int main(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::cout << Usage;
            return 0;
        }
        if (arg == "--version") {
            std::cout << "rq810-sim " << RQ810_VERSION << "\n";
            return 0;
        }
        std::cerr << "rq810-sim: unknown option '" << arg << "' (see rq810-sim --help)\n";
        return 2;
    }
    std::cerr << Usage;
    return 2;
}
