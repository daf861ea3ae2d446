#pragma once
// The port dialog: sixteen option buttons COM1 to COM16, those the system has in bold, those
// whose port fails to open disabled, the port in force selected; OK stores the selected port,
// Cancel keeps the old one.

#include <QDialog>
#include <memory>

class QRadioButton;

namespace Ui {
class frmToolCom;
}

namespace rq810 {

class PortProbe;
class Workspace;

class frmToolCom : public QDialog {
    Q_OBJECT
  public:
    // Probes every port while loading.
    frmToolCom(Workspace& ws, PortProbe& probe, QWidget* parent = nullptr);
    ~frmToolCom() override;

    QRadioButton* option(int comNo) const;

  public slots:
    void reject() override;

  private:
    void Form_Load();
    void applyTexts();
    void cmdOK_Click();
    void cmdCancel_Click();

    std::unique_ptr<Ui::frmToolCom> ui_;
    Workspace& ws_;
    PortProbe& probe_;
    int portAtOpening_ = 0;
};

// Shows the dialog modally over parent; it is discarded on close, so each opening probes again.
void showPortDialog(Workspace& ws, PortProbe& probe, QWidget* parent);

}  // namespace rq810
