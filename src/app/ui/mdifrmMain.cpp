#include "app/ui/mdifrmMain.h"

#include <QThread>

#include "app/ui/qt_platform.h"
#include "diag/ui/frmShowErr.h"
#include "ui_mdifrmMain.h"

namespace rq810 {

mdifrmMain::mdifrmMain(Workspace& ws, Services services, QWidget* parent)
    : QMainWindow(parent),
      ui_(std::make_unique<Ui::mdifrmMain>()),
      ws_(ws),
      services_(services),
      notice_(std::make_unique<frmShowErr>(ws.log, this)) {
    ui_->setupUi(this);
}

mdifrmMain::~mdifrmMain() = default;

StartOutcome mdifrmMain::Form_Load() {
    return runStartup(ws_, *this);
}

void mdifrmMain::pause(int ms) {
    DelayNms(ms);
    QThread::msleep(static_cast<unsigned long>(ms));
}

}  // namespace rq810
