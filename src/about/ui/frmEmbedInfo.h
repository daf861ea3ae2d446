#pragma once
// The embedded information window: four information fields and two buttons, none of which does
// anything. Every new image loads it minimised unless it is open; closing destroys it.

#include <QWidget>
#include <memory>

namespace Ui {
class frmEmbedInfo;
}

namespace rq810 {

class frmEmbedInfo : public QWidget {
    Q_OBJECT
  public:
    explicit frmEmbedInfo(QWidget* parent = nullptr);
    ~frmEmbedInfo() override;

  private:
    std::unique_ptr<Ui::frmEmbedInfo> ui_;
};

}  // namespace rq810
