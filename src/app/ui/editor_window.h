#pragma once
// Base of the windows the navigation tree opens inside the main window. Until the exit is
// confirmed a close only hides the window, so it keeps its state and reopens as it was.

#include <QString>
#include <QWidget>

#include "image/workspace.h"

namespace rq810 {

class EditorWindow : public QWidget {
    Q_OBJECT
  public:
    // closeLabel is the label a failure to hide is reported with ("frmSysSet->Form_QueryUnload").
    EditorWindow(Workspace& ws, QString closeLabel, QWidget* parent = nullptr);

    // Selects a tab for the navigation tree; windows without tabs ignore it.
    virtual void selectTab(int index);

  signals:
    // The window became active or a tab was clicked: the tree colours the node with this key.
    void treeNodeActivated(const QString& key);

  protected:
    void closeEvent(QCloseEvent* event) override;
    Workspace& ws_;

  private:
    QString closeLabel_;
};

}  // namespace rq810
