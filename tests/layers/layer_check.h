#pragma once
// The floors of the source tree, checked. Every file below src/ belongs to the folder it sits in
// (channels/ and channels/ui/ are two folders), and every folder stands on a floor of the floor
// list. An include is read in each of its forms ("folder/x.h", <folder/x.h>, "../folder/x.h",
// "ui/x.h" beside the file) and resolved as the compiler would: next to the including file first,
// then from src/. A folder includes only folders on its own floor or below, folders never include
// each other in a cycle, and only base/platform_*.cpp includes the system's own headers.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rq810::layers {

struct Floors {
    std::map<std::string, int> floorOf;  // folder below src/ -> its floor, 0 the lowest
    std::vector<std::string> faults;     // lines of the list that cannot be read
};

// The floor list: one floor a line, its kind (core, qt, program) and then its folders; # starts
// a comment.
Floors readFloors(std::string_view text);

// One line per fault, in the order of the files' paths; empty when the tree keeps its floors.
std::vector<std::string> checkTree(const std::filesystem::path& src, const Floors& floors);

// A check's findings as one text, a line each, for a test's message.
inline std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

}  // namespace rq810::layers
