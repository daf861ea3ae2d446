/*
 * Drives the frmPrint dialog and PrintCommand on a workspace started in a given language. The
 * dialog tests find widgets by object name, click them, and read back captions, enabled states and
 * the PrintChoice the dialog offers and stores. CommandBench builds a PrintCommand with a window,
 * a status label showing Ready and the bench's message sink. The tests replace its chooser and
 * output with scripted functions, or leave the chooser in place and cancel the real dialog from a
 * timer.
 */
#include "print/ui/frmPrint.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "base/builtin_settings.h"
#include "print/render/print_render.h"
#include "print/ui/print_command.h"
#include "support/test_support.h"
#include "text/ui/mnemonics.h"
#include "workspace/startup.h"

namespace rq810 {
namespace {

struct Started {
    // FirRun and the language are written before start-up so the dialog's captions come from that
    // language.
    explicit Started(int language) : bench(std::string(builtinSettingsTemplate())) {
        bench.ws.writeSetting("FirRun", "0");
        bench.ws.writeSetting("Language", std::to_string(language));
        StartupHooks hooks;
        EXPECT_EQ(runStartup(bench.ws, bench.locale, hooks), StartOutcome::Started);
    }
    test::TestBench bench;
};

template <class W>
W* child(QWidget& dialog, const char* name) {
    W* w = dialog.findChild<W*>(name);
    EXPECT_TRUE(w) << name;
    return w;
}

// Listed in the order the captions test expects, between the frame title and the two range
// options.
const char* const Boxes[] = {"chkPrintRadioInfo", "chkPrintLeftCh", "chkPrintRightCh",
                             "chkPrintSysSet",    "chkPrintDtmf",   "chkPrintTwoTone",
                             "chkPrintMsk"};

TEST(frmPrint, CaptionsInTheInterfaceLanguage) {
    struct Case {
        int language;
        std::vector<QString> texts;  // title, frame, the boxes, the two options, the buttons
    };
    const Case cases[] = {
        {3,
         {"Select Print Content", "Item", "Radio Info", "Left Channel", "Right Channel",
          "Radio Settings", "DTMF", "2-Tone", "MSK", "Open channels only", "All positions", "Print",
          "Cancel"}},
        {1,
         {"选择打印内容", "项目", "本机信息", "左信道", "右信道", "整机设置项", "DTMF双音多频",
          "2-Tone两音", "MSK", "仅开启的信道", "全部信道位置", "打印", "取消"}},
    };
    for (const Case& c : cases) {
        Started s(c.language);
        frmPrint dialog(s.bench.ws);
        std::vector<QString> shown{dialog.windowTitle(),
                                   child<QGroupBox>(dialog, "fraPrintItem")->title()};
        for (const char* box : Boxes) {
            // Compared through withoutMnemonic, so the expected lists hold plain captions.
            shown.push_back(withoutMnemonic(child<QCheckBox>(dialog, box)->text()));
        }
        for (const char* option : {"optPrintOpenCh", "optPrintAllCh"}) {
            shown.push_back(withoutMnemonic(child<QRadioButton>(dialog, option)->text()));
        }
        for (const char* button : {"cmdPrint", "cmdCancel"}) {
            shown.push_back(withoutMnemonic(child<QPushButton>(dialog, button)->text()));
        }
        EXPECT_EQ(shown, c.texts);
    }
}

TEST(frmPrint, OffersTheLastChoiceAndKeepsAChoiceOnlyWhenPrinted) {
    Started s(3);
    Workspace& ws = s.bench.ws;
    {
        frmPrint dialog(ws);
        // Nothing stored yet: radio information and both channel groups, open channels only.
        EXPECT_EQ(dialog.choice(), PrintChoice{});
        EXPECT_TRUE(child<QRadioButton>(dialog, "optPrintOpenCh")->isChecked());
        // Starting from the default, these clicks turn info off, MSK on and all positions on.
        // Cancel must leave the stored choice as it was.
        child<QCheckBox>(dialog, "chkPrintRadioInfo")->click();
        child<QCheckBox>(dialog, "chkPrintMsk")->click();
        child<QRadioButton>(dialog, "optPrintAllCh")->click();
        QTest::mouseClick(child<QPushButton>(dialog, "cmdCancel"), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(loadPrintChoice(ws), PrintChoice{});
    {
        frmPrint dialog(ws);
        // Starting again from the default, unticking left and ticking DTMF with all positions
        // gives info,right,all,dtmf once Print is pressed.
        child<QCheckBox>(dialog, "chkPrintLeftCh")->click();
        child<QCheckBox>(dialog, "chkPrintDtmf")->click();
        child<QRadioButton>(dialog, "optPrintAllCh")->click();
        QTest::mouseClick(child<QPushButton>(dialog, "cmdPrint"), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(printChoiceWords(loadPrintChoice(ws)), "info,right,all,dtmf");
    // A new dialog reopens with the stored choice ticked.
    frmPrint again(ws);
    EXPECT_FALSE(child<QCheckBox>(again, "chkPrintLeftCh")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(again, "chkPrintDtmf")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(again, "optPrintAllCh")->isChecked());
}

TEST(frmPrint, NothingTickedCannotBePrinted) {
    Started s(3);
    frmPrint dialog(s.bench.ws);
    auto* print = child<QPushButton>(dialog, "cmdPrint");
    auto* range = child<QWidget>(dialog, "fraChRange");
    child<QCheckBox>(dialog, "chkPrintRadioInfo")->click();
    child<QCheckBox>(dialog, "chkPrintLeftCh")->click();
    // The range frame stays enabled while either channel box is ticked. With both off it is
    // disabled, and Print is disabled once no box at all is ticked.
    EXPECT_TRUE(range->isEnabled());
    child<QCheckBox>(dialog, "chkPrintRightCh")->click();
    EXPECT_FALSE(range->isEnabled());
    EXPECT_FALSE(print->isEnabled());
    child<QCheckBox>(dialog, "chkPrintTwoTone")->click();
    // Any box re-enables Print, but only a channel box re-enables the range.
    EXPECT_TRUE(print->isEnabled());
    EXPECT_FALSE(range->isEnabled());
}

// The command with a scripted choice and output, as the main window's Print runs it.
struct CommandBench {
    // The command receives the workspace, the bench's message sink, the window and the panel. The
    // panel starts at Ready so each test can check it is restored.
    CommandBench() : s(3), command(s.bench.ws, s.bench.messages, &window, &panel) {
        panel.setText("Ready");
    }
    Started s;
    QWidget window;
    QLabel panel;
    PrintCommand command;
};

TEST(PrintCommand, ShowsPrintingWhileTheDocumentIsProducedAndNothingWhenCancelled) {
    CommandBench b;
    int outputs = 0;
    QString panelMeanwhile;
    b.command.setOutput([&](const PrintDocument& doc) {
        ++outputs;
        // This is read during output, while the panel shows the printing notice; after run the
        // panel is back to Ready.
        panelMeanwhile = b.panel.text();
        EXPECT_EQ(doc.tables.size(), 1u);
        return true;
    });
    // A chooser with no choice behaves as a cancelled dialog, and output is never called.
    b.command.setChooser([] { return std::optional<PrintChoice>(); });
    b.command.run();
    EXPECT_EQ(outputs, 0);

    // msk alone yields one table, which the output checks.
    b.command.setChooser([] { return parsePrintChoice("msk"); });
    b.command.run();
    EXPECT_EQ(outputs, 1);
    EXPECT_EQ(panelMeanwhile, "Printing，Please wait...");
    EXPECT_EQ(b.panel.text(), "Ready");
    EXPECT_TRUE(b.s.bench.messages.shown.empty());
    EXPECT_TRUE(b.s.bench.ws.log.lines().empty());
}

TEST(PrintCommand, AFailureIsReportedInABoxAndTheNoticeList) {
    CommandBench b;
    test::TempDir dir;
    b.command.setChooser([] { return parsePrintChoice("channels"); });
    // A PDF that cannot be written, as "Print to file" into a folder that is gone.
    b.command.setOutput([&](const PrintDocument& doc) {
        // Output reports failure when writePrintPdf does not return a positive count. The command
        // then shows one Notice box, logs a line naming frmPrint->PrintDocument and restores the
        // panel.
        return writePrintPdf(doc, dir / "gone/x.pdf", QPageSize::A4) > 0;
    });
    b.command.run();
    ASSERT_EQ(b.s.bench.messages.shown.size(), 1u);
    EXPECT_EQ(b.s.bench.messages.shown[0].text, "Print occur error!");
    EXPECT_EQ(b.s.bench.messages.shown[0].title, "Notice");
    const auto& lines = b.s.bench.ws.log.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("frmPrint->PrintDocument"), std::string::npos) << lines.back();
    EXPECT_EQ(b.panel.text(), "Ready");
}

TEST(PrintCommand, TheDialogCancelledPrintsNothing) {
    CommandBench b;
    int outputs = 0;
    b.command.setOutput([&](const PrintDocument&) { return ++outputs > 0; });
    // No chooser is set here, so run uses the dialog itself. The zero-delay timer fires once an
    // event loop turns, finds the visible frmPrint among the top-level widgets and clicks its
    // Cancel.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<frmPrint*>(w); dialog && dialog->isVisible()) {
                dialog->findChild<QPushButton*>("cmdCancel")->click();
            }
        }
    });
    b.command.run();
    EXPECT_EQ(outputs, 0);
    EXPECT_EQ(b.panel.text(), "Ready");
}

}  // namespace
}  // namespace rq810
