#pragma once
// The main frame: menus, toolbar, status bar, the docked navigation tree and the inner area in
// which the editing windows open maximised. Its load handler runs start-up; its close asks once
// and then closes every window in a fixed order.

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "app/channel_lock.h"
#include "base/platform.h"
#include "workspace/startup.h"
#include "workspace/workspace.h"

class QAction;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QTimer;
class QUrl;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMoveEvent;

namespace Ui {
class mdifrmMain;
}

namespace rq810 {

class ComPort;
class EditorWindow;
class frmShowErr;
class frmTreeView;

class mdifrmMain : public QMainWindow, private StartupHooks, private WorkspaceObserver {
    Q_OBJECT
  public:
    mdifrmMain(Workspace& ws, Services services, QWidget* parent = nullptr);
    ~mdifrmMain() override;

    // The load handler: runs start-up. FirstStartQuit means the tool ends without a window.
    StartOutcome Form_Load();
    // The designed size within the screen's available area, frame included, centred; nothing of
    // a previous run is kept. Run again once shown, when the window system's frame is known.
    void centreOnScreen();

    // Windows are known by their names ("frmSysSet", "frmChMem", ...); the navigation tree and
    // the exit order refer to them by these names.
    //
    // A window of the inner area, built by the caller: the tree opens it, the exit closes it.
    void registerEditor(const QString& name, EditorWindow* window);
    // A window of the inner area built on its first use. With destroyOnClose a close destroys
    // it and the next use builds it again.
    void registerEditor(const QString& name, std::function<QWidget*()> build,
                        bool destroyOnClose = false);
    // A window outside the inner area (read/write window, port dialog, memory viewer, part-fill
    // dialog): the exit closes it in its turn.
    void registerWindow(const QString& name, QWidget* window);
    // The live window registered under name; nullptr when it does not exist (now).
    QWidget* registeredWindow(const QString& name) const;

    // Commands carried out by other windows. Read and Write prepare the read/write window and
    // show it modally; Port shows the port dialog modally (panel 2 is refreshed afterwards); Print
    // asks what to print and shows the print preview. Compare with File and Compare with Radio
    // open the comparison window on another image; the document is not replaced.
    struct Commands {
        std::function<void()> read;
        std::function<void()> write;
        std::function<void()> port;
        std::function<void()> print;
        std::function<void()> compareFile;
        std::function<void()> compareRadio;
    };
    void setCommands(Commands commands);

    // Opens what a tree node names (also "EmbedInfo"): show, maximise, select the tab.
    void openNode(const QString& key);
    // Status panel 2: "COM" and the port in force.
    void showComPort();
    // Where the help files are looked for; the executable's folder unless set.
    void setProgramFolder(std::filesystem::path folder);
    // What opens the help document; the desktop's opener unless set. False when nothing opened it.
    void setDocumentOpener(std::function<bool(const QUrl&)> opener);
    // A data file named on the command line: opened with the checks of File > Open.
    void openAtStart(const std::filesystem::path& file);
    // Ends the edit in progress (a text box that still has the focus stores its value) and
    // records the user's edits as a step; every command that saves, replaces, undoes or
    // redoes runs it first.
    void finishEdit();

    Workspace& workspace() { return ws_; }
    frmShowErr* noticeWindow() { return notice_.get(); }
    // The serial port object of the tool (comCommun): probes and transfers share it.
    ComPort& comCommun() { return *comCommun_; }
    frmTreeView* treeWindow() { return tree_; }
    QMdiArea* mdiArea() const;
    const ChannelLock& channelLock() const { return lock_; }

  signals:
    // The lock command ran: true when the channel interface is now locked. false also when the
    // command ran without its item shown, which only restores the grid's highlight colour.
    void channelInterfaceLocked(bool locked);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // A data file dropped on the window opens as File > Open would open it.
    // The file is only read: the drop is always a copy, never a move that a file manager would
    // complete by removing the user's file.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Esc in one of the menu bar's menus leaves the bar as well.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Registered {
        QPointer<QWidget> widget;
        QPointer<QMdiSubWindow> frame;
        std::function<QWidget*()> build;
        bool destroyOnClose = false;
    };

    // StartupHooks
    void languageRead() override;
    void dockNavigation() override;
    void applyMainWindowTexts() override;
    PortProbe* portProbe() override;
    void pause(int ms) override;
    void showRadioInformation() override;
    // WorkspaceObserver
    void imageDistributed() override;
    void imageRenewed() override;
    void editHistoryChanged() override;

    void connectCommands();
    void buildEditMenu();
    void buildCompareItems();
    void showModified();
    void undo();
    void redo();
    void nameHistorySteps();
    void bringForward(const std::string& treeKey);
    void onMenu(QAction* item, const char* label, std::function<void()> command);
    // Runs a command and gives the keys back to the control that held them, when the command
    // (a dialog, an edit it ended) left none in the window.
    void keepingFocus(const std::function<void()>& command);
    void restoreFocus(QWidget* before);
    // After the tree entered a node: the keys go to the first control of its page.
    void enterPage(const QString& key);
    void tlbmdifrmMain_ButtonClick(QAction* button);
    void ExitSoft();
    void Help();
    void readFre();
    void writeFre();
    void communicate();
    void printFile();
    void aboutSoft();
    void mnuChLock_Click(std::string_view label);
    void tmrChLock_Timer();
    void tmrChLockBlink_Timer();
    void syncBlinkTimer();
    // The lock refused an action: status panel 1 says "Interface Locked".
    void showLockRefusal();

    Registered* liveWindow(const QString& name);
    void placeInArea(Registered& entry);
    // F6: from the page shown to the navigation tree and back.
    void switchPane();
    // The frame it closed, if the window lives in the inner area.
    QMdiSubWindow* closeWindow(const QString& name);
    // Panel 3, the title and the recent files after the image or its file changed.
    void showFileName();
    void showRecentFiles();
    void openRecentFile(const std::filesystem::path& file);
    void checkLanguageItem();
    void languageChosen(int code);

    std::unique_ptr<Ui::mdifrmMain> ui_;
    Workspace& ws_;
    Services services_;
    Commands commands_;
    std::unique_ptr<frmShowErr> notice_;
    frmTreeView* tree_;
    QLabel* statusNotice_;
    QLabel* statusCom_;
    QLabel* statusAddress_;
    QActionGroup* languageItems_;
    std::unique_ptr<ComPort> comCommun_;
    QTimer* tmrChLock_;
    QTimer* tmrChLockBlink_;
    ChannelLock lock_;
    QMap<QString, Registered> windows_;
    QMap<QString, std::function<void()>> toolCommands_;
    QMenu* mnuEdit_ = nullptr;
    QAction* mnuEditUndo_ = nullptr;
    QAction* mnuEditRedo_ = nullptr;
    QAction* mnuCompareFile_ = nullptr;
    QAction* mnuCompareRadio_ = nullptr;
    QAction* editUndo_ = nullptr;
    QAction* editRedo_ = nullptr;
    // Set while a close follows the questions a change of language asked.
    bool exitAnswered_ = false;
    QString caption_;
    QList<QAction*> recentItems_;
    std::vector<std::filesystem::path> recentShown_;
    QAction* recentSeparator_ = nullptr;
    std::function<bool(const QUrl&)> openDocument_;
    QSize designedSize_;
    bool fittedInFrame_ = false;
    std::filesystem::path programFolder_;
    // The control of this window that last held the keys, the menu bar left out.
    QPointer<QWidget> lastFocus_;
};

}  // namespace rq810
