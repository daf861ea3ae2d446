// The port object on the system it runs on: which device a COM number names, and what a port that
// cannot be opened tells the user. No radio is needed, so these run on Windows too, where the
// simulated radio's pseudo-terminal does not exist (scripts/windows-e2e.sh drives the transfers
// there through wine's COM ports).

#include "comm/io/com_port.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <optional>
#include <vector>

#include "base/path_text.h"
#include "base/platform.h"
#include "comm/io/script_runner.h"
#include "comm/protocol_script.h"
#include "support/test_support.h"
#include "text/fill_in.h"
#include "text/soft_face.h"
#include "workspace/workspace.h"

namespace rq810 {
namespace {

class ListedDevices : public SerialDevices {
  public:
    std::vector<std::string> list() const override { return {"/dev/ttyS0", "/dev/ttyUSB0"}; }
};

// Windows numbers its ports itself: COMn is the system's COMn whatever else is plugged in, and
// numbers above 9 need the device namespace; [Ports] maps a number to another of its ports, and a
// device path there names none. Elsewhere the settings' table and then the listing of the
// system's devices decide.
TEST(ComPort, ComNumbersNameTheSystemsOwnPortsOnWindowsOnly) {
    test::TestBench bench("[Setting]\nFirRun=0\n[Ports]\nCOM3=/dev/ttyUSB7\nCOM4=COM23\n");
    ComPort port(bench.ws);
    const ListedDevices devices;
    port.setSerialDevices(devices);
    struct Case {
        int comNo;
        std::string windows;
        std::string elsewhere;
    };
    const Case cases[] = {
        {1, "\\\\.\\COM1", "/dev/ttyUSB0"},
        {2, "\\\\.\\COM2", "/dev/ttyS0"},
        {3, "", "/dev/ttyUSB7"},
        {4, "\\\\.\\COM23", "COM23"},
        {12, "\\\\.\\COM12", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(port.deviceName(c.comNo), serialOpenIsExclusive() ? c.windows : c.elsewhere)
            << c.comNo;
    }
    port.mapDevice(12, "/dev/ttyACM4");
    EXPECT_EQ(port.deviceName(12), "/dev/ttyACM4") << "a device given by hand is taken as given";
}

// The open of a port nobody has fails as a missing device, with the catalogue's text and remedy,
// and leaves the port closed; the error log names the missing device.
TEST(ComPort, APortThatDoesNotExistFailsAsNoDeviceWithTheCataloguesText) {
    test::TestBench bench("[Setting]\nFirRun=0\n");
    bench.ws.LanguageCode = 3;
    LoadSoftFaceText(bench.ws.SoftFaceText, bench.ws.LanguageCode);
    ComPort port(bench.ws);
    bench.ws.ComPortNo = 9;
    const std::string device =
        serialOpenIsExclusive() ? "\\\\.\\COM250" : utf8Of(bench.dir.path() / "no-such-port");
    port.mapDevice(9, device);
    EXPECT_FALSE(port.OpenCom());
    EXPECT_TRUE(bench.ws.comm.openFailed);
    EXPECT_FALSE(port.serial().isOpen());
    const PortOpenFailure& failure = port.lastOpenFailure();
    EXPECT_EQ(failure.cause, PortOpenCause::NoDevice) << failure.detail;
    EXPECT_EQ(portOpenDetail(bench.ws.SoftFaceText, failure),
              fillIn(bench.ws.SoftFaceText[text::PortNoDevice], {"9", device}));
    EXPECT_EQ(bench.ws.log.lastError().number, err::DeviceUnavailable);
    EXPECT_FALSE(port.canOpen(9));
}

// A script run on a port that was never opened fails at once and reports the receive.
TEST(Transfer, ScriptOnAClosedPortFailsWithAReport) {
    test::TestBench bench("[Setting]\nFirRun=0\n[Ports]\nCOM1=/nonexistent/ttyX\n");
    bench.ws.ComPortNo = 1;
    ComPort port(bench.ws);
    ScriptRunner scripts(bench.ws, port.serial());
    std::optional<bool> ok;
    QEventLoop loop;
    QObject::connect(&scripts, &ScriptRunner::finished, [&](bool result) {
        ok = result;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    scripts.start(endScript(), 0);
    loop.exec();
    ASSERT_TRUE(ok.has_value());
    EXPECT_FALSE(*ok);
    EXPECT_FALSE(scripts.running());
    ASSERT_EQ(bench.ws.log.lines().size(), 2u);
    EXPECT_NE(bench.ws.log.lines()[1].find("modCommun->RxComDat"), std::string::npos);
}

TEST(ComPort, OpenFailureShowsTheDialogThenReports) {
    test::TestBench bench("[Setting]\nFirRun=0\n[Ports]\nCOM2=/nonexistent/ttyX\n");
    bench.ws.ComPortNo = 2;
    ComPort port(bench.ws);
    int dialogs = 0;
    port.setPortDialog([&] {
        ++dialogs;
        EXPECT_TRUE(bench.ws.log.lines().empty()) << "the report follows the dialog";
    });
    EXPECT_FALSE(port.OpenCom());
    EXPECT_TRUE(bench.ws.comm.openFailed);
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(port.serial().isOpen());
    ASSERT_EQ(bench.ws.log.lines().size(), 2u);
    const std::string& detail = bench.ws.log.lines()[1];
    EXPECT_NE(detail.find("modCommun->OpenCom"), std::string::npos);
    // The settings' device, or on Windows the system's COM2.
    EXPECT_NE(detail.find(port.deviceName(2)), std::string::npos) << detail;
    EXPECT_FALSE(port.canOpen(2));
}

// A port refused on Windows is held by another program or the driver: the group is named only
// where the user's rights decide.
TEST(ComPort, FailuresMapToClassicNumbers) {
    struct Case {
        QSerialPort::SerialPortError error;
        int number;
        bool mentionsGroup;
    };
    for (const Case& c : {Case{QSerialPort::PermissionError, err::PermissionDenied, true},
                          Case{QSerialPort::DeviceNotFoundError, err::DeviceUnavailable, false},
                          Case{QSerialPort::ResourceError, err::IoError, false}}) {
        const ErrorInfo info = portErrorInfo(c.error, 4, "/dev/ttyUSB1");
        EXPECT_EQ(info.number, c.number);
        EXPECT_NE(info.source.find("COM4 /dev/ttyUSB1"), std::string::npos);
        EXPECT_EQ(info.source.find("dialout") != std::string::npos,
                  c.mentionsGroup && !serialOpenIsExclusive());
        EXPECT_EQ(info.source.find("held by another program") != std::string::npos,
                  c.mentionsGroup && serialOpenIsExclusive());
    }
}

#ifdef Q_OS_WIN
// The Windows port class tells of a missing port as the serial layer does, by error() and by one
// signal, whichever form of the name it was given; closed, it moves nothing.
TEST(WinSerialPort, AMissingPortIsDeviceNotFoundAndAClosedOneMovesNothing) {
    WinSerialPort port;
    std::vector<QSerialPort::SerialPortError> signalled;
    QObject::connect(&port, &WinSerialPort::errorOccurred,
                     [&](QSerialPort::SerialPortError error) { signalled.push_back(error); });
    for (const QString& name : {QStringLiteral("COM250"), QStringLiteral("\\\\.\\COM250")}) {
        signalled.clear();
        port.setPortName(name);
        EXPECT_FALSE(port.open(QIODevice::ReadWrite)) << name.toStdString();
        EXPECT_FALSE(port.isOpen());
        EXPECT_EQ(port.error(), QSerialPort::DeviceNotFoundError) << name.toStdString();
        EXPECT_EQ(signalled, std::vector{QSerialPort::DeviceNotFoundError});
        EXPECT_FALSE(port.errorString().isEmpty());
        port.clearError();
    }
    EXPECT_FALSE(port.clear());
    EXPECT_EQ(port.error(), QSerialPort::NotOpenError);
    EXPECT_FALSE(port.waitForReadyRead(0));
    EXPECT_EQ(port.error(), QSerialPort::TimeoutError);
    EXPECT_EQ(port.bytesAvailable(), 0);
}
#endif

}  // namespace
}  // namespace rq810
