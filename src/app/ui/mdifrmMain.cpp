#include "app/ui/mdifrmMain.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QThread>

#include "app/exit_question.h"
#include "app/ui/qt_platform.h"
#include "comm/io/com_port.h"
#include "comm/ui/frmToolCom.h"
#include "diag/ui/frmShowErr.h"
#include "image/data_file.h"
#include "text/language.h"
#include "text/soft_face.h"
#include "ui_mdifrmMain.h"

namespace rq810 {

namespace {
QString qs(const std::string& text) {
    return QString::fromStdString(text);
}
}  // namespace

mdifrmMain::mdifrmMain(Workspace& ws, Services services, QWidget* parent)
    : QMainWindow(parent),
      ui_(std::make_unique<Ui::mdifrmMain>()),
      ws_(ws),
      services_(services),
      notice_(std::make_unique<frmShowErr>(ws.log, this)),
      comCommun_(std::make_unique<ComPort>(ws)) {
    ui_->setupUi(this);

    statusNotice_ = new QLabel(this);
    statusNotice_->setObjectName("statusNotice");
    statusCom_ = new QLabel(this);
    statusCom_->setObjectName("statusCom");
    statusAddress_ = new QLabel(this);
    statusAddress_->setObjectName("statusAddress");
    ui_->StatusBar->addWidget(statusNotice_, 1);
    ui_->StatusBar->addWidget(statusCom_);
    ui_->StatusBar->addWidget(statusAddress_, 2);

    connect(ui_->mnuFileNew, &QAction::triggered, this, [this] {
        NewFile(ws_, services_);
        showFileName();
    });
    connect(ui_->mnuFileOpen, &QAction::triggered, this, [this] {
        OpenFile(ws_, services_);
        showFileName();
    });
    connect(ui_->mnuFileSave, &QAction::triggered, this, [this] {
        activateWindow();
        SaveFile(ws_, services_);
        showFileName();
    });
    connect(ui_->mnuFileSaveAs, &QAction::triggered, this, [this] {
        SaveAsFile(ws_, services_);
        showFileName();
    });

    languageItems_ = new QActionGroup(this);
    languageItems_->setExclusive(true);
    const std::pair<QAction*, int> languages[] = {{ui_->mnuLangSel0, lang::SimplifiedChinese},
                                                  {ui_->mnuLangSel1, lang::TraditionalChinese},
                                                  {ui_->mnuLangSel2, lang::English}};
    for (auto [item, code] : languages) {
        languageItems_->addAction(item);
        connect(item, &QAction::triggered, this, [this, code = code] { languageChosen(code); });
    }
    comCommun_->setPortDialog([this] { showPortDialog(ws_, *comCommun_, this); });
}

mdifrmMain::~mdifrmMain() = default;

StartOutcome mdifrmMain::Form_Load() {
    return runStartup(ws_, services_.locale, *this);
}

void mdifrmMain::closeEvent(QCloseEvent* event) {
    if (ExitConfirmed(ws_, services_.messages)) {
        event->accept();
    } else {
        event->ignore();
    }
}

void mdifrmMain::languageRead() {
    checkLanguageItem();
}

void mdifrmMain::applyMainWindowTexts() {
    const MainWindowFace face = SetSoftFace(ws_);
    setWindowTitle(qs(face.title));
    for (const auto& [name, caption] : face.menuItems) {
        if (auto* menu = findChild<QMenu*>(qs(name))) {
            menu->setTitle(qs(caption));
        } else if (auto* item = findChild<QAction*>(qs(name))) {
            item->setText(qs(caption));
        }
    }
    statusNotice_->setText(qs(face.statusNotice));
    statusCom_->setText(qs(face.statusCom));
    statusAddress_->setText(qs(face.statusAddress));
}

PortProbe* mdifrmMain::portProbe() {
    return comCommun_.get();
}

void mdifrmMain::pause(int ms) {
    DelayNms(ms);
    QThread::msleep(static_cast<unsigned long>(ms));
}

void mdifrmMain::showFileName() {
    statusAddress_->setText(qs(FileNamePanelText(ws_)));
}

void mdifrmMain::checkLanguageItem() {
    ui_->mnuLangSel0->setChecked(ws_.LanguageCode == lang::SimplifiedChinese);
    ui_->mnuLangSel1->setChecked(ws_.LanguageCode == lang::TraditionalChinese);
    ui_->mnuLangSel2->setChecked(ws_.LanguageCode == lang::English);
}

void mdifrmMain::languageChosen(int code) {
    SelectLanguage(ws_, services_.messages, code, [this] { close(); });
    checkLanguageItem();
}

}  // namespace rq810
