// Every crossing between a path and narrow text in src/ goes through the conversions, and the
// check finds each form of a crossing planted outside them while comments, literals and the
// conversion files themselves pass.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "layers/layer_check.h"
#include "layers/path_text_check.h"
#include "support/test_support.h"

namespace rq810 {
namespace {

using layers::joined;

// Runs the check over the real src/ tree. joined turns the fault list into one text, so a failure
// prints every fault found.
TEST(PathText, TheSourceTreeCrossesOnlyThroughTheConversions) {
    EXPECT_EQ(joined(layers::checkPathText(std::filesystem::path(RQ810_SOURCE_DIR) / "src")), "");
}

// Lines a source may hold: none is a crossing.
constexpr const char* CleanSource = R"src(#include "base/path_text.h"
// file.string() would read the code page; a comment may say so.
/* fs::path(name) neither
   u8path(x) */
const char* usage = "see path.string() and fs::path(x)";
const std::filesystem::path here = fs::path(".");
std::filesystem::path none = std::filesystem::path();
const std::string text = utf8Of(folder / pathFromUtf8(name));
const QString shown = qtPathText(file);
const std::filesystem::path programDir = pathOfQt(QCoreApplication::applicationDirPath());
const std::string raw = R"x(dir.string() fs::path(s))x";
const char quote = '"'; const std::string later = "x.string()";
const std::string message = stream.str();
constexpr long Limit = 1'000'000; const auto s = x.size();
)src";

class SourceTree {
  public:
    // Every tree starts with CleanSource in base/clean.cpp. Each test therefore also proves those
    // lines pass, and only a planted line may fault.
    SourceTree() { add("base/clean.cpp", CleanSource); }
    // The parent folders are created first, since paths such as comm/io/qt_paths.cpp lie in
    // subfolders the temporary directory does not yet have.
    void add(const std::string& path, const std::string& text) {
        const std::filesystem::path file = dir_ / path;
        std::filesystem::create_directories(file.parent_path());
        test::writeFile(file, text);
    }
    std::string faults() const { return joined(layers::checkPathText(dir_.path())); }

  private:
    // Each SourceTree has its own temporary directory, so the cases in a loop never see each
    // other's files.
    test::TempDir dir_;
};

TEST(PathText, CommentsLiteralsAndTheConversionsPass) {
    SourceTree tree;
    // base/path_text.cpp holds a u8string() call that would fault anywhere else. It passes only
    // because the file's name is in UncheckedFiles.
    tree.add("base/path_text.cpp", "return {text.begin(), text.end()};\nauto t = p.u8string();\n");
    tree.add("comm/io/qt_paths.cpp", "return pathFromUtf8(text.toStdString());\n");
    EXPECT_EQ(tree.faults(), "");
}

TEST(PathText, EachCrossingPlantedOutsideTheConversionsIsFound) {
    struct Case {
        const char* line;
        const char* fault;
    };
    const char* const narrowText = "a path as narrow text in the system's code page (utf8Of)";
    const char* const ownCrossing = "a path crossing to text outside base/path_text";
    const char* const builtFrom =
        "a path built from narrow text in the system's code page (pathFromUtf8)";
    const char* const declaredFrom =
        "a path declared from narrow text in the system's code page (pathOfQt, pathFromUtf8)";
    // These are each form the header lists, with spacing variants. In fs::path first(argv[1]) no
    // bracket follows path directly, so only the declaration rule catches it.
    const std::vector<Case> cases = {
        {"const std::string name = file.filename().string();", narrowText},
        {"show(escapeControls(file->string()));", narrowText},
        {"out << dir.generic_string();", narrowText},
        {"const auto s = p . string ( );", narrowText},
        {"const std::u8string s = p.u8string();", ownCrossing},
        {"const std::filesystem::path p = std::filesystem::u8path(name);", ownCrossing},
        {"open(fs::path(name));", builtFrom},
        {"open(std::filesystem::path{args[0]});", builtFrom},
        {"const std::filesystem::path dir = QCoreApplication::applicationDirPath().toStdString();",
         declaredFrom},
        {"fs::path first(argv[1]);", declaredFrom},
    };
    // A fresh tree per case keeps each expected text to a single fault.
    for (const Case& c : cases) {
        SourceTree tree;
        tree.add("app/ui/window.cpp", std::string("// a window\n") + c.line + "\n");
        // The expected text is the one fault followed by a newline. The case's line is printed on
        // failure.
        EXPECT_EQ(tree.faults(), std::string("app/ui/window.cpp:2: ") + c.fault + "\n") << c.line;
    }
}

}  // namespace
}  // namespace rq810
