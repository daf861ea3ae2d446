// The settings reader and writer on arbitrary file contents: no crash, and a value written is
// read back.
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/ini_file.h"

namespace {

// Removed at exit; constructed before main, so it outlives the exit handler.
std::filesystem::path leftBehind;

const std::filesystem::path& scratch() {
    static const std::filesystem::path path = [] {
        leftBehind = std::filesystem::temp_directory_path() /
                     ("rq810-fuzz-" + std::to_string(getpid()) + ".ini");
        std::atexit([] { std::filesystem::remove(leftBehind); });
        return leftBehind;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(scratch(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    rq810::IniFile ini(scratch());
    (void)ini.read("Setting", "COM", "1", 9);
    (void)ini.read("ChInfo", "1000", "", 255);
    if (ini.write("Setting", "Model", "2") && ini.read("Setting", "Model", "", 9) != "2") {
        std::abort();
    }
    return 0;
}
