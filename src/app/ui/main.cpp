#include <QApplication>

#include "app/startup.h"
#include "app/ui/mdifrmMain.h"
#include "app/ui/qt_platform.h"
#include "app/ui/toolbar_icons.h"
#include "app/ui/window_set.h"
#include "image/workspace.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rq810"));
    QApplication::setWindowIcon(rq810::applicationIcon());

    const std::filesystem::path programDir = QCoreApplication::applicationDirPath().toStdString();
    rq810::SystemClock clock;
    rq810::Workspace ws(clock, rq810::resolveSettingsFile(programDir));
    rq810::QtMessageBoxes messages;
    rq810::QtFileDialogs files;
    rq810::QtLocaleSource locale;

    rq810::mdifrmMain main(ws, {messages, files, locale});
    messages.setParent(&main);
    files.setParent(&main);
    rq810::registerWindows(main, ws, {messages, files, locale});
    if (main.Form_Load() == rq810::StartOutcome::FirstStartQuit) {
        return 0;
    }
    main.centreOnScreen();
    main.show();
    return QApplication::exec();
}
