#pragma once
// The notice window: a top-level list of the reports in the notice list. It opens itself on the
// first report after it was closed, holding only the reports since then.

#include <QWidget>
#include <cstddef>
#include <memory>

#include "base/error_log.h"

namespace Ui {
class frmShowErr;
}

namespace rq810 {

class frmShowErr : public QWidget {
    Q_OBJECT
  public:
    explicit frmShowErr(ErrorLog& log, QWidget* owner = nullptr);
    ~frmShowErr() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void sync();

    std::unique_ptr<Ui::frmShowErr> ui_;
    ErrorLog& log_;
    QWidget* owner_;
    bool raisePending_ = false;
    // What of the log the list shows: lines appended and dropped up to the last sync.
    std::size_t shownAppended_ = 0;
    std::size_t shownDropped_ = 0;
};

}  // namespace rq810
