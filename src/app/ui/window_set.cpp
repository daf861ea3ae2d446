/*
 * Registers the tool's editing windows and commands with the main window. Inner-area editors are
 * handed over as builders that the main window runs on their first use. OuterWindows, a child of
 * the main window, builds the read/write window and the memory viewer lazily and registers each
 * one on creation. The commands are lambdas that capture main, the workspace and outer, and they
 * run only after registerWindows has returned.
 */
#include "app/ui/window_set.h"

#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>

#include "app/ui/frmTreeView.h"
#include "app/ui/mdifrmMain.h"
#include "app/ui/window_fit.h"
#include "channels/ui/frmChMem.h"
#include "comm/io/com_port.h"
#include "comm/io/qt_paths.h"
#include "comm/io/transfer_controller.h"
#include "comm/radio_info.h"
#include "comm/ui/frmCommun.h"
#include "comm/ui/frmRadioInfo.h"
#include "comm/ui/frmToolCom.h"
#include "compare/ui/frmCompare.h"
#include "diag/ui/frmMemDat.h"
#include "print/ui/print_command.h"
#include "signalling/ui/frmDtmf.h"
#include "signalling/ui/frmMsk.h"
#include "signalling/ui/frmTwoTone.h"
#include "sysset/ui/frmSysSet.h"
#include "widgets/edit_steps.h"
#include "workspace/data_file.h"

namespace rq810 {

namespace {

// The windows outside the inner area, built on their first use: their captions need the
// catalogue that start-up loads.
class OuterWindows : public QObject {
  public:
    // Parented to main, so Qt deletes it with the main window. The QPointer members turn null when
    // their window is destroyed, and the next use then builds the window again.
    OuterWindows(mdifrmMain& main, Workspace& ws, Services services)
        : QObject(&main), main_(main), ws_(ws), services_(services) {}

    // The read/write window is built and registered on its first use. Its request to refresh the
    // memory data opens the memory viewer, or refreshes it if it is already open.
    frmCommun& commun() {
        if (!commun_) {
            commun_ = new frmCommun(ws_, services_, main_.comCommun(), &main_);
            main_.registerWindow("frmCommun", commun_);
            connect(commun_, &frmCommun::refreshMemoryData, this, [this] { showMemoryData(); });
        }
        return *commun_;
    }

    void showMemoryData() {
        if (!memDat_) {
            memDat_ = new frmMemDat(ws_, &main_);
            main_.registerWindow("frmMemDat", memDat_);
            markEditSteps(memDat_, ws_);
            // Its designed size, within the room a small screen leaves; the grid scrolls.
            fitToScreen(memDat_, memDat_->size());
        }
        // Refilled on every call, including when the viewer already exists, so it shows the
        // current data; raise brings an open viewer to the front.
        memDat_->TableFreDat();
        memDat_->show();
        memDat_->raise();
    }

  private:
    mdifrmMain& main_;
    Workspace& ws_;
    Services services_;
    QPointer<frmCommun> commun_;
    QPointer<frmMemDat> memDat_;
};

// The comparison window on another image; a channel entry double-clicked opens the channel editor
// on that channel.
void openComparison(mdifrmMain& main, Workspace& ws, const MemoryImage& other,
                    const QString& otherName) {
    // Each call builds a new comparison window parented to main; an earlier one is neither reused
    // nor closed here.
    auto* window = new frmCompare(ws, other, otherName, &main);
    // The channel page is opened first, then the record is shown. When no channel editor is
    // registered as live, the cast yields null and the record is not shown.
    QObject::connect(window, &frmCompare::showChannel, &main, [&main](int record) {
        main.openNode(QStringLiteral("ChInfo"));
        if (auto* editor = qobject_cast<frmChMem*>(main.registeredWindow("frmChMem"))) {
            editor->showRecord(record);
        }
    });
    window->show();
}

// Program > Compare with Radio: the read range read like Program > Read, but into an image of
// its own; the document, the editors and the undo steps stay as they are.
void compareWithRadio(mdifrmMain& main, Workspace& ws, const Services& services) {
    // The controller and the progress dialog live on this stack frame, which the nested event loop
    // below keeps alive until the transfer reports that it has finished.
    TransferController controller(ws, main.comCommun());
    QProgressDialog progress(QString::fromStdString(ws.SoftFaceText[cmptext::CompareWithRadio]),
                             QString(), 0, 100, &main);
    progress.setObjectName(QStringLiteral("prgCompareRadio"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    QObject::connect(&controller, &TransferController::progress, &progress,
                     &QProgressDialog::setValue);
    QEventLoop wait;
    TransferOutcome outcome = TransferOutcome::Failed;
    // Connected before startPeek, so a transfer that finishes inside startPeek still records its
    // outcome.
    QObject::connect(&controller, &TransferController::finished, &wait,
                     [&wait, &outcome](TransferOutcome how) {
                         outcome = how;
                         wait.quit();
                     });
    // A start that is refused returns without any message.
    if (!controller.startPeek(ws.bounds.readStart, ws.bounds.readEnd)) {
        return;
    }
    // When the transfer already ended inside startPeek, the outcome is already set and the loop is
    // skipped, because a quit before exec would not end it.
    if (controller.running()) {
        wait.exec();
    }
    progress.close();
    // Every outcome other than Succeeded gives the same warning; outcome starts as Failed, so a
    // missing report counts as a failure.
    if (outcome != TransferOutcome::Succeeded) {
        services.messages.show(ws.SoftFaceText[text::NoticeTitle],
                               ws.SoftFaceText[cmptext::ReadFailed], MsgIcon::Warning,
                               MsgButtons::Ok);
        return;
    }
    // The comparison is named after the port: port 3 gives "COM3".
    openComparison(main, ws, controller.imageRead(), QStringLiteral("COM%1").arg(ws.ComPortNo));
}

}  // namespace

void registerWindows(mdifrmMain& main, Workspace& ws, Services services) {
    // Created first because the builders and commands below capture it; the builders run only
    // later, when a window is first asked for.
    auto* outer = new OuterWindows(main, ws, services);

    main.registerEditor("frmRadioInfo", [&ws, services, outer] {
        auto* window = new frmRadioInfo(ws, services);
        QObject::connect(window, &frmRadioInfo::showMemoryViewer, outer,
                         [outer] { outer->showMemoryData(); });
        return window;
    });
    // The channel editor follows the lock signal only from its creation on, because the connection
    // is made here.
    main.registerEditor("frmChMem", [&main, &ws, services] {
        auto* window = new frmChMem(ws);
        window->setMessageBoxes(&services.messages);
        QObject::connect(&main, &mdifrmMain::channelInterfaceLocked, window,
                         &frmChMem::applyChannelLock);
        return window;
    });
    main.registerEditor("frmSysSet", [&ws] { return new frmSysSet(ws); });
    main.registerEditor("frmDtmf", [&ws] { return new frmDtmf(ws); });
    main.registerEditor("frmTwoTone", [&ws] { return new frmTwoTone(ws); });
    // The final true makes a close destroy the window, so a later use runs this builder again and
    // redoes the tree colouring connection and the edit-step marking.
    main.registerEditor(
        "frmMsk",
        [&main, &ws] {
            auto* window = new frmMsk(ws);
            QObject::connect(window, &frmMsk::treeNodeActivated, main.treeWindow(),
                             &frmTreeView::colourNode);
            markEditSteps(window, ws);
            return window;
        },
        true);

    mdifrmMain::Commands commands;
    // The mode is set before exec shows the window modally; the window is built on the first of
    // these calls.
    commands.read = [outer] {
        outer->commun().setReadMode();
        outer->commun().exec();
    };
    commands.write = [outer] {
        outer->commun().setWriteMode();
        outer->commun().exec();
    };
    commands.port = [&main, &ws] { showPortDialog(ws, main.comCommun(), &main); };
    commands.compareFile = [&main, &ws, services] {
        if (const std::optional<PickedImage> picked = PickCompareFile(ws, services)) {
            openComparison(main, ws, picked->image, qtPathText(picked->path));
        }
    };
    commands.compareRadio = [&main, &ws, services] { compareWithRadio(main, ws, services); };
    // Built at once and parented to main, unlike the windows. The status label is looked up by its
    // object name, and findChild gives nullptr when no such child exists at this point.
    auto* print = new PrintCommand(ws, services.messages, &main,
                                   main.findChild<QLabel*>(QStringLiteral("statusNotice")));
    commands.print = [print] { print->run(); };
    main.setCommands(std::move(commands));
}

}  // namespace rq810
