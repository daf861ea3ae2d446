#pragma once
// The navigation tree of the main window: its nodes, the window (and tab) each node opens, the
// order in which windows close once the exit is confirmed, and the help file of each language.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rq810 {

struct NavigationNode {
    std::string_view key;
    std::string_view parent;  // empty for the root
    int captionEntry;
};

// The 18 nodes in index order; every parent comes before its children.
std::span<const NavigationNode> navigationNodes();

// A window opened by the tree, on the given tab or, with TabUnchanged, on the tab it shows.
constexpr int TabUnchanged = -1;
struct NodeTarget {
    std::string_view window;
    int tab = TabUnchanged;
};

// The window a node key opens; none for the root and unknown keys. Also knows "EmbedInfo", which
// no node carries.
std::optional<NodeTarget> nodeTarget(std::string_view key);

// Window names closed one after the other once the exit is confirmed; the main window follows.
std::span<const std::string_view> exitCloseOrder();

// "ChsHelp.CHM", "ChtHelp.CHM" or "EngHelp.CHM" for the language (normalised first).
std::string helpFileName(int languageCode);
std::filesystem::path helpFilePath(const std::filesystem::path& programFolder, int languageCode);

// What the help command opens: the language's help file when it exists, else the user guide as
// installed beside the program (guideFromProgram, relative to the program folder), else the
// guide of the source tree a build was made from. None when neither exists.
std::optional<std::filesystem::path> helpDocument(const std::filesystem::path& programFolder,
                                                  int languageCode,
                                                  const std::filesystem::path& guideFromProgram,
                                                  const std::filesystem::path& sourceGuide);

}  // namespace rq810
