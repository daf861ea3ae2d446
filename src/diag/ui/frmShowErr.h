#pragma once
// The notice window: a top-level list of the reports in the notice list, worded in the interface
// language. It opens itself on the first report after it was closed, holding only the reports
// since then; Esc closes it as its close box does.

#include <QWidget>
#include <cstddef>
#include <memory>

#include "workspace/workspace.h"

namespace Ui {
class frmShowErr;
}

namespace rq810 {

class frmShowErr : public QWidget {
    Q_OBJECT
  public:
    explicit frmShowErr(Workspace& ws, QWidget* owner = nullptr);
    ~frmShowErr() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void sync();
    QString lineText(std::size_t line) const;
    void showNewestSummary();

    std::unique_ptr<Ui::frmShowErr> ui_;
    ErrorLog& log_;
    // Read at every report: a language switched since shows in the lines that follow.
    const int& language_;
    QWidget* owner_;
    bool raisePending_ = false;
    // A line counting out-of-range values came since the view was last placed.
    bool summaryInView_ = false;
    // What of the log the list shows: lines appended and dropped up to the last sync.
    std::size_t shownAppended_ = 0;
    std::size_t shownDropped_ = 0;
};

}  // namespace rq810
