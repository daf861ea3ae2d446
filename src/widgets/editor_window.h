#pragma once
// Base of the windows the navigation tree opens inside the main window. Until the exit is
// confirmed a close only hides the window, so it keeps its state and reopens as it was. Whenever
// the window becomes active it tells the tree which node it stands for.

#include <QPointer>
#include <QString>
#include <QWidget>

#include "workspace/workspace.h"

#include <span>

class QMdiSubWindow;
class QTabWidget;

namespace rq810 {

class EditorWindow : public QWidget {
    Q_OBJECT
  public:
    // closeLabel is the label a failure to hide is reported with ("frmSysSet->Form_QueryUnload");
    // activateLabel the one a failure to colour the tree is reported with.
    EditorWindow(Workspace& ws, QString closeLabel, QString activateLabel,
                 QWidget* parent = nullptr);

    // Selects a tab for the navigation tree; windows without tabs ignore it.
    virtual void selectTab(int index);
    // The tree node the window stands for now; for a window with tabs, its current tab's node.
    virtual QString currentTreeKey() const = 0;
    // Where the keys go when the tree enters the window: the first field in Tab order on the
    // page shown, unless the window names another.
    virtual QWidget* firstControl() const;

  signals:
    // The window became active or a tab was clicked: the tree colours the node with this key.
    void treeNodeActivated(const QString& key);
    // The channel interface lock refused what the user tried; the main window says so.
    void channelLockRefused();

  protected:
    // Emits treeNodeActivated for the current node; tab handlers call it too.
    void announceTreeNode();
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    Workspace& ws_;

  private:
    QString closeLabel_;
    QString activateLabel_;
    bool stepsMarked_ = false;
    // Inside the main window the frame around this widget is what gets activated.
    QPointer<QMdiSubWindow> frame_;
};

// The first field in window's Tab order that can take the keys now (tabs left out, a push button
// only where no field can); nullptr when none can.
QWidget* firstControlOf(const QWidget* window);

// For windows with tabs: selects a tab that exists, and names the node of the current tab (the
// first tab's node when none is current).
void selectExistingTab(QTabWidget* tabs, int index);
QString treeKeyOfTab(const QTabWidget* tabs, std::span<const char* const> keys);

}  // namespace rq810
