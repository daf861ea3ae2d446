#pragma once
// The comparison window: what differs between the document and another image, field by field,
// filtered by area, with the other's values taken into the document on request. After a take the
// rows taken stay selected while they still differ, and Take waits for another selection.

#include <QString>
#include <QWidget>
#include <vector>

#include "compare/image_compare.h"
#include "image/memory_image.h"
#include "workspace/workspace.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace rq810 {

class frmCompare : public QWidget, public WorkspaceObserver {
    Q_OBJECT
  public:
    // otherName names the other image in the title: a file's path or the radio's port.
    frmCompare(Workspace& ws, const MemoryImage& other, QString otherName,
               QWidget* parent = nullptr);
    ~frmCompare() override;

    // Compares again and shows the entries of the area chosen.
    void refresh();
    // The entries shown, in table order.
    const std::vector<CompareEntry>& shownEntries() const { return shown_; }

    void imageDistributed() override { refresh(); }
    void imageRenewed() override { refresh(); }
    void workingCopiesRestored() override { refresh(); }
    void editHistoryChanged() override { refresh(); }

  signals:
    // A channel entry was double-clicked: the channel editor shows this record.
    void showChannel(int recordIndex);

  private:
    void applyTexts();
    void fillTable();
    void cmdTakeOther_Click();
    void grdCompare_DblClick(int row);
    void selectionChanged();
    void enableTake();

    Workspace& ws_;
    const MemoryImage other_;
    const QString otherName_;
    std::vector<CompareEntry> entries_;
    std::vector<CompareEntry> shown_;
    QComboBox* cboArea_ = nullptr;
    QCheckBox* chkShowAll_ = nullptr;
    QTableWidget* grdCompare_ = nullptr;
    QLabel* lblCount_ = nullptr;
    QPushButton* cmdTakeOther_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QLabel* lblNotice_ = nullptr;
    bool refreshing_ = false;
    // The table is being filled: its selection changes are not the user's.
    bool filling_ = false;
    // The selection was just taken; Take waits until it changes.
    bool taken_ = false;
};

}  // namespace rq810
