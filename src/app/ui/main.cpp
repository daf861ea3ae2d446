/*
 * Starts the tool: answers help and version requests, lets Qt take its options, checks what
 * remains of the command line, settles where the settings and data live, and refuses to start on a
 * settings file it cannot use. It then builds the main window and registers its windows, runs the
 * start-up sequence, shows the window and opens a data file named on the command line. A wrong
 * command line ends with status 2, a settings problem with 1.
 */
#include <QApplication>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/typed_path_dialogs.h"
#include "app/ui/mdifrmMain.h"
#include "app/ui/toolbar_icons.h"
#include "app/ui/window_set.h"
#include "base/path_text.h"
#include "base/safe_file.h"
#include "base/shown_text.h"
#include "base/std_streams.h"
#include "comm/io/qt_paths.h"
#include "widgets/qt_platform.h"
#include "workspace/language.h"
#include "workspace/places.h"
#include "workspace/startup.h"
#include "workspace/workspace.h"

namespace {

constexpr const char* Usage =
    "Usage: rq810 [Qt options] [FILE.dat]\n"
    "\n"
    "The desktop programming tool of the RQ-810 series radios: reads a radio's 8192-byte\n"
    "memory over its programming cable, edits channels, radio-wide settings and DTMF, 2-Tone\n"
    "and MSK signalling, writes it back and keeps copies as .dat files.\n"
    "\n"
    "Settings live in the file Uninstall.exe beside the program or, when the program folder\n"
    "cannot be written, in $XDG_CONFIG_HOME/rq810/Uninstall.exe (default ~/.config/rq810),\n"
    "seeded from the one beside the program. Data files go to the Data folder beside the\n"
    "settings file. Installed (the template in PREFIX/share/rq810), the tool keeps its settings\n"
    "in ~/.config/rq810 and its Data folder in the documents folder, as rq810 (~/rq810\n"
    "without one), whoever runs it. Serial ports are COM1 to COM16; the [Ports] section of the\n"
    "settings file maps them to devices (COM1=/dev/ttyUSB0). A settings file that cannot be\n"
    "read, or no folder where one can be written, is reported and ends the tool with exit\n"
    "status 1.\n"
    "\n"
    "FILE.dat, when given, is opened at start as File > Open would open it; its name is\n"
    "taken exactly as given (after \"--\" it may also start with \"-\").\n"
    "\n"
    "  -h, --help     show this help\n"
    "  --version      show the version\n";

constexpr int UsageStatus = 2;

// The data file named by what Qt left of the command line, or why the command line is wrong.
struct Arguments {
    std::optional<std::filesystem::path> file;
    std::string problem;
};

Arguments readArguments(const std::vector<std::string>& args) {
    Arguments result;
    // After "--" every argument is a file name, even one starting with "-", and a lone "-" is a
    // file name anywhere. Example: "-- -a.dat" names the file -a.dat, while "-a.dat" alone is an
    // unknown option.
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            return {std::nullopt, "unknown option " + arg};
        }
        // A second file name ends the parse with a problem rather than replacing the first.
        if (result.file) {
            return {std::nullopt, "one data file at most"};
        }
        // The same rule TypedPathDialogs keeps for names chosen in a dialog.
        if (!rq810::typedPathAllowed(arg)) {
            return {std::nullopt, "'" + arg + "': a path with a newline or NUL is refused"};
        }
        result.file = rq810::pathFromUtf8(arg);
    }
    return result;
}

int runApplication(int argc, char* argv[]) {
    // Answered before any window system is needed.
    for (int i = 1; i < argc; ++i) {
        // Any -h, --help or --version anywhere among the arguments wins over every other argument,
        // even an invalid one, and needs no display.
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            std::cout << Usage;
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "rq810 " << RQ810_VERSION << "\n";
            return 0;
        }
    }
    // QApplication takes argc by reference and removes the options it knows from argv before
    // readArguments sees it.
    QApplication app(argc, argv);
    // Qt has taken its own options out of argv; what is left is used as given.
    const Arguments arguments = readArguments(rq810::utf8Arguments(argc, argv));
    if (!arguments.problem.empty()) {
        // The problem can quote the argument itself, so its control characters are escaped before
        // they reach the terminal.
        std::cerr << "rq810: " << rq810::escapeControls(arguments.problem) << "\n\n" << Usage;
        return UsageStatus;
    }
    QApplication::setApplicationName(QStringLiteral("rq810"));
    QApplication::setWindowIcon(rq810::applicationIcon());

    const std::filesystem::path programDir =
        rq810::pathOfQt(QCoreApplication::applicationDirPath());
    // settlePlaces decides both the settings file and the data folder; the workspace reads its
    // settings from that file.
    const rq810::Places places = rq810::settlePlaces(programDir);
    const std::filesystem::path& settingsFile = places.settingsFile;
    rq810::SystemClock clock;
    rq810::Workspace ws(clock, settingsFile);
    ws.dataFolderPath = places.dataFolder;
    rq810::QtMessageBoxes messages;
    rq810::QtFileDialogs files;
    rq810::QtLocaleSource locale;
    // A true check means a problem: it goes to stderr in English and to a message box in the
    // locale's language, then the tool ends with 1.
    if (const rq810::SettingsCheck check = rq810::checkSettingsFile(ws.ini)) {
        // The language setting is out of reach, so the system's locale chooses.
        const int language = rq810::languageForLocale(locale.localeId());
        std::cerr << "rq810: "
                  << rq810::settingsProblemText(check, settingsFile, rq810::lang::English) << "\n";
        messages.show("rq810", rq810::settingsProblemText(check, settingsFile, language),
                      rq810::MsgIcon::Critical, rq810::MsgButtons::Ok);
        return 1;
    }

    // Commands get the checked dialogs, which read the workspace catalogue at each refusal, so a
    // later language change reaches their message.
    rq810::TypedPathDialogs checkedFiles(files, messages, ws.SoftFaceText);
    rq810::mdifrmMain main(ws, {messages, checkedFiles, locale});
    messages.setParent(&main);
    files.setParent(&main);
    rq810::registerWindows(main, ws, {messages, checkedFiles, locale});
    // A first start marks itself and quits here with 0, before the window is shown.
    if (main.Form_Load() == rq810::StartOutcome::FirstStartQuit) {
        return 0;
    }
    main.centreOnScreen();
    main.show();
    // A non-empty notice from dataMoveNotice is shown once the main window is on screen.
    if (const std::string notice = rq810::dataMoveNotice(places, ws.SoftFaceText);
        !notice.empty()) {
        messages.show("rq810", notice, rq810::MsgIcon::Information, rq810::MsgButtons::Ok);
    }
    if (arguments.file) {
        // Made absolute only: cleaning ".." out of it could lead past a link elsewhere.
        main.openAtStart(std::filesystem::absolute(*arguments.file));
    }
    return QApplication::exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    rq810::StandardStreams streams;
    return streams.finish(runApplication(argc, argv), 1, "rq810");
}
