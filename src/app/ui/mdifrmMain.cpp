/*
 * The main window: it builds the menus, toolbar, status panels and docked navigation tree, keeps a
 * registry of the windows the tree opens inside its MDI area, and runs each menu and toolbar
 * command under the log's guard while keeping the keyboard focus where it was. It also serves as
 * the StartupHooks of runStartup and as a workspace observer, so image and history changes refresh
 * the title, the recent files and the Undo and Redo items. A node key maps to a window name and
 * tab; the window is built on first use and shown maximised. Closing asks once, then closes
 * windows in a fixed order.
 */
#include "app/ui/mdifrmMain.h"

#include <algorithm>

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>

#include "about/ui/frmAboutSoft.h"
#include "about/ui/frmEmbedInfo.h"
#include "app/exit_question.h"
#include "app/navigation.h"
#include "app/step_names.h"
#include "app/ui/frmTreeView.h"
#include "app/ui/toolbar_icons.h"
#include "app/ui/window_fit.h"
#include "base/path_text.h"
#include "base/shown_text.h"
#include "channels/ui/frmChList.h"
#include "comm/io/com_port.h"
#include "comm/io/qt_paths.h"
#include "comm/ui/frmToolCom.h"
#include "compare/image_compare.h"
#include "diag/ui/frmShowErr.h"
#include "text/fill_in.h"
#include "text/soft_face.h"
#include "text/soft_face_entries.h"
#include "text/ui/mnemonics.h"
#include "ui_mdifrmMain.h"
#include "widgets/editor_window.h"
#include "widgets/qt_platform.h"
#include "widgets/qt_translations.h"
#include "workspace/data_file.h"
#include "workspace/edit_history.h"
#include "workspace/language.h"
#include "workspace/recent_files.h"
#include "workspace/unsaved_edits.h"

namespace rq810 {

namespace {

// The narrowest the tree dock gets; dockNavigation widens it to the tree's preferred width when
// that is larger.
constexpr int TreePaneWidth = 160;  // 2400 twips

// Catalogue entries of the Edit menu and its toolbar buttons.
constexpr int EditMenuEntry = 456;
// The item and button entries are the plain texts used when the next step has no name; the button
// entries also serve as the buttons' tooltips then.
constexpr int UndoItemEntry = 457;
constexpr int RedoItemEntry = 458;
constexpr int UndoButtonEntry = 459;
constexpr int RedoButtonEntry = 460;
// Its %1 is filled with the path of the document Help could not open.
constexpr int GuideWithoutOpenerEntry = 751;

// Converts by explicit length, so a string_view that is not NUL-terminated is read only up to its
// size.
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The English text of the catalogue entry whose Chinese text is chinese; empty when none is.
std::string_view englishCaptionOf(const std::string& chinese) {
    // Linear search over every catalogue row; the first row whose Chinese text matches exactly
    // gives the result.
    for (const SoftFaceRow& row : softFaceRows()) {
        if (row.chinese == chinese) {
            return row.english;
        }
    }
    return {};
}

}  // namespace

// openDocument_ and programFolder_ get working defaults here and can be replaced through
// setDocumentOpener and setProgramFolder before Help runs.
mdifrmMain::mdifrmMain(Workspace& ws, Services services, QWidget* parent)
    : QMainWindow(parent),
      ui_(std::make_unique<Ui::mdifrmMain>()),
      ws_(ws),
      services_(services),
      notice_(std::make_unique<frmShowErr>(ws, this)),
      comCommun_(std::make_unique<ComPort>(ws)),
      openDocument_([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      programFolder_(pathOfQt(QCoreApplication::applicationDirPath())) {
    ui_->setupUi(this);
    // Recorded before any fitting, so centreOnScreen always fits to the size laid out in the
    // designer.
    designedSize_ = size();

    QLinearGradient background(0, 0, 0, 1);
    // In ObjectMode the 0-to-1 coordinates are relative to the area, so the gradient spans its
    // full height whatever the window size.
    background.setCoordinateMode(QGradient::ObjectMode);
    background.setColorAt(0, QColor(92, 124, 160));
    background.setColorAt(1, QColor(38, 58, 86));
    ui_->mdiArea->setBackground(background);

    // Only the bar entries are hidden; their items stay in place and are still found by name when
    // texts are applied.
    for (QMenu* hidden : {ui_->mnuOption, ui_->mnuView, ui_->mnuWindow, ui_->mnuPopMenuOne}) {
        hidden->menuAction()->setVisible(false);
    }
    // The lock's menu is hidden; the item's shortcut still reaches it from the frame.
    addAction(ui_->mnuChLock);
    // The help topic item is hidden, and a hidden item takes no key: F1 has an action of its own.
    auto* helpKey = new QAction(this);
    helpKey->setObjectName("helpKey");
    helpKey->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(helpKey);
    connect(helpKey, &QAction::triggered, this, &mdifrmMain::Help);
    // Tab keeps to the page shown; F6 moves between the navigation tree and that page.
    auto* paneKey = new QAction(this);
    paneKey->setObjectName("paneKey");
    // Both keys run switchPane, which toggles between tree and page, so the direction makes no
    // difference.
    paneKey->setShortcuts({QKeySequence(Qt::Key_F6), QKeySequence(Qt::SHIFT | Qt::Key_F6)});
    addAction(paneKey);
    connect(paneKey, &QAction::triggered, this, &mdifrmMain::switchPane);
    ui_->mnuFileSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    ui_->mnuExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    // Icons are chosen by each button's object name; separators have no name and get none.
    for (QAction* button : ui_->tlbmdifrmMain->actions()) {
        if (!button->isSeparator()) {
            button->setIcon(toolbarIcon(button->objectName()));
        }
    }

    statusNotice_ = new QLabel(this);
    statusNotice_->setObjectName("statusNotice");
    statusCom_ = new QLabel(this);
    statusCom_->setObjectName("statusCom");
    statusAddress_ = new QLabel(this);
    statusAddress_->setObjectName("statusAddress");
    // Stretch 1 and 2 give the file-name panel twice the spare width of the notice; the COM panel
    // keeps its own size.
    ui_->StatusBar->addWidget(statusNotice_, 1);
    ui_->StatusBar->addWidget(statusCom_);
    ui_->StatusBar->addWidget(statusAddress_, 2);

    tree_ = new frmTreeView(ws_, [this](const QString& key) { openNode(key); });
    connect(tree_, &frmTreeView::nodeEntered, this, &mdifrmMain::enterPage);
    // Remembers the last widget inside this window that took focus, leaving out the menu bar, so
    // commands and Esc can give it back.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* /*old*/, QWidget* now) {
        if (now && now != ui_->menuBar && isAncestorOf(now)) {
            lastFocus_ = now;
        }
    });
    ui_->tdockTreeViewLayout->addWidget(tree_);
    // An empty widget as title bar hides the dock's own title.
    ui_->tdockTreeView->setTitleBarWidget(new QWidget(ui_->tdockTreeView));
    resizeDocks({ui_->tdockTreeView}, {TreePaneWidth}, Qt::Horizontal);

    tmrChLock_ = new QTimer(this);
    tmrChLock_->setObjectName("tmrChLock");
    tmrChLock_->setInterval(ChLockTickMs);
    connect(tmrChLock_, &QTimer::timeout, this, &mdifrmMain::tmrChLock_Timer);
    tmrChLockBlink_ = new QTimer(this);
    tmrChLockBlink_->setObjectName("tmrChLockBlink");
    tmrChLockBlink_->setInterval(ChLockBlinkMs);
    connect(tmrChLockBlink_, &QTimer::timeout, this, &mdifrmMain::tmrChLockBlink_Timer);
    // The lock timer runs from construction until the window closes; the blink timer is started
    // and stopped only by syncBlinkTimer.
    tmrChLock_->start();

    // Plain windows have no frame, so openNode leaves them alone and closeWindow closes the widget
    // itself.
    registerWindow("frmTreeView", tree_);
    registerWindow("frmShowErr", notice_.get());
    // Built on first use by liveWindow, and its frame is deleted when closed.
    registerEditor(
        "frmEmbedInfo", [] { return new frmEmbedInfo; }, true);

    // The Edit menu is inserted before the loop below, so it gets the Esc filter like the other
    // menus.
    buildEditMenu();
    buildCompareItems();
    for (QAction* menu : ui_->menuBar->actions()) {
        if (QMenu* items = menu->menu()) {
            items->installEventFilter(this);
        }
    }
    // Recent-file items are inserted before this separator, so they sit just above Exit.
    recentSeparator_ = ui_->mnuFile->insertSeparator(ui_->mnuExit);
    setAcceptDrops(true);
    connectCommands();
    ws_.addObserver(this);
}

// Compare with File follows the channel list items of File; Compare with Radio follows Write.
void mdifrmMain::buildCompareItems() {
    mnuCompareFile_ = new QAction(this);
    mnuCompareFile_->setObjectName("mnuCompareFile");
    const QList<QAction*> fileItems = ui_->mnuFile->actions();
    // When Export is the last item, value() gives nullptr and insertAction appends at the end of
    // the menu.
    ui_->mnuFile->insertAction(fileItems.value(fileItems.indexOf(ui_->mnuExportChannels) + 1),
                               mnuCompareFile_);
    mnuCompareRadio_ = new QAction(this);
    mnuCompareRadio_->setObjectName("mnuCompareRadio");
    ui_->mnuProgram->insertAction(ui_->mnuReadWriteFre, mnuCompareRadio_);
}

// The Edit menu sits between File and Program; its toolbar buttons follow Save.
void mdifrmMain::buildEditMenu() {
    mnuEdit_ = new QMenu(this);
    mnuEdit_->setObjectName("mnuEdit");
    ui_->menuBar->insertMenu(ui_->mnuProgram->menuAction(), mnuEdit_);
    mnuEditUndo_ = mnuEdit_->addAction(QString());
    mnuEditUndo_->setObjectName("mnuEditUndo");
    mnuEditUndo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuEditRedo_ = mnuEdit_->addAction(QString());
    mnuEditRedo_->setObjectName("mnuEditRedo");
    mnuEditRedo_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});

    editUndo_ = new QAction(toolbarIcon("EditUndo"), QString(), this);
    editUndo_->setObjectName("EditUndo");
    editRedo_ = new QAction(toolbarIcon("EditRedo"), QString(), this);
    editRedo_->setObjectName("EditRedo");
    QToolBar* bar = ui_->tlbmdifrmMain;
    const QList<QAction*> buttons = bar->actions();
    const qsizetype save = buttons.indexOf(ui_->FileSave);
    // Without a Save button, or with Save last, before is nullptr and the separator and both
    // buttons are appended.
    QAction* before = save >= 0 && save + 1 < buttons.size() ? buttons[save + 1] : nullptr;
    bar->insertSeparator(before);
    bar->insertAction(before, editUndo_);
    bar->insertAction(before, editRedo_);
    // Everything stays disabled until editHistoryChanged reports what the history can do.
    for (QAction* item : {mnuEditUndo_, mnuEditRedo_, editUndo_, editRedo_}) {
        item->setEnabled(false);
    }
    ws_.setSettingsMessages(&services_.messages);
}

mdifrmMain::~mdifrmMain() {
    // The workspace outlives this window (main declares it first), so it must stop using these
    // message boxes and stop notifying this observer first.
    ws_.setSettingsMessages(nullptr);
    ws_.removeObserver(this);
}

QMdiArea* mdifrmMain::mdiArea() const {
    return ui_->mdiArea;
}

StartOutcome mdifrmMain::Form_Load() {
    // The window itself is the hooks object, so runStartup calls back into languageRead,
    // dockNavigation, applyMainWindowTexts and the rest in its own order.
    return runStartup(ws_, services_.locale, *this);
}

void mdifrmMain::centreOnScreen() {
    fitToScreen(this, designedSize_);
}

// The window system adds its frame after the first show; the window is fitted again with it.
void mdifrmMain::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // fittedInFrame_ makes this happen once: on the first move where the frame geometry differs
    // from the client geometry.
    if (!fittedInFrame_ && isVisible() && frameGeometry() != geometry()) {
        fittedInFrame_ = true;
        centreOnScreen();
    }
}

// ---- wiring of the other windows ----

void mdifrmMain::registerEditor(const QString& name, EditorWindow* window) {
    // operator[] creates the entry when missing; registering a name again replaces its widget.
    Registered& entry = windows_[name];
    entry.widget = window;
    placeInArea(entry);
}

void mdifrmMain::registerEditor(const QString& name, std::function<QWidget*()> build,
                                bool destroyOnClose) {
    // Only the builder is stored; the window and its frame are made when liveWindow first needs
    // them.
    Registered& entry = windows_[name];
    entry.build = std::move(build);
    entry.destroyOnClose = destroyOnClose;
}

void mdifrmMain::registerWindow(const QString& name, QWidget* window) {
    windows_[name].widget = window;
}

QWidget* mdifrmMain::registeredWindow(const QString& name) const {
    const auto it = windows_.find(name);
    // nullptr for an unknown name and for a window that is not built.
    return it == windows_.end() ? nullptr : it->widget.data();
}

void mdifrmMain::setCommands(Commands commands) {
    commands_ = std::move(commands);
}

void mdifrmMain::placeInArea(Registered& entry) {
    // The frame starts hidden; openNode shows it. WA_DeleteOnClose follows the flag given at
    // registration.
    entry.frame = ui_->mdiArea->addSubWindow(entry.widget);
    entry.frame->setAttribute(Qt::WA_DeleteOnClose, entry.destroyOnClose);
    entry.frame->hide();
    // The frame's own menu would take Ctrl+W (close) from the Write command.
    if (QMenu* frameMenu = entry.frame->systemMenu()) {
        for (QAction* action : frameMenu->actions()) {
            // Clears the shortcut of every action in the frame's own menu.
            action->setShortcut({});
        }
    }
    // Only EditorWindow windows report tree keys and lock refusals.
    if (auto* editor = qobject_cast<EditorWindow*>(entry.widget.data())) {
        connect(editor, &EditorWindow::treeNodeActivated, tree_, &frmTreeView::colourNode);
        connect(editor, &EditorWindow::channelLockRefused, this, &mdifrmMain::showLockRefusal);
    }
}

// The window, built now if it is built on use; nullptr when nothing is registered under name.
mdifrmMain::Registered* mdifrmMain::liveWindow(const QString& name) {
    const auto it = windows_.find(name);
    if (it == windows_.end()) {
        return nullptr;
    }
    // A lazily built window is built once, and placed in the area at once so it has a frame.
    if (!it->widget && it->build) {
        it->widget = it->build();
        placeInArea(*it);
    }
    // nullptr also when no builder is stored or the builder gave no widget.
    return it->widget ? &*it : nullptr;
}

void mdifrmMain::openNode(const QString& key) {
    const std::optional<NodeTarget> target = nodeTarget(key.toStdString());
    // Root and unknown keys open nothing.
    if (!target) {
        return;
    }
    Registered* entry = liveWindow(qs(target->window));
    // Windows without a frame, such as the tree itself, cannot be opened from a node.
    if (!entry || !entry->frame) {
        return;
    }
    // The main window's modified flag is copied before showing, so the maximised frame shows the
    // same mark in the title.
    entry->frame->setWindowModified(isWindowModified());
    entry->frame->show();
    ui_->mdiArea->setActiveSubWindow(entry->frame);
    // Qt on Windows takes a minimised frame asked to maximise back to its normal size only.
    if (entry->frame->isMinimized()) {
        entry->frame->showNormal();
    }
    entry->frame->showMaximized();
    // The tab is chosen after the frame is shown and maximised; TabUnchanged keeps the tab the
    // window shows.
    if (target->tab != TabUnchanged) {
        if (auto* editor = qobject_cast<EditorWindow*>(entry->widget.data())) {
            editor->selectTab(target->tab);
        }
    }
}

void mdifrmMain::enterPage(const QString& key) {
    const std::optional<NodeTarget> target = nodeTarget(key.toStdString());
    const auto it = target ? windows_.constFind(qs(target->window)) : windows_.constEnd();
    // Only a window that is already open and visible takes the keys; nothing is built here.
    if (it == windows_.constEnd() || !it->widget || !it->frame || !it->frame->isVisible()) {
        return;
    }
    const auto* editor = qobject_cast<const EditorWindow*>(it->widget.data());
    if (QWidget* first = editor ? editor->firstControl() : firstControlOf(it->widget)) {
        first->setFocus(Qt::ShortcutFocusReason);
    }
}

void mdifrmMain::switchPane() {
    auto* tree = tree_->findChild<QTreeWidget*>("treevMain");
    QMdiSubWindow* frame = ui_->mdiArea->activeSubWindow();
    QWidget* page = frame ? frame->widget() : nullptr;
    // Without focus in the tree, or with no active page, F6 always lands in the tree.
    if (!tree->hasFocus() || !page) {
        tree->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    // The page's remembered focus widget is preferred; else the first descendant in the focus
    // chain that is visible, enabled and takes Tab. With none, the focus stays put.
    QWidget* target = page->focusWidget();
    // The walk stops on coming back to the page itself.
    for (QWidget* w = page->nextInFocusChain(); !target && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            target = w;
        }
    }
    if (target) {
        target->setFocus(Qt::ShortcutFocusReason);
    }
}

QMdiSubWindow* mdifrmMain::closeWindow(const QString& name) {
    const auto it = windows_.find(name);
    if (it == windows_.end()) {
        return nullptr;
    }
    if (it->frame) {
        QMdiSubWindow* frame = it->frame;
        // The frame is returned so closeEvent can skip it when it closes the remaining frames.
        frame->close();
        return frame;
    }
    // A window without a frame closes the widget directly and returns nullptr.
    if (it->widget) {
        it->widget->close();
    }
    return nullptr;
}

// ---- commands ----

void mdifrmMain::onMenu(QAction* item, const char* label, std::function<void()> command) {
    // label points to a string literal given by each caller; each trigger runs the command under
    // guard with that label, inside keepingFocus.
    connect(item, &QAction::triggered, this, [this, label, command = std::move(command)] {
        keepingFocus([&] { guard(ws_.log, label, command); });
    });
}

void mdifrmMain::keepingFocus(const std::function<void()>& command) {
    // A QPointer, so a widget destroyed by the command reads as null afterwards.
    const QPointer<QWidget> before = lastFocus_;
    command();
    restoreFocus(before);
}

void mdifrmMain::restoreFocus(QWidget* before) {
    QWidget* now = focusWidget();
    // Focus is given back only when it was lost or went to the menu bar; a command that moved it
    // elsewhere, such as to an opened window, keeps that.
    if (before && before->isVisible() && before->isEnabled() && (!now || now == ui_->menuBar)) {
        before->setFocus(Qt::OtherFocusReason);
    }
}

bool mdifrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Qt leaves the bar waiting for a letter with nothing marked on it, and the next Down
        // opens a menu. Once the menu has closed, the bar's own Esc ends that.
        QMetaObject::invokeMethod(
            this,
            [this] {
                QKeyEvent leave(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(ui_->menuBar, &leave);
                restoreFocus(lastFocus_);
            },
            Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(watched, event);
}

void mdifrmMain::connectCommands() {
    // Each file command first commits a pending edit, so it lands in the history before the image
    // is replaced or saved.
    const auto fileNew = [this] {
        finishEdit();
        NewFile(ws_, services_);
        showFileName();
    };
    const auto fileOpen = [this] {
        finishEdit();
        OpenFile(ws_, services_);
        showFileName();
    };
    const auto fileSave = [this] {
        finishEdit();
        activateWindow();
        SaveFile(ws_, services_);
        showFileName();
    };
    onMenu(ui_->mnuFileNew, "mdifrmMain->mnuFileNew_Click", fileNew);
    onMenu(ui_->mnuFileOpen, "mdifrmMain->mnuFileOpen_Click", fileOpen);
    onMenu(ui_->mnuFileSave, "mdifrmMain->mnuFileSave_Click", fileSave);
    onMenu(ui_->mnuFileSaveAs, "mdifrmMain->mnuFileSaveAs_Click", [this] {
        finishEdit();
        SaveAsFile(ws_, services_);
        showFileName();
    });
    onMenu(ui_->mnuImportChannels, "mdifrmMain->mnuImportChannels_Click", [this] {
        // Refused while the lock forbids importing; the status panel shows why.
        if (lockRefuses(ws_, ChGridAction::Import)) {
            showLockRefusal();
            return;
        }
        // The text returned on success goes to the status panel.
        if (const auto applied = importChannelList(ws_, services_, this)) {
            statusNotice_->setText(qs(*applied));
        }
    });
    onMenu(ui_->mnuExportChannels, "mdifrmMain->mnuExportChannels_Click", [this] {
        QtChListSaveDialog dialog(this);
        exportChannelList(ws_, dialog, services_.messages);
    });
    onMenu(ui_->mnuExit, "mdifrmMain->mnuExit_Click", [this] { ExitSoft(); });
    onMenu(mnuEditUndo_, "mdifrmMain->mnuEditUndo_Click", [this] { undo(); });
    onMenu(mnuEditRedo_, "mdifrmMain->mnuEditRedo_Click", [this] { redo(); });
    onMenu(ui_->mnuReadFre, "mdifrmMain->mnuReadFre_Click", [this] { readFre(); });
    onMenu(mnuCompareFile_, "mdifrmMain->mnuCompareFile_Click", [this] {
        finishEdit();
        // commands_ is filled by setCommands; an empty callback leaves the item doing nothing
        // beyond finishEdit.
        if (commands_.compareFile) {
            commands_.compareFile();
        }
    });
    onMenu(mnuCompareRadio_, "mdifrmMain->mnuCompareRadio_Click", [this] {
        finishEdit();
        if (commands_.compareRadio) {
            commands_.compareRadio();
        }
    });
    onMenu(ui_->mnuWriteFre, "mdifrmMain->mnuWriteFre_Click", [this] { writeFre(); });
    onMenu(ui_->mnuCommunicate, "mdifrmMain->mnuCommunicate_Click", [this] { communicate(); });
    onMenu(ui_->mnuPrintFile, "mdifrmMain->mnuPrintFile_Click", [this] { printFile(); });
    onMenu(ui_->mnuAboutSoft, "mdifrmMain->mnuAboutSoft_Click", [this] { aboutSoft(); });
    // Help and the lock items carry their own guard and labels, so they bypass onMenu and its
    // focus handling.
    connect(ui_->mnuHelpTopic, &QAction::triggered, this, &mdifrmMain::Help);
    connect(ui_->mnuChLock, &QAction::triggered, this,
            [this] { mnuChLock_Click("mdifrmMain->mnuChLock_Click"); });
    connect(ui_->mnuPopChLock, &QAction::triggered, this,
            [this] { mnuChLock_Click("mdifrmMain->mnuPopChLock_Click"); });
    onMenu(ui_->mnuTreeView, "mdifrmMain->mnuTreeView_Click", [this] {
        tree_->show();
        ui_->tdockTreeView->show();
    });
    onMenu(ui_->mnuShowErr, "mdifrmMain->mnuShowErr_Click", [this] {
        notice_->show();
        ui_->tdockTreeView->show();
    });

    languageItems_ = new QActionGroup(this);
    // Exclusive, so checking one language unchecks the others; checkLanguageItem puts the marks
    // back after a choice.
    languageItems_->setExclusive(true);
    const std::pair<QAction*, int> languages[] = {{ui_->mnuLangSel0, lang::SimplifiedChinese},
                                                  {ui_->mnuLangSel1, lang::TraditionalChinese},
                                                  {ui_->mnuLangSel2, lang::English}};
    for (auto [item, code] : languages) {
        languageItems_->addAction(item);
        // code is copied into the lambda, so each item keeps its own language.
        connect(item, &QAction::triggered, this, [this, code = code] { languageChosen(code); });
    }
    comCommun_->setPortDialog([this] { showPortDialog(ws_, *comCommun_, this); });
    comCommun_->setMessageBoxes(&services_.messages);

    // Keyed by button object name; a button whose name is missing here does nothing.
    toolCommands_ = {
        {"FileNew", fileNew},
        {"FileOpen", fileOpen},
        {"FileSave", fileSave},
        {"EditUndo", [this] { undo(); }},
        {"EditRedo", [this] { redo(); }},
        {"Read", [this] { readFre(); }},
        {"Write", [this] { writeFre(); }},
        {"Com", [this] { communicate(); }},
        {"Print", [this] { printFile(); }},
        {"Help", [this] { Help(); }},
        {"Exit", [this] { ExitSoft(); }},
    };
    connect(ui_->tlbmdifrmMain, &QToolBar::actionTriggered, this,
            &mdifrmMain::tlbmdifrmMain_ButtonClick);
}

// Runs under the same guard and focus handling as the menu items.
void mdifrmMain::tlbmdifrmMain_ButtonClick(QAction* button) {
    keepingFocus([&] {
        guard(ws_.log, "mdifrmMain->tlbmdifrmMain_ButtonClick", [&] {
            const auto it = toolCommands_.constFind(button->objectName());
            if (it != toolCommands_.constEnd()) {
                (*it)();
            }
        });
    });
}

void mdifrmMain::ExitSoft() {
    // close() sends the window through closeEvent, which asks before anything closes.
    guard(ws_.log, "mdifrmMain->ExitSoft", [&] { close(); });
}

void mdifrmMain::Help() {
    guard(ws_.log, "mdifrmMain->Help", [&] {
        // Without the language's help file the user guide opens instead; without either,
        // nothing opens.
        const std::optional<std::filesystem::path> file = helpDocument(
            programFolder_, ws_.LanguageCode, RQ810_GUIDE_FROM_PROGRAM, RQ810_SOURCE_GUIDE);
        // With no program to open it, the user is told where the guide lies.
        if (file && !openDocument_(QUrl::fromLocalFile(qtPathText(*file)))) {
            // Reached only when a document exists and the opener returned false: the user is shown
            // its path instead.
            services_.messages.show(
                ws_.SoftFaceText[text::NoticeTitle],
                fillIn(ws_.SoftFaceText[GuideWithoutOpenerEntry], {utf8Of(*file)}),
                MsgIcon::Information, MsgButtons::Ok);
        }
    });
}

void mdifrmMain::setProgramFolder(std::filesystem::path folder) {
    programFolder_ = std::move(folder);
}

void mdifrmMain::setDocumentOpener(std::function<bool(const QUrl&)> opener) {
    openDocument_ = std::move(opener);
}

void mdifrmMain::readFre() {
    finishEdit();
    if (commands_.read) {
        commands_.read();
    }
}

void mdifrmMain::writeFre() {
    finishEdit();
    if (commands_.write) {
        commands_.write();
    }
}

void mdifrmMain::communicate() {
    // The COM panel is refreshed after the port command, which may change ComPortNo.
    if (commands_.port) {
        commands_.port();
    }
    showComPort();
}

void mdifrmMain::printFile() {
    if (commands_.print) {
        commands_.print();
    }
}

void mdifrmMain::showComPort() {
    statusCom_->setText(QStringLiteral("COM%1").arg(ws_.ComPortNo));
}

void mdifrmMain::aboutSoft() {
    // The dialog is modal: exec blocks until it is closed, and it is destroyed on return.
    frmAboutSoft about(ws_, this);
    windows_["frmAboutSoft"].widget = &about;
    about.exec();
}

// ---- the channel interface lock ----

void mdifrmMain::mnuChLock_Click(std::string_view label) {
    // lock_ is told whether its item is visible before each call, and may rewrite the status text,
    // which is read out and written back.
    lock_.itemShown = ui_->mnuChLock->isVisible();
    std::string panel = statusNotice_->text().toStdString();
    const ChLockChange change = lock_.command(ws_, panel, label);
    statusNotice_->setText(qs(panel));
    ui_->mnuChLock->setChecked(lock_.checked());
    syncBlinkTimer();
    // true only when this command locked the interface.
    emit channelInterfaceLocked(change == ChLockChange::Locked);
}

void mdifrmMain::tmrChLock_Timer() {
    lock_.itemShown = ui_->mnuChLock->isVisible();
    std::string panel = statusNotice_->text().toStdString();
    lock_.tick(ws_, panel);
    statusNotice_->setText(qs(panel));
    syncBlinkTimer();
}

void mdifrmMain::tmrChLockBlink_Timer() {
    lock_.itemShown = ui_->mnuChLock->isVisible();
    std::string panel = statusNotice_->text().toStdString();
    lock_.blinkTick(ws_, panel);
    statusNotice_->setText(qs(panel));
}

void mdifrmMain::showLockRefusal() {
    statusNotice_->setText(qs(ws_.SoftFaceText[ChLockLockedEntry]));
}

void mdifrmMain::syncBlinkTimer() {
    // The blink timer runs only while the lock blinks; a running timer is not restarted, so its
    // phase is kept.
    if (!lock_.blinkRunning()) {
        tmrChLockBlink_->stop();
    } else if (!tmrChLockBlink_->isActive()) {
        tmrChLockBlink_->start();
    }
}

// ---- closing ----

void mdifrmMain::closeEvent(QCloseEvent* event) {
    bool closing = false;
    guard(ws_.log, "mdifrmMain->MDIForm_QueryUnload", [&] {
        // A first start sets quitWithoutAsking, which also skips committing edits here.
        if (!ws_.quitWithoutAsking) {
            finishEdit();
        }
        // exitAnswered_ is set by languageChosen when the user already agreed to quit; otherwise
        // ExitAllowed asks, and a refusal leaves closing false.
        if (!exitAnswered_ && !ExitAllowed(ws_, services_)) {
            return;
        }
        // Set before any window closes, so EditorWindow::closeEvent accepts instead of hiding.
        ws_.AppClosing = true;
        closing = true;
        QList<QMdiSubWindow*> done;
        for (std::string_view name : exitCloseOrder()) {
            done << closeWindow(qs(name));
        }
        // The windows not in the order go with the main window.
        for (QMdiSubWindow* frame : ui_->mdiArea->subWindowList()) {
            if (!done.contains(frame)) {
                frame->close();
            }
        }
    });
    // The timers stop only when the window really closes; a refused exit leaves them running.
    if (closing) {
        tmrChLock_->stop();
        tmrChLockBlink_->stop();
        event->accept();
    } else {
        event->ignore();
    }
}

// ---- start-up and workspace events ----

void mdifrmMain::languageRead() {
    // Called by runStartup right after the language is read, before the catalogue texts are
    // loaded.
    checkLanguageItem();
    installQtTranslations(ws_.LanguageCode);
}

void mdifrmMain::dockNavigation() {
    tree_->Form_Load();
    // The designed width, wider where the fonts in use need it to show every caption whole.
    resizeDocks({ui_->tdockTreeView}, {std::max(TreePaneWidth, tree_->preferredWidth())},
                Qt::Horizontal);
}

void mdifrmMain::applyMainWindowTexts() {
    // caption_ is kept for showFileName, which builds the whole title from it.
    const MainWindowFace face =
        SetSoftFace(ws_.SoftFaceText, ws_.ComPortNo, FileNamePanelText(ws_), ws_.log);
    // The modified mark stands where Qt puts it.
    caption_ = qs(face.title);
    showFileName();
    mnuEdit_->setTitle(qs(ws_.SoftFaceText[EditMenuEntry]));
    editUndo_->setText(qs(ws_.SoftFaceText[UndoButtonEntry]));
    editRedo_->setText(qs(ws_.SoftFaceText[RedoButtonEntry]));
    mnuCompareFile_->setText(qs(ws_.SoftFaceText[cmptext::CompareWithFile]));
    mnuCompareRadio_->setText(qs(ws_.SoftFaceText[cmptext::CompareWithRadio]));
    nameHistorySteps();
    for (const auto& [name, caption] : face.menuItems) {
        // Each name is looked up as a menu first, then as an action.
        if (auto* menu = findChild<QMenu*>(qs(name))) {
            menu->setTitle(qs(caption));
        } else if (auto* item = findChild<QAction*>(qs(name))) {
            item->setText(qs(caption));
        }
    }
    // A menu whose Chinese caption has no letter takes its English one. A hidden menu takes none:
    // the bar would still count its letter, and a control's press of the same letter would only
    // move the focus.
    for (QAction* menu : ui_->menuBar->actions()) {
        if (!menu->isVisible()) {
            menu->setText(withoutMnemonic(menu->text()));
        } else if (mnemonicLetter(menu->text()).isNull()) {
            // Example: a Chinese caption without a marked letter is looked up in the catalogue;
            // the marked letter of its English text is added to the Chinese caption.
            const QChar letter = mnemonicLetter(qs(englishCaptionOf(menu->text().toStdString())));
            if (!letter.isNull()) {
                menu->setText(withMnemonic(menu->text(), letter));
            }
        }
    }
    for (const auto& [key, caption] : face.toolButtons) {
        if (auto* button = findChild<QAction*>(qs(key))) {
            button->setText(qs(caption));
        }
    }
    statusNotice_->setText(qs(face.statusNotice));
    statusCom_->setText(qs(face.statusCom));
    statusAddress_->setText(qs(face.statusAddress));
}

PortProbe* mdifrmMain::portProbe() {
    return comCommun_.get();
}

// Blocks the calling thread in msleep with no event processing meanwhile.
void mdifrmMain::pause(int ms) {
    DelayNms(ms);
    QThread::msleep(static_cast<unsigned long>(ms));
}

void mdifrmMain::showRadioInformation() {
    // The last start-up step opens the RadioInfo node.
    openNode("RadioInfo");
}

void mdifrmMain::imageDistributed() {
    showFileName();
}

void mdifrmMain::imageRenewed() {
    showFileName();
    guard(ws_.log, "modChMem->ClearEmbedInfo", [&] {
        // Loaded with every new image unless it is open already; it shows itself minimised.
        if (registeredWindow("frmEmbedInfo")) {
            return;
        }
        if (Registered* entry = liveWindow("frmEmbedInfo")) {
            // liveWindow has just placed it, so the frame exists.
            entry->frame->showMinimized();
        }
    });
}

void mdifrmMain::showFileName() {
    statusAddress_->setText(qs(FileNamePanelText(ws_)));
    // The platform's form: the document with its modified mark, then the tool.
    setWindowTitle(qs(DocumentName(ws_)) + QStringLiteral("[*] - ") + caption_);
    if (const std::optional<std::filesystem::path> file = imageFile(ws_)) {
        // Each refresh records the current image file among the recent files, then rebuilds the
        // menu.
        RememberRecentFile(ws_, *file);
    }
    showRecentFiles();
}

void mdifrmMain::showRecentFiles() {
    const std::vector<std::filesystem::path> files = RecentFiles(ws_);
    // The menu is rebuilt only when the list changed or no items are shown.
    if (files == recentShown_ && !recentItems_.isEmpty()) {
        return;
    }
    recentShown_ = files;
    for (QAction* item : recentItems_) {
        // The item may be the one being triggered: it goes later, its name now.
        item->setObjectName(QString());
        ui_->mnuFile->removeAction(item);
        item->deleteLater();
    }
    recentItems_.clear();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::filesystem::path& file = files[i];
        // Numbered from 1 with that digit as mnemonic; only the file name shows, while the full
        // path goes to the tooltip and status tip.
        auto* item = new QAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(qs(escapeControls(utf8Of(file.filename())))),
            this);
        item->setObjectName(QStringLiteral("mnuRecentFile_%1").arg(i));
        item->setToolTip(qs(escapeControls(utf8Of(file))));
        item->setStatusTip(item->toolTip());
        ui_->mnuFile->insertAction(recentSeparator_, item);
        // The path is copied into the lambda, so a later rebuild does not change what the item
        // opens.
        connect(item, &QAction::triggered, this, [this, file] { openRecentFile(file); });
        recentItems_ << item;
    }
}

void mdifrmMain::openRecentFile(const std::filesystem::path& file) {
    guard(ws_.log, "mdifrmMain->OpenFile", [&] {
        finishEdit();
        OpenRecentFile(ws_, services_, file);
        showFileName();
    });
}

namespace {

// One local data file offered for copying.
bool droppableDataFile(const QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // Copy must be offered, exactly one URL, a local file, and a suffix equal to DatFileSuffix
    // ignoring case; the suffix is the part after the last dot only.
    return (event->possibleActions() & Qt::CopyAction) && urls.size() == 1 &&
           urls[0].isLocalFile() &&
           QFileInfo(urls[0].toLocalFile()).suffix().compare(DatFileSuffix, Qt::CaseInsensitive) ==
               0;
}

}  // namespace

void mdifrmMain::dragEnterEvent(QDragEnterEvent* event) {
    // Anything else is left ignored, so the cursor shows no drop.
    if (droppableDataFile(event)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void mdifrmMain::dragMoveEvent(QDragMoveEvent* event) {
    if (droppableDataFile(event)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void mdifrmMain::dropEvent(QDropEvent* event) {
    if (!droppableDataFile(event)) {
        event->ignore();
        return;
    }
    // The URL is taken before the drop is accepted; opening runs under the same guard label as
    // File > Open.
    const QList<QUrl> urls = event->mimeData()->urls();
    event->setDropAction(Qt::CopyAction);
    event->accept();
    guard(ws_.log, "mdifrmMain->OpenFile", [&] {
        finishEdit();
        OpenChosenFile(ws_, services_, urls[0].toLocalFile().toStdString());
        showFileName();
    });
}

void mdifrmMain::checkLanguageItem() {
    // A code that matches none of the three leaves every item unchecked.
    ui_->mnuLangSel0->setChecked(ws_.LanguageCode == lang::SimplifiedChinese);
    ui_->mnuLangSel1->setChecked(ws_.LanguageCode == lang::TraditionalChinese);
    ui_->mnuLangSel2->setChecked(ws_.LanguageCode == lang::English);
}

void mdifrmMain::languageChosen(int code) {
    finishEdit();
    // SelectLanguage runs the callback when the change needs an exit; once the user agrees,
    // exitAnswered_ lets closeEvent skip its own question, and is cleared again after close().
    SelectLanguage(ws_, services_.messages, code, [this] {
        if (!ExitAfterLanguageChange(ws_, services_)) {
            return;
        }
        exitAnswered_ = true;
        close();
        exitAnswered_ = false;
    });
    // The exclusive group left the clicked item checked; this puts the marks back to the language
    // in force.
    checkLanguageItem();
}

void mdifrmMain::editHistoryChanged() {
    EditHistory& history = ws_.history();
    // An undone change of band brings the file back with the bytes.
    showFileName();
    showModified();
    for (QAction* item : {mnuEditUndo_, editUndo_}) {
        item->setEnabled(history.canUndo());
    }
    for (QAction* item : {mnuEditRedo_, editRedo_}) {
        item->setEnabled(history.canRedo());
    }
    nameHistorySteps();
}

// The Edit menu's items and the buttons' tooltips name the step they would take back or do again.
void mdifrmMain::nameHistorySteps() {
    const struct {
        QAction* item;
        QAction* button;
        bool redo;
        int itemEntry;
        int buttonEntry;
        int namedEntry;
    } moves[] = {
        {mnuEditUndo_, editUndo_, false, UndoItemEntry, UndoButtonEntry, text::UndoNamed},
        {mnuEditRedo_, editRedo_, true, RedoItemEntry, RedoButtonEntry, text::RedoNamed},
    };
    for (const auto& move : moves) {
        const QString item = qs(ws_.SoftFaceText[move.itemEntry]);
        // Each direction names its next step; with no step, or a step without a name, the plain
        // text and the button's plain tooltip are used.
        const EditStep* next = ws_.history().nextStep(move.redo);
        const std::string name = next ? describeStep(*next, ws_.SoftFaceText).name : std::string();
        if (name.empty()) {
            move.item->setText(item);
            move.button->setToolTip(qs(ws_.SoftFaceText[move.buttonEntry]));
            continue;
        }
        const QString named = qs(fillIn(ws_.SoftFaceText[move.namedEntry], {name}));
        // The named text keeps the mnemonic letter of the plain item text.
        move.item->setText(withMnemonic(named, mnemonicLetter(item)));
        move.button->setToolTip(named);
    }
}

// After an undo or a redo the window that shows the step comes forward, unless it is in front.
void mdifrmMain::bringForward(const std::string& treeKey) {
    const std::optional<NodeTarget> target = nodeTarget(treeKey);
    if (!target) {
        return;
    }
    const auto it = windows_.constFind(qs(target->window));
    // A window visible, not minimised and active counts as in front; anything else is opened again
    // through openNode.
    const bool inFront = it != windows_.constEnd() && it->frame && it->frame->isVisible() &&
                         !it->frame->isMinimized() && ui_->mdiArea->activeSubWindow() == it->frame;
    if (!inFront) {
        openNode(qs(treeKey));
    }
}

// A maximised inner window hands its own modified flag to the frame's title, so every inner
// window carries the workspace's.
void mdifrmMain::showModified() {
    // Every frame gets the flag, so the title of whichever frame is maximised shows it.
    const bool modified = ws_.history().modified(ws_);
    for (QMdiSubWindow* frame : ui_->mdiArea->subWindowList()) {
        frame->setWindowModified(modified);
    }
    setWindowModified(modified);
}

void mdifrmMain::finishEdit() {
    guard(ws_.log, "mdifrmMain->FinishEdit", [&] {
        QWidget* focused = QApplication::focusWidget();
        // Taking the focus from a line edit inside this window makes it finish its edit, so commit
        // below sees the value.
        if (qobject_cast<QLineEdit*>(focused) && isAncestorOf(focused)) {
            focused->clearFocus();
        }
        ws_.history().commit(ws_);
    });
}

void mdifrmMain::undo() {
    finishEdit();
    if (lockRefuses(ws_, HistoryMove::Undo)) {
        showLockRefusal();
        return;
    }
    const EditStep* next = ws_.history().nextStep(false);
    // The step's window is read before undo, since afterwards that step is no longer the next one
    // to undo.
    const std::string window = next ? describeStep(*next, ws_.SoftFaceText).treeKey : std::string();
    // The window comes forward only when the undo took effect.
    if (ws_.history().undo(ws_)) {
        bringForward(window);
    }
}

void mdifrmMain::redo() {
    finishEdit();
    if (lockRefuses(ws_, HistoryMove::Redo)) {
        showLockRefusal();
        return;
    }
    const EditStep* next = ws_.history().nextStep(true);
    // Read before redo for the same reason as in undo.
    const std::string window = next ? describeStep(*next, ws_.SoftFaceText).treeKey : std::string();
    if (ws_.history().redo(ws_)) {
        bringForward(window);
    }
}

void mdifrmMain::openAtStart(const std::filesystem::path& file) {
    guard(ws_.log, "mdifrmMain->OpenFile", [&] {
        // No pending edit exists yet at start, so there is no finishEdit; the path goes over as
        // UTF-8 text.
        OpenFileNamed(ws_, services_, utf8Of(file));
        showFileName();
    });
}

}  // namespace rq810
