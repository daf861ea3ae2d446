// rq810-tour: builds the desktop tool's main window as the tool does and works it as a user
// would, one step after another: reads and writes the radio, edits a channel, takes pictures.
// The demo check and the user guide's pictures run it; it is not installed.

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/mdifrmMain.h"
#include "app/ui/toolbar_icons.h"
#include "app/ui/window_set.h"
#include "channels/ui/frmChMem.h"
#include "comm/ui/frmCommun.h"
#include "widgets/qt_platform.h"
#include "workspace/places.h"
#include "workspace/startup.h"
#include "workspace/workspace.h"

namespace {

// Printed for -h or --help, and after any bad argument together with exit code 2.
constexpr const char* Usage =
    "Usage: rq810-tour [--settings FILE] STEP...\n"
    "\n"
    "Opens the desktop tool's main window and carries out the steps in the order given.\n"
    "Ends with 1 as soon as a step fails; messages the tool shows go to standard error.\n"
    "\n"
    "  --settings FILE     the settings file (default: the one the tool would use)\n"
    "  --read              Program > Read; the read must succeed\n"
    "  --write             Program > Write; the write must succeed\n"
    "  --set-rx POS=MHZ    channel editor: open position POS of the left group and type MHZ as\n"
    "                      its receive frequency\n"
    "  --print-rx POS      print the receive frequency the channel editor shows for POS\n"
    "  --size WxH          resize the main window, as a user enlarging it\n"
    "  --shot WHAT FILE    save a picture as PNG: main (the main window), channels, sysset,\n"
    "                      dtmf or twotone (the main window with that editor open), commun\n"
    "                      (the read/write window as the last transfer left it) or compare\n"
    "                      (Program > Compare with Radio: the document against the radio)\n";

// A step that can run no longer than this is stuck, for instance behind a modal dialog.
constexpr int StepLimitMs = 120000;

// The grid column clicked and double-clicked to choose a channel; the row is the channel position.
constexpr int LabelColumn = 1;

// Every message is written out; questions are answered with Yes or OK.
class AnsweringMessages : public rq810::MessageBoxes {
  public:
    // Writes every message to standard error. Ok and OkCancel button sets are answered Ok and
    // every other set Yes, so no dialog ever waits for a person.
    rq810::MsgAnswer show(const std::string& title, const std::string& text, rq810::MsgIcon,
                          rq810::MsgButtons buttons) override {
        std::cerr << "message: " << title << ": " << text << "\n";
        return buttons == rq810::MsgButtons::Ok || buttons == rq810::MsgButtons::OkCancel
                   ? rq810::MsgAnswer::Ok
                   : rq810::MsgAnswer::Yes;
    }
};

// No file is ever chosen.
class NoFiles : public rq810::FileDialogs {
  public:
    std::string openFileName(const rq810::FileDialogRequest&) override { return {}; }
    std::string saveFileName(const rq810::FileDialogRequest&) override { return {}; }
};

// Carries out steps on one main window. lastCommun_ keeps the picture of the read/write window
// taken when the last transfer finished; it stays null until a transfer finishes, so
// shot("commun") fails before then.
class Tour {
  public:
    explicit Tour(rq810::mdifrmMain& main) : main_(main) {}

    // The outcome is read as soon as the menu action's trigger returns, so the result is true only
    // if the transfer finished and reported Succeeded while the action ran; otherwise outcome is
    // empty and the step fails.
    bool transfer(bool read) {
        std::optional<rq810::TransferOutcome> outcome;
        // Queued with zero delay so it runs from the event loop once the action has opened the
        // read/write window, which is then looked up and driven.
        QTimer::singleShot(0, &main_, [&] {
            auto* commun = qobject_cast<rq810::frmCommun*>(main_.registeredWindow("frmCommun"));
            QObject::connect(
                commun, &rq810::frmCommun::transferFinished, commun,
                [&, commun](rq810::ComOperation, rq810::TransferOutcome o) {
                    outcome = o;
                    lastCommun_ = commun->grab();
                    commun->close();
                },
                Qt::SingleShotConnection);
            commun->findChild<QPushButton*>(read ? "cmdRead" : "cmdWrite")->click();
        });
        main_.findChild<QAction*>(read ? "mnuReadFre" : "mnuWriteFre")->trigger();
        return outcome == rq810::TransferOutcome::Succeeded;
    }

    // Selects the position, emits the grid's double-click signal, types the text and then sends
    // FocusOut with a Tab reason, so the field is left as if the user tabbed away.
    bool setRx(int position, const QString& mhz) {
        rq810::frmChMem* window = channelEditor(position);
        if (!window) {
            return false;
        }
        auto* grid = window->findChild<QTableWidget*>("vsfgGridCh");
        emit grid->cellDoubleClicked(position, LabelColumn);
        auto* rx = window->findChild<QLineEdit*>("txtRxFre");
        rx->setText(mhz);
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(rx, &leave);
        return true;
    }

    // Selects the position and prints what the receive frequency field then shows, one value per
    // line.
    bool printRx(int position) {
        rq810::frmChMem* window = channelEditor(position);
        if (!window) {
            return false;
        }
        std::cout << window->findChild<QLineEdit*>("txtRxFre")->text().toStdString() << std::endl;
        return true;
    }

    // Grabs the widget named by WHAT. An unknown name, a missing compare window or a failed
    // channel editor leaves the picture null and fails the step; a failed PNG write also returns
    // false.
    bool shot(const QString& what, const QString& file) {
        QPixmap picture;
        if (what == QLatin1String("main")) {
            picture = settled(main_);
        } else if (what == QLatin1String("channels")) {
            if (!channelEditor(1)) {
                return false;
            }
            picture = settled(main_);
        } else if (what == QLatin1String("commun")) {
            picture = lastCommun_;
        } else if (what == QLatin1String("compare")) {
            main_.findChild<QAction*>("mnuCompareRadio")->trigger();
            if (QWidget* window = main_.findChild<QWidget*>("frmCompare")) {
                picture = settled(*window);
            }
        } else if (const char* node = editorNode(what)) {
            main_.openNode(QLatin1String(node));
            picture = settled(main_);
        }
        if (picture.isNull()) {
            std::cerr << "rq810-tour: nothing to picture as '" << what.toStdString() << "'\n";
            return false;
        }
        return picture.save(file, "PNG");
    }

  private:
    // The tree node of an editing window that a picture may show.
    static const char* editorNode(const QString& what) {
        // Maps a picture name to the tree node that opens its editor; any other name gives
        // nullptr.
        if (what == QLatin1String("sysset")) {
            return "SysSet";
        }
        if (what == QLatin1String("dtmf")) {
            return "DTMF";
        }
        if (what == QLatin1String("twotone")) {
            return "2-Tone";
        }
        return nullptr;
    }

    static QPixmap settled(QWidget& widget) {
        // Handles pending events first so that layout and painting are finished before the grab.
        QApplication::processEvents();
        return widget.grab();
    }

    // The channel editor, opened from the tree, with position chosen in its grid.
    rq810::frmChMem* channelEditor(int position) {
        // Opens the editor from the tree. A missing window or grid, or a position outside 0 to
        // rowCount()-1, is reported and gives nullptr.
        main_.openNode("ChInfo");
        auto* window = qobject_cast<rq810::frmChMem*>(main_.registeredWindow("frmChMem"));
        auto* grid = window ? window->findChild<QTableWidget*>("vsfgGridCh") : nullptr;
        if (!grid || position < 0 || position >= grid->rowCount()) {
            std::cerr << "rq810-tour: no channel position " << position << "\n";
            return nullptr;
        }
        grid->setCurrentCell(position, LabelColumn);
        // setCurrentCell does not emit cellClicked, so the signal is sent by hand to run the
        // editor's click handling for that row.
        emit grid->cellClicked(position, LabelColumn);
        QApplication::processEvents();
        return window;
    }

    rq810::mdifrmMain& main_;
    QPixmap lastCommun_;
};

// One command-line step: its option and the values that followed it, as many as main's table
// allots that option.
struct Step {
    QString name;
    QStringList values;
};

// Whole-text conversion with QString::toInt: "12" gives 12, while "12a" or "" give nullopt.
std::optional<int> numberOf(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rq810"));
    QApplication::setWindowIcon(rq810::applicationIcon());

    QStringList args = QApplication::arguments().mid(1);
    std::filesystem::path settings;
    std::vector<Step> steps;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // The number of values each option takes; -1 marks an unknown option, which is caught
        // after the help check.
        const int values =
            a == "--settings" || a == "--set-rx" || a == "--print-rx" || a == "--size" ? 1
            : a == "--shot"                                                            ? 2
            : a == "--read" || a == "--write"                                          ? 0
                                                                                       : -1;
        if (a == "-h" || a == "--help") {
            std::cout << Usage;
            return 0;
        }
        // Rejects an option whose values run past the end: "--shot main" has i=0, values=2 and
        // size 2, so 0+2>=2 fails.
        if (values < 0 || i + values >= args.size()) {
            std::cerr << "rq810-tour: bad argument '" << a.toStdString() << "'\n" << Usage;
            return 2;
        }
        if (a == "--settings") {
            settings = args[++i].toStdString();
            continue;
        }
        // Stores the option with its values and then skips over them.
        steps.push_back({a, args.mid(i + 1, values)});
        i += values;
    }
    // Without --settings, the tool's own rule picks the file from the program's folder.
    if (settings.empty()) {
        settings =
            rq810::settlePlaces(QCoreApplication::applicationDirPath().toStdString()).settingsFile;
    }

    rq810::SystemClock clock;
    rq810::Workspace ws(clock, settings);
    AnsweringMessages messages;
    NoFiles files;
    rq810::QtLocaleSource locale;
    const rq810::Services services{messages, files, locale};
    rq810::mdifrmMain main(ws, services);
    rq810::registerWindows(main, ws, services);
    // Form_Load runs the startup sequence; a first-start quit or a failure ends the tour with 1
    // before any step runs.
    if (main.Form_Load() != rq810::StartOutcome::Started) {
        std::cerr << "rq810-tour: the tool did not start\n";
        return 1;
    }
    main.centreOnScreen();
    main.show();
    QApplication::processEvents();

    Tour tour(main);
    for (const Step& step : steps) {
        // A fresh timer for every step. If it fires, std::_Exit ends the process at once with 1,
        // without returning through the event loop the step may be stuck in.
        QTimer stuck;
        stuck.setSingleShot(true);
        QObject::connect(&stuck, &QTimer::timeout, [&step] {
            std::cerr << "rq810-tour: " << step.name.toStdString() << " is stuck\n";
            std::_Exit(1);
        });
        stuck.start(StepLimitMs);
        bool ok = false;
        if (step.name == "--read" || step.name == "--write") {
            ok = tour.transfer(step.name == "--read");
        } else if (step.name == "--set-rx") {
            // "5=145.500" splits into position 5 and text 145.500; a missing or extra '=' fails
            // the size check.
            const QStringList parts = step.values[0].split('=');
            const std::optional<int> position = numberOf(parts[0]);
            ok = parts.size() == 2 && position && tour.setRx(*position, parts[1]);
        } else if (step.name == "--size") {
            const QStringList parts = step.values[0].split('x');
            const std::optional<int> width = numberOf(parts[0]);
            // value(1) gives an empty string when there is no 'x', so numberOf fails instead of
            // indexing past the list.
            const std::optional<int> height = numberOf(parts.value(1));
            ok = parts.size() == 2 && width && height;
            if (ok) {
                main.resize(*width, *height);
                QApplication::processEvents();
            }
        } else if (step.name == "--print-rx") {
            const std::optional<int> position = numberOf(step.values[0]);
            ok = position && tour.printRx(*position);
        } else {
            ok = tour.shot(step.values[0], step.values[1]);
        }
        if (!ok) {
            std::cerr << "rq810-tour: " << step.name.toStdString() << " "
                      << step.values.join(' ').toStdString() << " failed\n";
            return 1;
        }
    }
    return 0;
}
