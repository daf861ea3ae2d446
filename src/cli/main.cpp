// rq810-cli: the image, codecs and transfers of the desktop tool, without a window.

#include <cstring>
#include <iostream>
#include <string_view>

namespace {

constexpr const char* Usage =
    "Usage: rq810-cli <command> [options]\n"
    "\n"
    "Programs RQ-810 series radios and edits their 8192-byte data files.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help\n"
    "  --version      show the version\n";

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::cerr << Usage;
        return 2;
    }
    const std::string_view arg = argv[1];
    if (arg == "-h" || arg == "--help") {
        std::cout << Usage;
        return 0;
    }
    if (arg == "--version") {
        std::cout << "rq810-cli " << RQ810_VERSION << "\n";
        return 0;
    }
    std::cerr << "rq810-cli: unknown command '" << arg << "' (see rq810-cli --help)\n";
    return 2;
}
