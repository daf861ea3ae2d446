/*
 * Converts paths to and from QString through UTF-8, and gathers the command line after the program
 * name as UTF-8: on Windows from Qt's own argument list, elsewhere straight from argv.
 */
#include "comm/io/qt_paths.h"

#include <QCoreApplication>
#include <QStringList>
#include <optional>

#include "base/path_text.h"

namespace rq810 {

QString qtPathText(const std::filesystem::path& path) {
    return QString::fromStdString(utf8Of(path));
}

std::filesystem::path pathOfQt(const QString& text) {
    // Qt writes '/' on every system; a Windows path joined to it later would show both kinds.
    return pathFromUtf8(text.toStdString()).make_preferred();
}

std::vector<std::string> utf8Arguments(int argc, char* argv[]) {
#ifdef Q_OS_WIN
    // A QCoreApplication of its own is built only when none runs, so arguments() has one to read;
    // the optional destroys it on return.
    std::optional<QCoreApplication> reader;
    if (QCoreApplication::instance() == nullptr) {
        reader.emplace(argc, argv);
    }
    std::vector<std::string> args;
    const QStringList given = QCoreApplication::arguments();
    for (qsizetype i = 1; i < given.size(); ++i) {
        args.push_back(given[i].toStdString());
    }
    return args;
#else
    // With no arguments at all, argv + 1 would pass argv + argc.
    if (argc < 1) {
        return {};
    }
    return {argv + 1, argv + argc};
#endif
}

}  // namespace rq810
