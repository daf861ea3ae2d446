#include "app/ui/mdifrmMain.h"

#include <QThread>

#include "app/ui/qt_platform.h"
#include "comm/io/com_port.h"
#include "comm/ui/frmToolCom.h"
#include "diag/ui/frmShowErr.h"
#include "ui_mdifrmMain.h"

namespace rq810 {

mdifrmMain::mdifrmMain(Workspace& ws, Services services, QWidget* parent)
    : QMainWindow(parent),
      ui_(std::make_unique<Ui::mdifrmMain>()),
      ws_(ws),
      services_(services),
      notice_(std::make_unique<frmShowErr>(ws.log, this)),
      comCommun_(std::make_unique<ComPort>(ws)) {
    ui_->setupUi(this);
    comCommun_->setPortDialog([this] { showPortDialog(ws_, *comCommun_, this); });
}

mdifrmMain::~mdifrmMain() = default;

StartOutcome mdifrmMain::Form_Load() {
    return runStartup(ws_, *this);
}

PortProbe* mdifrmMain::portProbe() {
    return comCommun_.get();
}

void mdifrmMain::pause(int ms) {
    DelayNms(ms);
    QThread::msleep(static_cast<unsigned long>(ms));
}

}  // namespace rq810
