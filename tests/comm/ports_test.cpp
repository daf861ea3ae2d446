/*
 * Tests how serial ports are found and chosen: system device names are put in order, COM numbers
 * map through the settings file's [Ports] section or else the system order, and each probe records
 * a port's state. FakeProbe answers canOpen from a fixed set and records every number it is asked
 * about, so tests can check which ports were tried. ProbeHooks hands that probe to runStartup,
 * which settles the port and builds the read and write scripts from the settings.
 */
#include "comm/ports.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <utility>

#include "base/platform.h"

#include "support/test_support.h"
#include "workspace/cross_subsystem.h"
#include "workspace/startup.h"

namespace rq810 {
namespace {

// Ports that open are listed; every probe is recorded.
struct FakeProbe : PortProbe {
    explicit FakeProbe(std::set<int> open) : open(std::move(open)) {}
    // Records the number before answering, so a probe of a port that does not open still counts in
    // probed.
    bool canOpen(int comNo) override {
        probed.push_back(comNo);
        return open.count(comNo) > 0;
    }
    std::string deviceName(int comNo) const override { return "/dev/fake" + std::to_string(comNo); }
    std::set<int> open;
    std::vector<int> probed;
};

TEST(Ports, SystemDevicesTakeUsbThenAcmThenBuiltInInNumberOrder) {
    // The duplicate /dev/ttyUSB2 comes out once, and ttyUSB2 comes before ttyUSB10 because the
    // numbers compare as numbers, not as text.
    EXPECT_EQ(orderSerialDevices({"/dev/ttyS1", "/dev/ttyACM0", "/dev/ttyUSB10", "/dev/ttyS0",
                                  "/dev/ttyUSB2", "/dev/ttyAMA0", "/dev/ttyUSB2"}),
              (std::vector<std::string>{"/dev/ttyUSB2", "/dev/ttyUSB10", "/dev/ttyACM0",
                                        "/dev/ttyS0", "/dev/ttyS1", "/dev/ttyAMA0"}));
}

TEST(Ports, ComNumbersMapThroughThePortsSectionThenTheSystemOrder) {
    test::TestBench bench("[Setting]\nFirRun=0\n[Ports]\nCOM2=/dev/pts/7\n");
    const std::vector<std::string> system = {"/dev/ttyUSB0", "/dev/ttyS0"};
    // COM1 has no [Ports] entry, so it takes the first system device; COM3 lies past the two
    // system devices and COM0 is below the range, so both give an empty name.
    EXPECT_EQ(comDevice(bench.ws.ini, 1, system), "/dev/ttyUSB0");
    EXPECT_EQ(comDevice(bench.ws.ini, 2, system), "/dev/pts/7");
    EXPECT_EQ(comDevice(bench.ws.ini, 3, system), "");
    EXPECT_EQ(comDevice(bench.ws.ini, 0, system), "");
}

// A Windows settings file maps a number to one of the system's ports above 16 (USB adapters).
TEST(Ports, AMappingToASystemPortNamesItsNumberAndNothingElse) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"COM23", 23},
        {"com7", 7},
        {R"(\\.\COM23)", 23},
        {"COM256", 256},
        {"COM1", 1},
        {"COM0", std::nullopt},
        {"COM257", std::nullopt},
        {"COM023", std::nullopt},
        {"COM", std::nullopt},
        {"COM2x", std::nullopt},
        {"COM-1", std::nullopt},
        {"LPT1", std::nullopt},
        {"/dev/ttyUSB0", std::nullopt},
        {"COM99999999999", std::nullopt},
        {R"(\\.\)", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [mapped, number] : cases) {
        EXPECT_EQ(systemComNumber(mapped), number) << mapped;
    }
    test::TestBench bench("[Setting]\nFirRun=0\n[Ports]\nCOM1=COM23\nCOM2=/dev/ttyUSB0\n");
#ifdef _WIN32
    EXPECT_EQ(systemComDeviceOf(bench.ws.ini, 1), R"(\\.\COM23)");
    EXPECT_EQ(systemComDeviceOf(bench.ws.ini, 3), R"(\\.\COM3)");
#else
    // Where the system does not name its ports, comDevice maps them.
    EXPECT_EQ(systemComDeviceOf(bench.ws.ini, 1), "");
#endif
    // COM2 maps to a device path rather than a system port, so it has no system device on any
    // platform.
    EXPECT_EQ(systemComDeviceOf(bench.ws.ini, 2), "");
}

TEST(Ports, VerdictComRecordsEachProbe) {
    test::TestBench bench;
    FakeProbe probe({2});
    VerdictCom(bench.ws.comm, probe, 2);
    VerdictCom(bench.ws.comm, probe, 5);
    // portAvailable counts from zero, so COM2 sits at index 1 and COM5 at index 4; an unprobed
    // port stays NotProbed, and probing adds nothing to the log.
    EXPECT_EQ(bench.ws.comm.portAvailable[1], PortState::Opened);
    EXPECT_EQ(bench.ws.comm.portAvailable[4], PortState::Failed);
    EXPECT_EQ(bench.ws.comm.portAvailable[0], PortState::NotProbed);
    EXPECT_TRUE(bench.ws.log.lines().empty());
}

TEST(Ports, AutoSetPortTakesTheLowestPortThatOpens) {
    test::TestBench bench("[Setting]\nFirRun=0\nCOM=9\n");
    bench.ws.ComPortNo = 9;
    FakeProbe probe({7, 4, 12});
    AutoSetPort(bench.ws, probe);
    // All sixteen ports are probed even after one opens; the lowest of 4, 7 and 12 wins and is
    // saved to the COM key.
    EXPECT_EQ(probe.probed.size(), 16u);
    EXPECT_EQ(bench.ws.ComPortNo, 4);
    EXPECT_EQ(bench.ws.setting("COM", "", 9), "4");

    // When no port opens, the earlier port number and the saved key are left as they were.
    FakeProbe none({});
    AutoSetPort(bench.ws, none);
    EXPECT_EQ(bench.ws.ComPortNo, 4);
    EXPECT_EQ(bench.ws.setting("COM", "", 9), "4");
}

struct ProbeHooks : StartupHooks {
    explicit ProbeHooks(PortProbe& p) : probe(p) {}
    PortProbe* portProbe() override { return &probe; }
    PortProbe& probe;
};

TEST(Ports, StartupReplacesAConfiguredPortThatFails) {
    struct Case {
        const char* com;
        std::set<int> open;
        int portAfter;
        const char* keyAfter;
    };
    // A configured port that opens is kept, one that fails gives way to the lowest port that
    // opens, and with none open the configured port stays; COM=40 is replaced by 6.
    for (const Case& c : {Case{"3", {1, 2}, 1, "1"}, Case{"3", {3, 1}, 3, "3"},
                          Case{"3", {}, 3, "3"}, Case{"40", {6}, 6, "6"}}) {
        test::TestBench bench(std::string("[Setting]\nFirRun=0\nDatNum=8191\nCOM=") + c.com + "\n");
        FakeProbe probe(c.open);
        ProbeHooks hooks(probe);
        ASSERT_EQ(runStartup(bench.ws, bench.locale, hooks), StartOutcome::Started) << c.com;
        EXPECT_EQ(bench.ws.ComPortNo, c.portAfter) << c.com;
        EXPECT_EQ(bench.ws.setting("COM", "", 9), c.keyAfter) << c.com;
    }
}

TEST(Ports, StartupBuildsTheScriptsFromTheSettings) {
    test::TestBench bench(
        "[Setting]\nFirRun=0\nDatNum=8191\nModel=2\nReadStartAddr=0010\nWriteEndAddr=1EFF\n");
    StartupHooks hooks;
    ASSERT_EQ(runStartup(bench.ws, bench.locale, hooks), StartOutcome::Started);
    const ProtocolScript& p = bench.ws.comm.ProtocolScript;
    // The step counts and the second read step's start address come from the Model, ReadStartAddr
    // and WriteEndAddr settings above.
    EXPECT_EQ(p.read.stepCount(), 130);
    EXPECT_EQ(p.read.step(2).blockStart, 0x0010);
    EXPECT_EQ(p.write.stepCount(), 126);
    EXPECT_NE(p.write.step(1).script.find("RX571F0501A5"), std::string::npos);
}

}  // namespace
}  // namespace rq810
