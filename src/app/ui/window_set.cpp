#include "app/ui/window_set.h"

#include <QLabel>
#include <QPointer>

#include "app/ui/edit_steps.h"
#include "app/ui/frmTreeView.h"
#include "app/ui/mdifrmMain.h"
#include "app/ui/window_fit.h"
#include "channels/ui/frmChMem.h"
#include "comm/io/com_port.h"
#include "comm/ui/frmCommun.h"
#include "comm/ui/frmRadioInfo.h"
#include "comm/ui/frmToolCom.h"
#include "diag/ui/frmMemDat.h"
#include "print/ui/print_command.h"
#include "signalling/ui/frmDtmf.h"
#include "signalling/ui/frmMsk.h"
#include "signalling/ui/frmTwoTone.h"
#include "sysset/ui/frmSysSet.h"

namespace rq810 {

namespace {

// The windows outside the inner area, built on their first use: their captions need the
// catalogue that start-up loads.
class OuterWindows : public QObject {
  public:
    OuterWindows(mdifrmMain& main, Workspace& ws, Services services)
        : QObject(&main), main_(main), ws_(ws), services_(services) {}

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

}  // namespace

void registerWindows(mdifrmMain& main, Workspace& ws, Services services) {
    auto* outer = new OuterWindows(main, ws, services);

    main.registerEditor("frmRadioInfo", [&ws, services, outer] {
        auto* window = new frmRadioInfo(ws, services);
        QObject::connect(window, &frmRadioInfo::showMemoryViewer, outer,
                         [outer] { outer->showMemoryData(); });
        return window;
    });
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
    commands.read = [outer] {
        outer->commun().setReadMode();
        outer->commun().exec();
    };
    commands.write = [outer] {
        outer->commun().setWriteMode();
        outer->commun().exec();
    };
    commands.port = [&main, &ws] { showPortDialog(ws, main.comCommun(), &main); };
    auto* print = new PrintCommand(ws, services.messages, &main,
                                   main.findChild<QLabel*>(QStringLiteral("statusNotice")));
    commands.print = [print] { print->run(); };
    main.setCommands(std::move(commands));
}

}  // namespace rq810
