// What a transfer that cannot begin tells the user: the cause of a port that would not open, and
// a radio of another band.

#include "comm/transfer_messages.h"

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "text/soft_face.h"

namespace rq810 {
namespace {

using Bytes = std::vector<uint8_t>;

// Where the system's open of a port is exclusive (Windows) a refusal means another program or the
// adapter's driver holds the port: the user is never sent to the dialout group or to sudo.
TEST(PortOpenFailure, ABusyLockIsToldApartFromARefusedAccess) {
    // Each row gives whether the device exists, the serial error, whether access is allowed and
    // whether opening is exclusive, followed by the expected cause.
    struct Case {
        bool exists;
        SerialOpenError error;
        bool accessAllowed;
        bool exclusive;
        PortOpenCause cause;
    };
    // The rows show this order. A device that does not exist, or NotFound, gives NoDevice, and
    // AlreadyOpen gives Busy. Permission gives RefusedBySystem on an exclusive system. Elsewhere
    // it gives Busy when access is allowed and NoPermission when it is not.
    const Case cases[] = {
        {false, SerialOpenError::Permission, false, false, PortOpenCause::NoDevice},
        {true, SerialOpenError::NotFound, true, false, PortOpenCause::NoDevice},
        // The serial layer reports another program's lock file as a permission error.
        {true, SerialOpenError::Permission, true, false, PortOpenCause::Busy},
        {true, SerialOpenError::Permission, false, false, PortOpenCause::NoPermission},
        {true, SerialOpenError::AlreadyOpen, true, false, PortOpenCause::Busy},
        {true, SerialOpenError::Other, true, false, PortOpenCause::Other},
        {true, SerialOpenError::Permission, false, true, PortOpenCause::RefusedBySystem},
        {true, SerialOpenError::Permission, true, true, PortOpenCause::RefusedBySystem},
        {false, SerialOpenError::Permission, false, true, PortOpenCause::NoDevice},
        {true, SerialOpenError::AlreadyOpen, false, true, PortOpenCause::Busy},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(portOpenCause(c.exists, c.error, c.accessAllowed, c.exclusive), c.cause)
            << c.exists << " " << static_cast<int>(c.error) << " " << c.accessAllowed << " "
            << c.exclusive;
    }
}

TEST(PortOpenFailure, TheMessageNamesPortDeviceCauseAndRemedyInTheInterfaceLanguage) {
    const SoftFaceCatalogue en = test::catalogueIn(3);
    const SoftFaceCatalogue zh = test::catalogueIn(1);
    struct Case {
        PortOpenFailure failure;
        std::string english;
        std::string chinese;
    };
    // Each failure holds the COM number, the device path, the cause and the system's error text.
    // An empty path shows as no device.
    const Case cases[] = {
        {{2, "", PortOpenCause::NoDevice, ""},
         "COM2 (no device): no such device. Connect the programming cable",
         "COM2 (无设备): 设备不存在。请连接写频线"},
        {{3, "/dev/ttyUSB0", PortOpenCause::Busy, ""},
         "COM3 (/dev/ttyUSB0) is in use by another program. Close that program",
         "COM3 (/dev/ttyUSB0) 正被其它程序占用"},
        {{1, "/dev/ttyS0", PortOpenCause::NoPermission, ""},
         "COM1 (/dev/ttyS0): permission denied. Add your user to the dialout group",
         "COM1 (/dev/ttyS0): 没有访问权限。请把用户加入 dialout 组"},
        {{4, "/dev/ttyACM0", PortOpenCause::Other, "Input/output error"},
         "COM4 (/dev/ttyACM0) could not be opened: Input/output error",
         "COM4 (/dev/ttyACM0) 无法打开: Input/output error"},
        // A device from the settings file is shown, never obeyed.
        {{6, "/dev/tty\x1b[2J\n", PortOpenCause::Other, "bad\tname"},
         "COM6 (/dev/tty\\x1b[2J\\x0a) could not be opened: bad\\x09name",
         "COM6 (/dev/tty\\x1b[2J\\x0a) 无法打开: bad\\x09name"},
    };
    // Control characters in the device and in the error text are shown as \xHH, so a newline
    // becomes \x0a and a tab becomes \x09.
    for (const Case& c : cases) {
        const std::string english = portOpenMessage(en, c.failure);
        // rfind at position 0 checks only that the message starts with the title, a blank line and
        // the detail. The end of the remedy is left free.
        EXPECT_EQ(english.rfind("Failed to open port!\n\n" + c.english, 0), 0u) << english;
        const std::string chinese = portOpenMessage(zh, c.failure);
        // The Chinese title is taken from the catalogue rather than written out.
        EXPECT_EQ(chinese.rfind(zh[text::PortOpenFailed] + "\n\n" + c.chinese, 0), 0u) << chinese;
    }
}

// A port given by its path (or one of several) is named by the device alone, in both languages.
TEST(PortOpenFailure, APortGivenByItsDeviceIsNamedByItAlone) {
    const PortOpenFailure busy{1, "/dev/ttyUSB0", PortOpenCause::Busy, ""};
    // With the third argument true the detail starts with the device and drops the COM number and
    // the parentheses.
    EXPECT_EQ(portOpenDetail(test::catalogueIn(3), busy, true),
              "/dev/ttyUSB0 is in use by another program. Close that program, then try again.");
    EXPECT_EQ(
        portOpenDetail(test::catalogueIn(1), busy, true).rfind("/dev/ttyUSB0 正被其它程序占用", 0),
        0u);
    const PortOpenFailure other{1, "/dev/ttyACM0", PortOpenCause::Other, "Input/output error"};
    EXPECT_EQ(portOpenDetail(test::catalogueIn(3), other, true),
              "/dev/ttyACM0 could not be opened: Input/output error");
}

TEST(PortOpenFailure, TheNoticeStaysChineseAndNamesTheCause) {
    // The log notice keeps Chinese text with an English gloss whatever the interface language. For
    // Busy it never mentions dialout.
    const ErrorInfo busy = portOpenNotice({5, "/dev/ttyUSB1", PortOpenCause::Busy, ""});
    EXPECT_EQ(busy.source, "COM5 /dev/ttyUSB1: 端口正被其它程序占用 (in use by another program)");
    EXPECT_EQ(busy.source.find("dialout"), std::string::npos);
    // NoPermission maps to err::PermissionDenied and names dialout; NoDevice maps to
    // err::DeviceUnavailable.
    const ErrorInfo refused = portOpenNotice({5, "/dev/ttyUSB1", PortOpenCause::NoPermission, ""});
    EXPECT_EQ(refused.number, err::PermissionDenied);
    EXPECT_NE(refused.source.find("dialout"), std::string::npos);
    EXPECT_EQ(portOpenNotice({5, "", PortOpenCause::NoDevice, ""}).number, err::DeviceUnavailable);
}

// On a system whose open is exclusive the refusal names the holder and the driver, never the
// dialout group.
TEST(PortOpenFailure, ARefusalOnAnExclusiveSystemNamesTheHolderNotTheDialoutGroup) {
    // The device is a Windows device path, and this call leaves out the third argument, so the COM
    // number still leads.
    const PortOpenFailure refused{12, "\\\\.\\COM12", PortOpenCause::RefusedBySystem, ""};
    const std::string english = portOpenDetail(test::catalogueIn(3), refused);
    EXPECT_EQ(english.rfind("COM12 (\\\\.\\COM12): access denied. Another program may be using "
                            "the port: close it, then try again. If none is, check the adapter's "
                            "driver in Device Manager.",
                            0),
              0u)
        << english;
    const std::string chinese = portOpenDetail(test::catalogueIn(1), refused);
    EXPECT_EQ(chinese.rfind("COM12 (\\\\.\\COM12): 拒绝访问。可能有其它程序正在使用该端口", 0), 0u)
        << chinese;
    // RefusedBySystem shares err::PermissionDenied with NoPermission, but its notice names the
    // holder or the driver.
    const ErrorInfo notice = portOpenNotice(refused);
    EXPECT_EQ(notice.number, err::PermissionDenied);
    EXPECT_NE(notice.source.find("held by another program or the driver"), std::string::npos);
    for (const std::string& text : {english, chinese, notice.source}) {
        EXPECT_EQ(text.find("dialout"), std::string::npos) << text;
        EXPECT_EQ(text.find("sudo"), std::string::npos) << text;
    }
}

TEST(BandMismatch, TheHandshakeReplyGivesTheRadiosBand) {
    // A reply of 57 1F 05 01 followed by a band byte gives the band: 0xA5 is band 2 and 0x5A is
    // band 0.
    EXPECT_EQ(handshakeRadioBand(Bytes{0x57, 0x1F, 0x05, 0x01, 0xA5}), 2);
    EXPECT_EQ(handshakeRadioBand(Bytes{0x57, 0x1F, 0x05, 0x01, 0x5A}), 0);
    // An unknown band byte, a different header byte, a short reply and a lone 06 all give no band.
    EXPECT_EQ(handshakeRadioBand(Bytes{0x57, 0x1F, 0x05, 0x01, 0x33}), std::nullopt);
    EXPECT_EQ(handshakeRadioBand(Bytes{0x57, 0x1F, 0x06, 0x01, 0xA5}), std::nullopt);
    EXPECT_EQ(handshakeRadioBand(Bytes{0x57, 0x1F, 0x05, 0x01}), std::nullopt);
    EXPECT_EQ(handshakeRadioBand(Bytes{0x06}), std::nullopt);
}

TEST(BandMismatch, TheMessageShowsBothBandsInBothLanguages) {
    // The radio's band index comes first and the data's second, and each is shown as its frequency
    // range.
    EXPECT_EQ(bandMismatchMessage(test::catalogueIn(3), 2, 0),
              "Frequency range is not right!\n\nradio: 400-479.995 MHz, data: 134-175.995 MHz");
    EXPECT_EQ(bandMismatchMessage(test::catalogueIn(1), 1, 2),
              "频段不符,无法写入!\n\n对讲机: 340-399.995 MHz, 数据: 400-479.995 MHz");
}

}  // namespace
}  // namespace rq810
