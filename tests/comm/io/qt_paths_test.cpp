// Paths from Qt's text keep every character and, on Windows, take the system's separator, so a
// path joined to one (the program's folder and its Data) shows one kind.

#include <gtest/gtest.h>

#include <QString>
#include <filesystem>

#include "base/path_text.h"
#include "comm/io/qt_paths.h"

namespace rq810 {
namespace {

TEST(QtPaths, AFolderFromQtJoinedToANameShowsOneSeparatorAndEveryCharacter) {
#ifdef _WIN32
    const QString folder = QString::fromUtf8("C:/测试 数据/Müller");
    const QString expected = QString::fromUtf8(R"(C:\测试 数据\Müller\Data\电台.dat)");
#else
    const QString folder = QString::fromUtf8("/tmp/测试 数据/Müller");
    const QString expected = QString::fromUtf8("/tmp/测试 数据/Müller/Data/电台.dat");
#endif
    const std::filesystem::path file =
        pathOfQt(folder) / pathFromUtf8("Data") / pathFromUtf8("电台.dat");
    EXPECT_EQ(qtPathText(file), expected);
    EXPECT_EQ(pathOfQt(qtPathText(file)), file);
    EXPECT_EQ(utf8Of(file.filename()), "电台.dat");
}

}  // namespace
}  // namespace rq810
