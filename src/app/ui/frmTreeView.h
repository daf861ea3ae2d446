#pragma once
// The navigation tree: one node per editor and tab. A click colours the node and asks the main
// window to open what the node names.

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

#include "workspace/workspace.h"

class QTreeWidgetItem;

namespace Ui {
class frmTreeView;
}

namespace rq810 {

class frmTreeView : public QWidget {
    Q_OBJECT
  public:
    // open receives the key of a clicked node.
    frmTreeView(Workspace& ws, std::function<void(const QString&)> open, QWidget* parent = nullptr);
    ~frmTreeView() override;

    // Builds the tree from the catalogue in force.
    void Form_Load();
    // The active window's nodes: for the key of a window, its node red; for the key of a tab,
    // its window's node red and the tab's node dark red. Every other node black.
    void colourNode(const QString& key);
    QTreeWidgetItem* node(const QString& key) const;
    // The width that shows every caption of the expanded tree whole.
    int preferredWidth() const;

  signals:
    // Enter or a double-click on a node: after the node opened, the keys go to its page.
    void nodeEntered(const QString& key);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void InitRadioSet();
    void InitRadioSetTreeView();
    void treevMain_NodeClick(QTreeWidgetItem* item);
    void enterNode(QTreeWidgetItem* item);
    // These nodes in their colours, every other node black.
    void colourOnly(const std::map<QTreeWidgetItem*, QColor>& coloured);

    std::unique_ptr<Ui::frmTreeView> ui_;
    Workspace& ws_;
    std::function<void(const QString&)> open_;
    // The key the active window announced last, and whether one was announced since a click.
    QString announcedKey_;
    bool announced_ = false;
};

}  // namespace rq810
