// The port object on the system it runs on: which device a COM number names, and what a port that
// cannot be opened tells the user. No radio is needed.

#include "comm/io/com_port.h"

#include <gtest/gtest.h>

#include "base/path_text.h"
#include "base/platform.h"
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
// numbers above 9 need the device namespace. Elsewhere the settings' table and then the listing
// of the system's devices decide.
TEST(ComPort, ComNumbersNameTheSystemsOwnPortsOnWindowsOnly) {
    test::TestBench bench("[Setting]\nFirRun=0\n[Ports]\nCOM3=/dev/ttyUSB7\n");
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
        {3, "\\\\.\\COM3", "/dev/ttyUSB7"},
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

}  // namespace
}  // namespace rq810
