#include "layers/layer_check.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

namespace rq810::layers {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 3> FloorKinds = {"core", "qt", "program"};

// Headers only a POSIX system has: a port to another system would have to touch every file that
// includes one, so they stay behind the platform interfaces of base/.
constexpr std::array<std::string_view, 24> PosixHeaders = {
    "unistd.h",    "fcntl.h",  "termios.h", "pwd.h",     "grp.h",   "dirent.h",
    "dlfcn.h",     "poll.h",   "pthread.h", "pty.h",     "spawn.h", "sched.h",
    "semaphore.h", "syslog.h", "libgen.h",  "fnmatch.h", "glob.h",  "wordexp.h",
    "netdb.h",     "utmp.h",   "strings.h", "err.h",     "paths.h", "utime.h",
};
constexpr std::array<std::string_view, 5> PosixHeaderFolders = {"sys/", "arpa/", "netinet/",
                                                                "linux/", "asm/"};
// The same for Windows, whose file system lets any case of a name stand: the C runtime's own
// (io.h, direct.h, ...), the shell's, and the Win32 family, most of whose names begin with win.
constexpr std::array<std::string_view, 20> WindowsHeaders = {
    "io.h",         "direct.h",   "process.h",  "conio.h",        "share.h",
    "shlobj.h",     "shlwapi.h",  "shellapi.h", "knownfolders.h", "objbase.h",
    "combaseapi.h", "ole2.h",     "tchar.h",    "setupapi.h",     "devguid.h",
    "ntddser.h",    "ws2tcpip.h", "mmsystem.h", "sddl.h",         "aclapi.h",
};
constexpr std::string_view WindowsHeaderStart = "win";

bool isWindowsHeader(const std::string& name) {
    std::string lower = name;
    std::ranges::transform(lower, lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::ranges::find(WindowsHeaders, lower) != WindowsHeaders.end() ||
           (lower.starts_with(WindowsHeaderStart) && lower.ends_with(".h"));
}

bool isSystemHeader(const std::string& name) {
    return std::ranges::find(PosixHeaders, name) != PosixHeaders.end() ||
           std::ranges::any_of(PosixHeaderFolders,
                               [&](std::string_view folder) { return name.starts_with(folder); }) ||
           isWindowsHeader(name);
}

// The one door to the system: base/platform_posix.cpp and its siblings for other systems. Besides
// it, the Windows build's serial port class: it is the serial layer of that build (the Qt one
// receives nothing where the driver's line events stay empty), so it talks to Win32 directly, as
// the serial layer itself does, and nothing else sees those headers.
bool mayIncludeSystemHeader(const fs::path& file, const std::string& header) {
    if (file.parent_path() == "base" && file.filename().string().starts_with("platform_") &&
        file.extension() == ".cpp") {
        return true;
    }
    return file == fs::path("comm/io/win_serial_port.cpp") && isWindowsHeader(header);
}

bool isSource(const fs::path& file) {
    static const std::set<std::string> extensions = {".h", ".hpp", ".cpp", ".cc"};
    return extensions.contains(file.extension().string());
}

struct Resolved {
    bool found = false;  // a file of the tree
    std::string folder;  // below src/; "" outside it (a system or Qt header, a generated one)
};

// Like the compiler, a quoted path is looked for beside the including file first, then from src/.
// A path found in neither place counts where it names a folder of the floor list.
Resolved resolve(const fs::path& src, const Floors& floors, const fs::path& file, char delimiter,
                 const std::string& name) {
    std::vector<fs::path> candidates;
    if (delimiter == '"') {
        candidates.push_back((src / file.parent_path() / name).lexically_normal());
    }
    candidates.push_back((src / name).lexically_normal());
    auto folderOf = [&](const fs::path& path) -> std::string {
        const fs::path below = path.lexically_relative(src);
        if (below.empty() || *below.begin() == "..") {
            return "";
        }
        return below.parent_path().generic_string();
    };
    for (const fs::path& path : candidates) {
        if (fs::exists(path)) {
            return {true, folderOf(path)};
        }
    }
    for (const fs::path& path : candidates) {
        if (floors.floorOf.contains(folderOf(path))) {
            return {false, folderOf(path)};
        }
    }
    return {};
}

void findCycles(const std::map<std::string, std::set<std::string>>& edges,
                std::vector<std::string>& faults) {
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& folder) {
        state[folder] = 1;
        path.push_back(folder);
        if (const auto it = edges.find(folder); it != edges.end()) {
            for (const std::string& next : it->second) {
                if (state[next] == 1) {
                    std::string cycle;
                    for (auto at = std::ranges::find(path, next); at != path.end(); ++at) {
                        cycle += *at + " -> ";
                    }
                    faults.push_back("folders include each other: " + cycle + next);
                } else if (state[next] == 0) {
                    visit(next);
                }
            }
        }
        path.pop_back();
        state[folder] = 2;
    };
    for (const auto& [folder, targets] : edges) {
        if (state[folder] == 0) {
            visit(folder);
        }
    }
}

}  // namespace

Floors readFloors(std::string_view text) {
    Floors floors;
    std::istringstream lines{std::string(text)};
    int floor = 0;
    int lineNumber = 0;
    for (std::string line; std::getline(lines, line);) {
        ++lineNumber;
        std::istringstream words(line.substr(0, line.find('#')));
        std::string kind;
        if (!(words >> kind)) {
            continue;
        }
        const std::string where = "floor list line " + std::to_string(lineNumber) + ": ";
        if (std::ranges::find(FloorKinds, kind) == FloorKinds.end()) {
            floors.faults.push_back(where + "a floor of unknown kind " + kind);
        }
        for (std::string folder; words >> folder;) {
            if (!floors.floorOf.emplace(folder, floor).second) {
                floors.faults.push_back(where + folder + "/ stands on two floors");
            }
        }
        ++floor;
    }
    return floors;
}

std::vector<std::string> checkTree(const fs::path& src, const Floors& floors) {
    std::vector<fs::path> files;  // below src
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (entry.is_regular_file() && isSource(entry.path())) {
            files.push_back(entry.path().lexically_relative(src));
        }
    }
    std::ranges::sort(files);

    std::vector<std::string> faults = floors.faults;
    for (const auto& [folder, floor] : floors.floorOf) {
        if (!fs::is_directory(src / folder)) {
            faults.push_back(folder + "/ stands on a floor but is not in the tree");
        }
    }
    static const std::regex includeLine(R"re(^\s*#\s*include\s*(["<])([^">]+)[">])re");
    std::set<std::string> unplaced;
    std::map<std::string, std::set<std::string>> edges;
    for (const fs::path& file : files) {
        const std::string folder = file.parent_path().generic_string();
        const auto floor = floors.floorOf.find(folder);
        if (floor == floors.floorOf.end()) {
            if (unplaced.insert(folder).second) {
                faults.push_back((folder.empty() ? "src" : folder) + "/ stands on no floor");
            }
            continue;
        }
        std::ifstream in(src / file);
        std::smatch m;
        for (std::string line; std::getline(in, line);) {
            if (!std::regex_search(line, m, includeLine)) {
                continue;
            }
            const std::string name = m[2].str();
            const std::string shown = file.generic_string() + " includes " + name;
            const Resolved target = resolve(src, floors, file, m[1].str()[0], name);
            if (!target.found && isSystemHeader(name)) {
                if (!mayIncludeSystemHeader(file, name)) {
                    faults.push_back(shown + ": a system header outside base/platform_*.cpp");
                }
                continue;
            }
            const auto targetFloor = floors.floorOf.find(target.folder);
            if (targetFloor == floors.floorOf.end()) {
                continue;
            }
            if (target.folder == folder) {
                continue;
            }
            edges[folder].insert(target.folder);
            if (targetFloor->second > floor->second) {
                faults.push_back(shown + ": " + folder + "/ stands below " + target.folder + "/");
            }
        }
    }
    findCycles(edges, faults);
    return faults;
}

}  // namespace rq810::layers
