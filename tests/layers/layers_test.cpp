// The floors of the source tree: a folder's code (the files directly in src/<folder>/; windows in
// ui/ and the Qt parts in io/ and render/ sit on top of everything) includes only folders on its
// own floor or below, and the folders never include each other in a cycle.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_support.h"

namespace rq810 {
namespace {

// Bottom first. Folders on one floor may include each other, as long as no cycle forms.
constexpr std::array<std::string_view, 9> Floors = {
    "base",                     // conversions, settings file, platform interfaces, errors
    "image",                    // the memory image and its regions
    "text",                     // the text catalogue
    "channels",                 // channel codecs
    "comm",                     // protocol, interpreter, band
    "sysset signalling diag",   // the other codecs and the memory viewer's core
    "workspace",                // composition, passes, start-up, cross-subsystem procedures
    "app about print compare",  // window-free application logic
    "cli sim",                  // programs
};

std::map<std::string, int> floorOfFolder() {
    std::map<std::string, int> floors;
    for (std::size_t i = 0; i < Floors.size(); ++i) {
        std::istringstream names{std::string(Floors[i])};
        for (std::string name; names >> name;) {
            floors[name] = static_cast<int>(i);
        }
    }
    return floors;
}

struct Include {
    std::string file;    // path below src/
    std::string folder;  // the folder of file
    std::string target;  // the first part of the included path
};

// The project includes of every file directly in a folder of root.
std::vector<Include> scanIncludes(const std::filesystem::path& root,
                                  std::set<std::string>& folders) {
    static const std::regex includeLine(R"re(^\s*#\s*include\s+"([A-Za-z0-9_]+)/)re");
    std::vector<Include> includes;
    for (const auto& dir : std::filesystem::directory_iterator(root)) {
        if (!dir.is_directory()) {
            continue;
        }
        const std::string folder = dir.path().filename().string();
        folders.insert(folder);
        for (const auto& file : std::filesystem::directory_iterator(dir.path())) {
            if (!file.is_regular_file()) {
                continue;
            }
            std::ifstream in(file.path());
            std::smatch m;
            for (std::string line; std::getline(in, line);) {
                if (std::regex_search(line, m, includeLine)) {
                    includes.push_back(
                        {folder + "/" + file.path().filename().string(), folder, m[1].str()});
                }
            }
        }
    }
    return includes;
}

// One line per fault: a folder on no floor, an include of a folder above, a cycle of folders.
std::vector<std::string> layerFaults(const std::vector<Include>& includes,
                                     const std::set<std::string>& folders) {
    const std::map<std::string, int> floor = floorOfFolder();
    std::vector<std::string> faults;
    for (const std::string& folder : folders) {
        if (!floor.contains(folder)) {
            faults.push_back(folder + " stands on no floor");
        }
    }
    std::map<std::string, std::set<std::string>> edges;
    for (const Include& inc : includes) {
        if (inc.target == inc.folder || !folders.contains(inc.target) ||
            !floor.contains(inc.folder) || !floor.contains(inc.target)) {
            continue;
        }
        edges[inc.folder].insert(inc.target);
        if (floor.at(inc.target) > floor.at(inc.folder)) {
            faults.push_back(inc.file + " includes " + inc.target + "/: " + inc.folder +
                             " stands below " + inc.target);
        }
    }
    // Depth-first search; a folder met again while on the path closes a cycle.
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& folder) {
        state[folder] = 1;
        path.push_back(folder);
        for (const std::string& next : edges[folder]) {
            if (state[next] == 1) {
                std::string cycle;
                for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) {
                    cycle += *it + " -> ";
                }
                faults.push_back("folders include each other: " + cycle + next);
            } else if (state[next] == 0) {
                visit(next);
            }
        }
        path.pop_back();
        state[folder] = 2;
    };
    for (const std::string& folder : folders) {
        if (state[folder] == 0) {
            visit(folder);
        }
    }
    return faults;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

TEST(Layers, TheSourceTreeKeepsItsFloors) {
    std::set<std::string> folders;
    const auto includes = scanIncludes(std::filesystem::path(RQ810_SOURCE_DIR) / "src", folders);
    ASSERT_TRUE(folders.contains("workspace"));
    ASSERT_FALSE(includes.empty());
    EXPECT_EQ(joined(layerFaults(includes, folders)), "");
}

TEST(Layers, EachKindOfFaultIsFound) {
    struct Case {
        const char* name;
        std::vector<Include> includes;
        std::set<std::string> folders;
        std::string fault;  // empty: none
    };
    const std::vector<Case> cases = {
        {"downward", {{"workspace/p.cpp", "workspace", "image"}}, {"image", "workspace"}, ""},
        {"upward",
         {{"image/m.cpp", "image", "workspace"}},
         {"image", "workspace"},
         "image/m.cpp includes workspace/: image stands below workspace\n"},
        {"cycle on one floor",
         {{"sysset/a.cpp", "sysset", "diag"}, {"diag/b.cpp", "diag", "sysset"}},
         {"sysset", "diag"},
         "folders include each other: diag -> sysset -> diag\n"},
        {"folder on no floor", {}, {"base", "gadgets"}, "gadgets stands on no floor\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(joined(layerFaults(c.includes, c.folders)), c.fault) << c.name;
    }
}

TEST(Layers, OnlyFilesDirectlyInAFolderCount) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "image" / "ui");
    test::writeFile(dir / "image" / "m.cpp", "#include <vector>\n#include \"workspace/w.h\"\n");
    test::writeFile(dir / "image" / "ui" / "w.cpp", "#include \"app/ui/x.h\"\n");
    std::set<std::string> folders;
    const auto includes = scanIncludes(dir.path(), folders);
    ASSERT_EQ(includes.size(), 1u);
    EXPECT_EQ(includes[0].file, "image/m.cpp");
    EXPECT_EQ(includes[0].target, "workspace");
    EXPECT_EQ(folders, (std::set<std::string>{"image"}));
}

}  // namespace
}  // namespace rq810
