#pragma once
// A started main window and small editors that record what the main window does to them.

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "app/navigation.h"
#include "app/ui/mdifrmMain.h"
#include "support/test_support.h"
#include "widgets/editor_window.h"

namespace rq810::test {

inline std::string settingsFor(const std::string& language, const std::string& extra = {}) {
    return "[Setting]\nFirRun=0\nDatNum=8191\nCOM=4\nLanguage=" + language + "\n" + extra;
}

// An editor with five tabs and a field; records its close once the close is accepted.
class TabbedEditor : public EditorWindow {
  public:
    TabbedEditor(Workspace& ws, QString name, std::vector<QString>* closed = nullptr)
        : EditorWindow(ws, name + "->Form_QueryUnload", name + "->Form_Activate"),
          name_(std::move(name)),
          closed_(closed) {
        setObjectName(name_);
        auto* layout = new QVBoxLayout(this);
        tabs = new QTabWidget(this);
        for (int i = 0; i < 5; ++i) {
            tabs->addTab(new QWidget, QString::number(i));
        }
        // Like the real windows, a tab change colours that tab's node.
        QObject::connect(tabs, &QTabWidget::currentChanged, this, &TabbedEditor::announceTreeNode);
        field = new QLineEdit(this);
        layout->addWidget(tabs);
        layout->addWidget(field);
    }
    void selectTab(int index) override { tabs->setCurrentIndex(index); }
    // The node of the current tab, as the real windows announce it on activation.
    QString currentTreeKey() const override {
        QString whole;
        for (const NavigationNode& node : navigationNodes()) {
            const auto target = nodeTarget(node.key);
            if (!target ||
                QString::fromUtf8(target->window.data(), target->window.size()) != name_) {
                continue;
            }
            const QString key = QString::fromUtf8(node.key.data(), node.key.size());
            if (target->tab == tabs->currentIndex()) {
                return key;
            }
            if (target->tab == TabUnchanged) {
                whole = key;
            }
        }
        return whole;
    }
    using EditorWindow::treeNodeActivated;

    QTabWidget* tabs;
    QLineEdit* field;

  protected:
    void closeEvent(QCloseEvent* event) override {
        EditorWindow::closeEvent(event);
        if (event->isAccepted() && closed_) {
            closed_->push_back(name_);
        }
    }

  private:
    QString name_;
    std::vector<QString>* closed_;
};

// A window outside the inner area that records its close.
class RecordingWindow : public QWidget {
  public:
    RecordingWindow(QString name, std::vector<QString>* closed)
        : name_(std::move(name)), closed_(closed) {}

  protected:
    void closeEvent(QCloseEvent* event) override {
        closed_->push_back(name_);
        event->accept();
    }

  private:
    QString name_;
    std::vector<QString>* closed_;
};

struct StartedMain {
    explicit StartedMain(const std::string& language = "3", const std::string& extra = {})
        : bench(settingsFor(language, extra)), window(bench.ws, bench.services()) {
        started = window.Form_Load();
    }
    QString panel(const char* name) { return window.findChild<QLabel*>(name)->text(); }
    QAction* item(const char* name) { return window.findChild<QAction*>(name); }
    QMdiSubWindow* frameOf(const QString& name) {
        QWidget* w = window.registeredWindow(name);
        return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
    }

    TestBench bench;
    mdifrmMain window;
    StartOutcome started;
};

}  // namespace rq810::test
