#pragma once
// The main frame: a multiple-document window whose load handler runs start-up.

#include <QMainWindow>
#include <memory>

#include "app/platform.h"
#include "app/startup.h"
#include "image/workspace.h"

class QActionGroup;
class QLabel;

namespace Ui {
class mdifrmMain;
}

namespace rq810 {

class ComPort;
class frmShowErr;

class mdifrmMain : public QMainWindow, private StartupHooks {
    Q_OBJECT
  public:
    mdifrmMain(Workspace& ws, Services services, QWidget* parent = nullptr);
    ~mdifrmMain() override;

    // The load handler: runs start-up. FirstStartQuit means the tool ends without a window.
    StartOutcome Form_Load();

    Workspace& workspace() { return ws_; }
    frmShowErr* noticeWindow() { return notice_.get(); }
    // The serial port object of the tool (comCommun): probes and transfers share it.
    ComPort& comCommun() { return *comCommun_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void languageRead() override;
    void applyMainWindowTexts() override;
    PortProbe* portProbe() override;
    void pause(int ms) override;

    void showFileName();
    void checkLanguageItem();
    void languageChosen(int code);

    std::unique_ptr<Ui::mdifrmMain> ui_;
    Workspace& ws_;
    Services services_;
    std::unique_ptr<frmShowErr> notice_;
    QLabel* statusNotice_;
    QLabel* statusCom_;
    QLabel* statusAddress_;
    QActionGroup* languageItems_;
    std::unique_ptr<ComPort> comCommun_;
};

}  // namespace rq810
