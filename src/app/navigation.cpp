/*
 * Holds the fixed tables behind the navigation tree: each node with its parent key and a number,
 * the form each key opens, the order in which forms close at exit, and the help file for each
 * language. The lookups are linear scans over small constant arrays. helpDocument tries the
 * language's help file first, then a guide beside the program, then a source guide.
 */
#include "app/navigation.h"

#include <algorithm>
#include <array>

#include "base/path_text.h"
#include "text/soft_face.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace {

// Each parent key names an earlier node, so parents come before their children; "Radio" has an
// empty parent and is the root.
constexpr std::array<NavigationNode, 18> Nodes{{
    {"Radio", "", 301},
    {"RadioInfo", "Radio", 300},
    {"ChInfo", "Radio", 292},
    {"SysSet", "Radio", 302},
    {"Ss_Option", "SysSet", 315},
    {"Ss_KeyAssign", "SysSet", 316},
    {"Ss_Scramble", "SysSet", 317},
    {"Ss_LigBack", "SysSet", 319},
    {"Ss_Others", "SysSet", 318},
    {"DTMF", "Radio", 294},
    {"DTMF_Enc", "DTMF", 310},
    {"DTMF_Dec", "DTMF", 311},
    {"DTMF_Memory", "DTMF", 312},
    {"2-Tone", "Radio", 295},
    {"Tt_Enc", "2-Tone", 305},
    {"Tt_Dec", "2-Tone", 306},
    {"Tt_Others", "2-Tone", 307},
    {"MSK", "Radio", 330},
}};

struct KeyTarget {
    std::string_view key;
    NodeTarget target;
};

// "EmbedInfo" has a target but no node, and "Radio" has a node but no target. Entries with a
// number carry it in the target next to the form name.
constexpr KeyTarget Targets[] = {
    {"RadioInfo", {"frmRadioInfo"}},
    {"ChInfo", {"frmChMem"}},
    {"SysSet", {"frmSysSet"}},
    {"Ss_Option", {"frmSysSet", 0}},
    {"Ss_KeyAssign", {"frmSysSet", 1}},
    {"Ss_Scramble", {"frmSysSet", 2}},
    {"Ss_LigBack", {"frmSysSet", 3}},
    {"Ss_Others", {"frmSysSet", 4}},
    {"DTMF", {"frmDtmf"}},
    {"DTMF_Enc", {"frmDtmf", 0}},
    {"DTMF_Dec", {"frmDtmf", 1}},
    {"DTMF_Memory", {"frmDtmf", 2}},
    {"2-Tone", {"frmTwoTone"}},
    {"Tt_Enc", {"frmTwoTone", 0}},
    {"Tt_Dec", {"frmTwoTone", 1}},
    {"Tt_Others", {"frmTwoTone", 2}},
    {"MSK", {"frmMsk"}},
    {"EmbedInfo", {"frmEmbedInfo"}},
};

constexpr std::array<std::string_view, 10> CloseOrder{
    "frmTreeView", "frmSysSet",  "frmRadioInfo", "frmChMem",    "frmAboutSoft",
    "frmCommun",   "frmToolCom", "frmShowErr",   "frmPartFill", "frmMemDat",
};

}  // namespace

std::span<const NavigationNode> navigationNodes() {
    return Nodes;
}

// Returns the first match; an unknown key gives nullopt.
std::optional<NodeTarget> nodeTarget(std::string_view key) {
    const auto* found = std::find_if(std::begin(Targets), std::end(Targets),
                                     [&](const KeyTarget& t) { return t.key == key; });
    if (found == std::end(Targets)) {
        return std::nullopt;
    }
    return found->target;
}

std::span<const std::string_view> exitCloseOrder() {
    return CloseOrder;
}

// The code is normalised first, so any code other than the two Chinese ones falls to the English
// help.
std::string helpFileName(int languageCode) {
    switch (normalLanguage(languageCode)) {
        case lang::SimplifiedChinese:
            return "ChsHelp.CHM";
        case lang::TraditionalChinese:
            return "ChtHelp.CHM";
        default:
            return "EngHelp.CHM";
    }
}

std::filesystem::path helpFilePath(const std::filesystem::path& programFolder, int languageCode) {
    return programFolder / pathFromUtf8(helpFileName(languageCode));
}

std::optional<std::filesystem::path> helpDocument(const std::filesystem::path& programFolder,
                                                  int languageCode,
                                                  const std::filesystem::path& guideFromProgram,
                                                  const std::filesystem::path& sourceGuide) {
    std::error_code ec;
    // The candidates are tried in order: the language help file, then the guide relative to the
    // program folder, then the source guide. An empty path is skipped, and the error_code makes a
    // filesystem error count as not found instead of throwing.
    for (const std::filesystem::path& candidate : {helpFilePath(programFolder, languageCode),
                                                   programFolder / guideFromProgram, sourceGuide}) {
        if (!candidate.empty() && std::filesystem::is_regular_file(candidate, ec)) {
            // Dot segments are removed, so "prog/../doc/guide.pdf" comes back as "doc/guide.pdf".
            return candidate.lexically_normal();
        }
    }
    // None of the candidates exists as a regular file.
    return std::nullopt;
}

}  // namespace rq810
