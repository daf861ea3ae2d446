/*
 * Tests the navigation tree table, the mapping from node keys to windows and tabs, the exit close
 * order and the choice of help file. Help lookup prefers the language's help file beside the
 * binary, then the installed guide reached from the binary folder by a relative path, then the
 * build tree's guide. It gives nothing when none of these exist.
 */
#include "app/navigation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/test_support.h"

namespace rq810 {
namespace {

namespace fs = std::filesystem;

TEST(Navigation, NodesComeInIndexOrderUnderKnownParents) {
    const auto nodes = navigationNodes();
    ASSERT_EQ(nodes.size(), 18u);
    EXPECT_EQ(nodes.front().key, "Radio");
    EXPECT_TRUE(nodes.front().parent.empty());
    EXPECT_EQ(nodes.front().captionEntry, 301);
    EXPECT_EQ(nodes.back().key, "MSK");
    // Walking the nodes in order, each parent must already have been seen, so parents come before
    // their children, and no key may appear twice.
    std::set<std::string_view> seen;
    for (const NavigationNode& n : nodes) {
        if (!n.parent.empty()) {
            EXPECT_TRUE(seen.count(n.parent)) << n.key;
        }
        EXPECT_TRUE(seen.insert(n.key).second) << n.key;
    }
    EXPECT_EQ(nodes[6].key, "Ss_Scramble");
    EXPECT_EQ(nodes[6].parent, "SysSet");
    EXPECT_EQ(nodes[6].captionEntry, 317);
    EXPECT_EQ(nodes[7].key, "Ss_LigBack");
    EXPECT_EQ(nodes[7].captionEntry, 319);
}

TEST(Navigation, KeysOpenTheirWindowAndTab) {
    struct Case {
        const char* key;
        const char* window;
        int tab;
    };
    // TabUnchanged leaves the window on whatever tab it shows, while a number picks the tab by
    // index.
    const Case cases[] = {
        {"RadioInfo", "frmRadioInfo", TabUnchanged},
        {"ChInfo", "frmChMem", TabUnchanged},
        {"SysSet", "frmSysSet", TabUnchanged},
        {"Ss_Option", "frmSysSet", 0},
        {"Ss_Scramble", "frmSysSet", 2},
        {"Ss_LigBack", "frmSysSet", 3},
        {"Ss_Others", "frmSysSet", 4},
        {"DTMF", "frmDtmf", TabUnchanged},
        {"DTMF_Memory", "frmDtmf", 2},
        {"2-Tone", "frmTwoTone", TabUnchanged},
        {"Tt_Enc", "frmTwoTone", 0},
        {"Tt_Others", "frmTwoTone", 2},
        {"MSK", "frmMsk", TabUnchanged},
        {"EmbedInfo", "frmEmbedInfo", TabUnchanged},
    };
    for (const Case& c : cases) {
        const auto target = nodeTarget(c.key);
        ASSERT_TRUE(target) << c.key;
        EXPECT_EQ(target->window, c.window) << c.key;
        EXPECT_EQ(target->tab, c.tab) << c.key;
    }
    // The root opens nothing, and keys match only with their exact case.
    EXPECT_FALSE(nodeTarget("Radio"));
    EXPECT_FALSE(nodeTarget("radioinfo"));
    // Every node but the root opens something.
    for (const NavigationNode& n : navigationNodes()) {
        // Having a target goes with having a parent, so the root is the only node that opens
        // nothing.
        EXPECT_EQ(nodeTarget(n.key).has_value(), !n.parent.empty()) << n.key;
    }
}

TEST(Navigation, ExitClosesTheTreeFirstAndTheViewerLast) {
    const auto order = exitCloseOrder();
    ASSERT_EQ(order.size(), 10u);
    EXPECT_EQ(order.front(), "frmTreeView");
    EXPECT_EQ(order[3], "frmChMem");
    EXPECT_EQ(order[4], "frmAboutSoft");
    EXPECT_EQ(order.back(), "frmMemDat");
}

TEST(Navigation, HelpFileFollowsTheLanguage) {
    EXPECT_EQ(helpFileName(1), "ChsHelp.CHM");
    EXPECT_EQ(helpFileName(2), "ChtHelp.CHM");
    EXPECT_EQ(helpFileName(3), "EngHelp.CHM");
    EXPECT_EQ(helpFileName(7), "EngHelp.CHM");
    // The help file name is joined to the given folder.
    EXPECT_EQ(helpFilePath("/opt/rq810", 1), std::filesystem::path("/opt/rq810/ChsHelp.CHM"));
}

TEST(Navigation, HelpFallsBackToTheInstalledThenTheBuildsUserGuide) {
    test::TempDir dir;
    const fs::path bin = dir / "prefix" / "bin";
    const fs::path installed = dir / "prefix" / "share" / "doc" / "rq810" / "user-guide.md";
    const fs::path source = dir / "src" / "docs" / "user-guide.md";
    // fromBin is relative to bin, so the installed guide is found as bin/../share/...; the result
    // is compared after lexical normalisation.
    const fs::path fromBin = "../share/doc/rq810/user-guide.md";
    fs::create_directories(bin);
    EXPECT_EQ(helpDocument(bin, 3, fromBin, source), std::nullopt) << "nothing to open";
    fs::create_directories(source.parent_path());
    test::writeFile(source, "guide");
    // Each file added below takes over from the one before: the build guide, then the installed
    // guide, then the help file beside the binary.
    EXPECT_EQ(helpDocument(bin, 3, fromBin, source), source);
    fs::create_directories(installed.parent_path());
    test::writeFile(installed, "guide");
    EXPECT_EQ(helpDocument(bin, 3, fromBin, source), installed.lexically_normal());
    test::writeFile(bin / "EngHelp.CHM", "help");
    EXPECT_EQ(helpDocument(bin, 3, fromBin, source), bin / "EngHelp.CHM");
    // Language 1 needs ChsHelp.CHM. The English file beside the binary is not used for it, so the
    // installed guide is chosen.
    EXPECT_EQ(helpDocument(bin, 1, fromBin, source), installed.lexically_normal())
        << "the Chinese help file is missing";
}

}  // namespace
}  // namespace rq810
