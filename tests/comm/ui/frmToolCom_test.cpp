#include "comm/ui/frmToolCom.h"

#include <gtest/gtest.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <set>

#include "comm/io/com_port.h"
#include "comm/ports.h"
#include "support/test_support.h"
#include "text/soft_face.h"
#include "text/ui/mnemonics.h"
#include "workspace/cross_subsystem.h"

namespace rq810 {
namespace {

// COM1 to COM4 name devices; COM4's is gone, COM2's is held when it does not open.
struct FakeProbe : PortProbe {
    explicit FakeProbe(std::set<int> open) : open(std::move(open)) {}
    bool canOpen(int comNo) override { return open.count(comNo) > 0; }
    std::string deviceName(int comNo) const override {
        return comNo <= 4 ? "/dev/ttyUSB" + std::to_string(comNo - 1) : "";
    }
    bool deviceExists(int comNo) const override { return comNo <= 3; }
    std::set<int> open;
};

// Devices that open nowhere; counts how often the system's devices are listed.
struct CountedDevices : SerialDevices {
    std::vector<std::string> list() const override {
        ++lists;
        return {"/nonexistent/rq810-tty1", "/nonexistent/rq810-tty0"};
    }
    mutable int lists = 0;
};

// Listing the devices walks the whole system: an opening of the dialog and the start-up choice
// (the configured port fails, every port is tried) each list them once, the tooltips included.
TEST(frmToolCom, AnOpeningAndTheStartUpChoiceEachListTheDevicesOnce) {
    test::TestBench bench("[Setting]\nFirRun=0\nCOM=3\n");
    bench.ws.ComPortNo = 3;
    bench.ws.LanguageCode = lang::English;
    LoadSoftFaceText(bench.ws.SoftFaceText, bench.ws.LanguageCode);
    CountedDevices devices;
    ComPort port(bench.ws);
    port.setSerialDevices(devices);
#ifdef _WIN32
    // COMn is the system's own COMn: the start-up choice lists nothing, the dialog asks the
    // listing which of the ports that failed the system has.
    constexpr int Listings = 0;
    const QString first = QStringLiteral(R"(\\.\COM1: not on this system)");
    const QString third = QStringLiteral(R"(\\.\COM3: not on this system)");
    const std::string second = R"(\\.\COM2)";
#else
    constexpr int Listings = 1;
    const QString first = QStringLiteral("/nonexistent/rq810-tty0: not on this system");
    const QString third = QStringLiteral("(no device)");
    const std::string second = "/nonexistent/rq810-tty1";
#endif
    {
        frmToolCom dialog(bench.ws, port);
        EXPECT_EQ(devices.lists, 1);
        EXPECT_EQ(dialog.option(1)->toolTip(), first);
        EXPECT_EQ(dialog.option(3)->toolTip(), third);
        EXPECT_FALSE(dialog.option(1)->isEnabled());
    }
    devices.lists = 0;
    probeConfiguredPort(bench.ws, port);
    EXPECT_EQ(devices.lists, Listings);
    EXPECT_EQ(bench.ws.comm.portAvailable[0], PortState::Failed);
    EXPECT_EQ(bench.ws.ComPortNo, 3);
    // Outside a scan every question lists anew, so a cable plugged in meanwhile is seen.
    devices.lists = 0;
    EXPECT_EQ(port.deviceName(2), second);
    EXPECT_EQ(devices.lists, Listings);
}

#ifndef _WIN32
// The system's own answer: a device file that is there but no serial port (the null device) is
// present and will not open; a path that is not there is missing.
TEST(frmToolCom, AGreyedPortSaysWhetherTheSystemHasIt) {
    test::TestBench bench("[Setting]\nFirRun=0\nCOM=1\n");
    bench.ws.ComPortNo = 1;
    bench.ws.LanguageCode = lang::English;
    LoadSoftFaceText(bench.ws.SoftFaceText, bench.ws.LanguageCode);
    ComPort port(bench.ws);
    const std::filesystem::path missing = bench.dir / "gone";
    port.mapDevice(2, "/dev/null");
    EXPECT_TRUE(port.deviceExists(2));
    frmToolCom present(bench.ws, port);
    EXPECT_FALSE(present.option(2)->isEnabled());
    EXPECT_EQ(present.option(2)->toolTip(),
              "/dev/null: present, but another program holds it or it may not be opened");
    port.mapDevice(2, missing.string());
    EXPECT_FALSE(port.deviceExists(2));
    frmToolCom gone(bench.ws, port);
    EXPECT_EQ(gone.option(2)->toolTip(),
              QString::fromStdString(missing.string() + ": not on this system"));
}
#endif

struct DialogBench {
    explicit DialogBench(int port, std::set<int> open = {1, 3, 5})
        : bench("[Setting]\nFirRun=0\nCOM=" + std::to_string(port) + "\n"), probe(open) {
        bench.ws.ComPortNo = port;
        bench.ws.LanguageCode = 3;
        LoadSoftFaceText(bench.ws.SoftFaceText, bench.ws.LanguageCode);
    }
    QPushButton* button(frmToolCom& d, const char* name) { return d.findChild<QPushButton*>(name); }
    test::TestBench bench;
    FakeProbe probe;
};

TEST(frmToolCom, ProbesOnLoadAndSelectsThePortInForce) {
    DialogBench b(3);
    frmToolCom dialog(b.bench.ws, b.probe);
    for (int n = 1; n <= 16; ++n) {
        QRadioButton* opt = dialog.findChild<QRadioButton*>(QString("optCom_%1").arg(n - 1));
        ASSERT_NE(opt, nullptr) << n;
        // Sixteen look-alike captions take no letters: any would be a stray one.
        EXPECT_EQ(opt->text(), QString("COM%1").arg(n));
        EXPECT_EQ(opt->isEnabled(), b.probe.open.count(n) > 0) << n;
        EXPECT_EQ(opt->isChecked(), n == 3) << n;
    }
    // A greyed port says whether the system lacks it or another program holds it.
    EXPECT_EQ(dialog.option(1)->toolTip(), "/dev/ttyUSB0");
    EXPECT_EQ(dialog.option(2)->toolTip(),
              "/dev/ttyUSB1: present, but another program holds it or it may not be opened");
    EXPECT_EQ(dialog.option(3)->toolTip(), "/dev/ttyUSB2");
    EXPECT_EQ(dialog.option(4)->toolTip(), "/dev/ttyUSB3: not on this system");
    EXPECT_EQ(dialog.option(9)->toolTip(), "(no device)");
    // The ports the system has stand out, whether they opened (1, 3, 5) or not (2).
    const std::set<int> present{1, 2, 3, 5};
    for (int n = 1; n <= 16; ++n) {
        EXPECT_EQ(dialog.option(n)->font().bold(), present.count(n) > 0) << n;
    }
    // Four rows of four, COM1 to COM4 first.
    auto* grid = dialog.findChild<QGridLayout*>("layoutPorts");
    ASSERT_NE(grid, nullptr);
    for (int n = 1; n <= 16; ++n) {
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(dialog.option(n)), &row, &column, &rowSpan,
                              &columnSpan);
        EXPECT_EQ(row, (n - 1) / 4) << n;
        EXPECT_EQ(column, (n - 1) % 4) << n;
    }
    EXPECT_TRUE(b.button(dialog, "cmdOK")->isDefault());
    EXPECT_EQ(dialog.windowTitle(), "Communication Port");
    EXPECT_EQ(dialog.findChild<QGroupBox*>("fraCom")->title(), "Set");
    EXPECT_TRUE(b.bench.ws.log.lines().empty());
}

TEST(frmToolCom, CancelKeepsThePortAndTheKey) {
    DialogBench b(3);
    frmToolCom dialog(b.bench.ws, b.probe);
    dialog.option(5)->click();
    b.button(dialog, "cmdCancel")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(b.bench.ws.ComPortNo, 3);
    EXPECT_EQ(b.bench.ws.setting("COM", "", 9), "3");
}

TEST(frmToolCom, OkStoresTheSelectedPortEvenOneThatFailedItsProbe) {
    struct Case {
        int portInForce;
        int clicked;  // 0: none
        int stored;
    };
    for (const Case& c : {Case{3, 5, 5}, Case{2, 0, 2}}) {
        DialogBench b(c.portInForce);
        frmToolCom dialog(b.bench.ws, b.probe);
        if (c.clicked != 0) {
            dialog.option(c.clicked)->click();
        }
        EXPECT_EQ(dialog.option(2)->isEnabled(), false);
        b.button(dialog, "cmdOK")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(b.bench.ws.ComPortNo, c.stored);
        EXPECT_EQ(b.bench.ws.setting("COM", "", 9), std::to_string(c.stored));
    }
}

TEST(frmToolCom, EveryPortFailingLeavesOnlyThePortInForceSelected) {
    DialogBench b(4, {});
    frmToolCom dialog(b.bench.ws, b.probe);
    for (int n = 1; n <= 16; ++n) {
        EXPECT_FALSE(dialog.option(n)->isEnabled());
    }
    EXPECT_TRUE(dialog.option(4)->isChecked());
}

TEST(frmToolCom, CaptionsFollowTheLanguage) {
    DialogBench b(1);
    b.bench.ws.LanguageCode = 1;
    LoadSoftFaceText(b.bench.ws.SoftFaceText, b.bench.ws.LanguageCode);
    frmToolCom dialog(b.bench.ws, b.probe);
    EXPECT_EQ(dialog.option(9)->toolTip(), QString::fromUtf8("(无设备)"));
    EXPECT_EQ(dialog.option(4)->toolTip(), QString::fromUtf8("/dev/ttyUSB3：本机没有此端口"));
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("通信端口设置"));
    EXPECT_EQ(dialog.findChild<QLabel*>("lblCom")->text(), QString::fromUtf8("通信端口"));
    // Chinese captions carry their mnemonic after the text.
    EXPECT_TRUE(b.button(dialog, "cmdOK")->text().startsWith(QString::fromUtf8("确定(&")));
    EXPECT_TRUE(b.button(dialog, "cmdCancel")->text().startsWith(QString::fromUtf8("取消(&")));
}

TEST(frmToolCom, PortOutOfRangeIsReportedAndKept) {
    DialogBench b(20);
    frmToolCom dialog(b.bench.ws, b.probe);
    ASSERT_EQ(b.bench.ws.log.lines().size(), 2u);
    EXPECT_NE(b.bench.ws.log.lines()[1].find("frmToolCom->Form_Load"), std::string::npos);
    b.button(dialog, "cmdOK")->click();
    EXPECT_EQ(b.bench.ws.ComPortNo, 20);
}

}  // namespace
}  // namespace rq810
