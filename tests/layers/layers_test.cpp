// The floors of the source tree (cmake/floors.txt) hold for the real tree, and the check finds an
// upward include in each of its forms, a cycle among windows and a system header out of place.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "layers/layer_check.h"
#include "support/test_support.h"

namespace rq810 {
namespace {

using layers::joined;

TEST(Layers, TheSourceTreeKeepsItsFloors) {
    // RQ810_SOURCE_DIR points the check at the real source tree.
    const std::filesystem::path root(RQ810_SOURCE_DIR);
    const layers::Floors floors = layers::readFloors(test::readFile(root / "cmake" / "floors.txt"));
    // These checks make sure the list was read before an empty result is trusted: widgets stands
    // lower than channels/ui.
    ASSERT_TRUE(floors.floorOf.contains("widgets"));
    ASSERT_LT(floors.floorOf.at("widgets"), floors.floorOf.at("channels/ui"));
    // The faults are joined into one text, so a failure prints every fault, one per line.
    EXPECT_EQ(joined(layers::checkTree(root / "src", floors)), "");
}

// A small tree that keeps its floors, each include form used downwards at least once.
constexpr const char* FixtureFloors = R"(# bottom first
core     base
core     image      # the image
core     sysset diag
core     workspace
core     compare
qt       comm/io widgets
qt       channels/ui compare/ui
qt       app/ui
program  sim
)";

struct FixtureFile {
    const char* path;
    const char* text;
};

// Each file includes only folders on its own floor or lower, in every form the check resolves:
// from src/, in angle brackets, through ../, beside the file, and with spaces after #. Only
// base/platform_*.cpp and comm/io/win_serial_port.cpp name system headers. ui_frmChMem.h exists
// nowhere, but it resolves into channels/ui, the file's own folder, so it is skipped. <QWidget>
// resolves to no listed folder and is ignored.
const std::vector<FixtureFile> FixtureFiles = {
    {"base/convert.h", "#include <string>\n"},
    {"base/platform_posix.cpp", "#include <unistd.h>\n#include <sys/stat.h>\n"},
    {"base/platform_windows.cpp", "#include <windows.h>\n#include <io.h>\n#include <ShlObj.h>\n"},
    {"comm/io/win_serial_port.cpp", "#include <windows.h>\n"},
    {"image/memory_image.h", "#include \"base/convert.h\"\n"},
    {"sysset/sys_set.h", "#include <image/memory_image.h>\n"},
    {"diag/mem_dat.cpp", "#include \"mem_dat.h\"\n#include \"../image/memory_image.h\"\n"},
    {"diag/mem_dat.h", ""},
    {"workspace/workspace.h", "#include \"sysset/sys_set.h\"\n#  include \"diag/mem_dat.h\"\n"},
    {"compare/image_compare.cpp", "#include \"workspace/workspace.h\"\n"},
    {"widgets/editor_window.h", "#include <QWidget>\n#include \"workspace/workspace.h\"\n"},
    {"channels/ui/frmChMem.h",
     "#include \"widgets/editor_window.h\"\n#include \"ui_frmChMem.h\"\n"},
    {"compare/ui/frmCompare.h", "#include \"../../widgets/editor_window.h\"\n"},
    {"app/ui/window_set.cpp",
     "#include \"channels/ui/frmChMem.h\"\n#include <compare/ui/frmCompare.h>\n"},
    {"sim/main.cpp", "#include \"base/convert.h\"\n"},
};

class FixtureTree {
  public:
    // Writes every fixture file into a fresh temporary directory, creating its folders as needed.
    FixtureTree() {
        for (const FixtureFile& file : FixtureFiles) {
            write(dir_ / file.path, file.text);
        }
    }
    // Appends a line to a file, creating the file if it is absent. An empty line only plants the
    // file, and with it the file's folder.
    void add(const std::string& path, const std::string& line) {
        const std::filesystem::path file = dir_ / path;
        const std::string before =
            std::filesystem::exists(file) ? test::readFile(file) : std::string();
        write(file, before + line + "\n");
    }
    // Runs the whole check with the given floor list, FixtureFloors by default, and returns the
    // faults as one text.
    std::string faults(const std::string& floorList = FixtureFloors) const {
        return joined(layers::checkTree(dir_.path(), layers::readFloors(floorList)));
    }

  private:
    static void write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        test::writeFile(file, text);
    }
    test::TempDir dir_;
};

TEST(Layers, TheCleanFixturePasses) {
    EXPECT_EQ(FixtureTree().faults(), "");
}

TEST(Layers, EachFaultPlantedInTheFixtureIsFound) {
    struct Case {
        const char* file;
        const char* line;
        const char* fault;
    };
    // Each case plants one line. ../image/../app/ui/window_set.h names no file, but it normalises
    // into app/ui, a listed folder, so it still counts. Windows names match in any case
    // (Windows.h), and winbase.h matches by its win prefix. base/platform.cpp lacks the platform_
    // prefix, and loose.cpp, which sits in src/ itself, is reported as src/.
    const std::vector<Case> cases = {
        {"compare/image_compare.cpp", "#include \"widgets/editor_window.h\"",
         "compare/image_compare.cpp includes widgets/editor_window.h: compare/ stands below "
         "widgets/"},
        {"compare/image_compare.cpp", "#include <widgets/editor_window.h>",
         "compare/image_compare.cpp includes widgets/editor_window.h: compare/ stands below "
         "widgets/"},
        {"compare/image_compare.cpp", "#include \"../widgets/editor_window.h\"",
         "compare/image_compare.cpp includes ../widgets/editor_window.h: compare/ stands below "
         "widgets/"},
        {"compare/image_compare.cpp", "# include \"../image/../app/ui/window_set.h\"",
         "compare/image_compare.cpp includes ../image/../app/ui/window_set.h: compare/ stands "
         "below app/ui/"},
        // Beside the file first: ui/ here is compare/ui/.
        {"compare/image_compare.cpp", "#include \"ui/frmCompare.h\"",
         "compare/image_compare.cpp includes ui/frmCompare.h: compare/ stands below compare/ui/"},
        {"sim/main.cpp", "#include <unistd.h>",
         "sim/main.cpp includes unistd.h: a system header outside base/platform_*.cpp"},
        {"base/platform.cpp", "#include <sys/ioctl.h>",
         "base/platform.cpp includes sys/ioctl.h: a system header outside base/platform_*.cpp"},
        {"widgets/qt_platform.cpp", "#include \"termios.h\"",
         "widgets/qt_platform.cpp includes termios.h: a system header outside "
         "base/platform_*.cpp"},
        {"channels/ui/frmChMem.h", "#include <fcntl.h>",
         "channels/ui/frmChMem.h includes fcntl.h: a system header outside base/platform_*.cpp"},
        {"compare/image_compare.cpp", "#include <windows.h>",
         "compare/image_compare.cpp includes windows.h: a system header outside "
         "base/platform_*.cpp"},
        {"widgets/qt_platform.cpp", "#include <Windows.h>",
         "widgets/qt_platform.cpp includes Windows.h: a system header outside "
         "base/platform_*.cpp"},
        {"workspace/places.cpp", "#include <shlobj.h>",
         "workspace/places.cpp includes shlobj.h: a system header outside base/platform_*.cpp"},
        {"base/safe_file.cpp", "#include <io.h>",
         "base/safe_file.cpp includes io.h: a system header outside base/platform_*.cpp"},
        {"sim/main.cpp", "#include \"winbase.h\"",
         "sim/main.cpp includes winbase.h: a system header outside base/platform_*.cpp"},
        // The Windows port class may reach Win32, and only it: not its header, not its
        // neighbours, and no POSIX header.
        {"comm/io/win_serial_port.h", "#include <windows.h>",
         "comm/io/win_serial_port.h includes windows.h: a system header outside "
         "base/platform_*.cpp"},
        {"comm/io/com_port.cpp", "#include <windows.h>",
         "comm/io/com_port.cpp includes windows.h: a system header outside base/platform_*.cpp"},
        {"comm/io/win_serial_port.cpp", "#include <termios.h>",
         "comm/io/win_serial_port.cpp includes termios.h: a system header outside "
         "base/platform_*.cpp"},
        {"gadgets/gadget.h", "", "gadgets/ stands on no floor"},
        {"channels/ui/sheet/sheet.h", "", "channels/ui/sheet/ stands on no floor"},
        {"loose.cpp", "", "src/ stands on no floor"},
    };
    // A fresh tree for each case, so the one planted fault is the only line.
    for (const Case& c : cases) {
        FixtureTree tree;
        tree.add(c.file, c.line);
        EXPECT_EQ(tree.faults(), std::string(c.fault) + "\n") << c.file << ": " << c.line;
    }
}

TEST(Layers, WindowsThatIncludeEachOtherFormACycle) {
    FixtureTree tree;
    tree.add("channels/ui/frmChMem.h", "#include \"compare/ui/frmCompare.h\"");
    EXPECT_EQ(tree.faults(), "");  // one way is allowed on one floor
    // This include resolves beside the file to channels/ui. The depth-first search reaches
    // channels/ui first, so the cycle is printed starting from it.
    tree.add("compare/ui/frmCompare.h", "#include \"../../channels/ui/frmChMem.h\"");
    EXPECT_EQ(tree.faults(),
              "folders include each other: channels/ui -> compare/ui -> channels/ui\n");
}

TEST(Layers, TheFloorListItselfIsChecked) {
    const std::string list = std::string(FixtureFloors) + "qt base/ui sysset\nattic\n";
    EXPECT_EQ(FixtureTree().faults(list),
              "floor list line 11: sysset/ stands on two floors\n"
              "floor list line 12: a floor of unknown kind attic\n"
              "base/ui/ stands on a floor but is not in the tree\n");
}

}  // namespace
}  // namespace rq810
