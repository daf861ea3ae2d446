// Reads and writes through the real serial layer against rq810-sim on a pseudo-terminal.

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include "comm/band.h"
#include "comm/comm_texts.h"
#include "comm/io/com_port.h"
#include "comm/io/script_runner.h"
#include "support/sim_radio.h"
#include "support/test_support.h"

namespace rq810 {
namespace {

using Bytes = std::vector<uint8_t>;

using test::SimRadio;

// Fills a whole memory image with byte i = (i × factor + offset) & 0xFF, then overwrites the band
// marker with the band's byte; for example, factor 7 and offset 3 give 3, 10, 17, and byte 37
// wraps from 262 to 6.
Bytes pattern(int factor, int offset, int band) {
    Bytes b(MemoryImage::size());
    for (std::size_t i = 0; i < b.size(); ++i) {
        b[i] = static_cast<uint8_t>((i * static_cast<std::size_t>(factor) + offset) & 0xFF);
    }
    b[addr::BandMarker] = bandByte(band);
    return b;
}

// Reads a whole file back as bytes, so it can be compared with an image.
Bytes fileBytes(const std::filesystem::path& path) {
    const std::string s = test::readFile(path);
    return Bytes(s.begin(), s.end());
}

// A workspace whose COM1 is the simulator's device, with the port and runners around it.
struct Station {
    // The members are built in declaration order: bench, port, scripts, operation. The script
    // runner needs the port's serial object and the operation runner needs the script runner, so
    // reordering the fields breaks construction.
    explicit Station(const std::string& device)
        : bench("[Setting]\nFirRun=0\n[Ports]\nCOM1=" + device + "\n"),
          port(bench.ws),
          scripts(bench.ws, port.serial()),
          operation(bench.ws, scripts) {
        bench.ws.ComPortNo = 1;
        // Builds the protocol scripts from the current bounds and band. A test that later changes
        // the bounds must call this again before its scripts use them.
        InitProtocol(bench.ws.comm.ProtocolScript, bench.ws.bounds, bench.ws.BandIndex,
                     bench.ws.log);
    }
    test::TestBench bench;
    ComPort port;
    ScriptRunner scripts;
    OperationRunner operation;
};

TEST(Transfer, ReadsAndWritesTheWholeImage) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    test::TempDir dir;
    const Bytes radioImage = pattern(7, 3, 0);
    test::writeFile(dir / "in.dat", std::string(radioImage.begin(), radioImage.end()));
    SimRadio radio({"--image", QString::fromStdString((dir / "in.dat").string()), "--save",
                    QString::fromStdString((dir / "out.dat").string())});
    ASSERT_FALSE(radio.device().empty());

    Station s(radio.device());
    std::vector<int> progress;
    QObject::connect(&s.operation, &OperationRunner::progress,
                     [&](int percent) { progress.push_back(percent); });
    int traceLines = 0;
    QObject::connect(&s.scripts, &ScriptRunner::traceLine, [&] { ++traceLines; });
    // The operation runner does not open the port itself, so each test opens it first.
    ASSERT_TRUE(s.port.OpenCom());
    EXPECT_EQ(s.port.serial().error(), QSerialPort::NoError);
    EXPECT_EQ(s.port.serial().baudRate(), 9600);

    ASSERT_TRUE(runOperation(s.operation, ComOperation::Read, 0, s.bench.ws.TempData));
    const auto read = s.bench.ws.TempData.bytes();
    EXPECT_TRUE(std::equal(read.begin(), read.end(), radioImage.begin()));
    // Reading the whole image gives 130 progress reports, rising from 3 to 100.
    ASSERT_EQ(progress.size(), 130u);
    EXPECT_EQ(progress.front(), 3);
    EXPECT_EQ(progress.back(), 100);
    // Each traceLine signal matches one line kept in the workspace's trace.
    EXPECT_EQ(traceLines, static_cast<int>(s.bench.ws.comm.trace.lines().size()));
    EXPECT_EQ(s.bench.ws.comm.trace.lines()[0], "Tx: 50 52 4F 47 ");

    const Bytes written = pattern(13, 1, 0);
    s.bench.ws.TempData.copyIn(0, written);
    ASSERT_TRUE(runOperation(s.operation, ComOperation::Write, 0, s.bench.ws.TempData));
    // The port is closed and the simulator stopped before out.dat is read, so the comparison sees
    // the memory the simulator saved when the session ended.
    s.port.CloseCom();
    radio.stop();
    EXPECT_EQ(fileBytes(dir / "out.dat"), written);
    EXPECT_TRUE(s.bench.ws.log.lines().empty());
}

// A simulator on band 1 refuses this write at the handshake. Its saved memory shows that none of
// the zero-filled image reached it.
TEST(Transfer, RadioOfAnotherBandRefusesTheWrite) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    test::TempDir dir;
    SimRadio radio({"--band", "1", "--save", QString::fromStdString((dir / "out.dat").string())});
    Station s(radio.device());
    int failedStep = -1;
    QObject::connect(&s.operation, &OperationRunner::finished,
                     [&](PassEnd, int step) { failedStep = step; });
    ASSERT_TRUE(s.port.OpenCom());
    s.bench.ws.TempData.fill(0, MemoryImage::size(), 0x00);
    EXPECT_FALSE(runOperation(s.operation, ComOperation::Write, 0, s.bench.ws.TempData));
    // The last two trace lines are a continuation of the received bytes, then the catalogue's
    // receive-failure text.
    EXPECT_EQ(failedStep, 1);  // the handshake step
    const std::vector<std::string>& lines = s.bench.ws.comm.trace.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "    79 ");
    EXPECT_EQ(lines.back(), commText(s.bench.ws.LanguageCode, text::RxFailed));
    s.port.CloseCom();
    radio.stop();
    const Bytes saved = fileBytes(dir / "out.dat");
    ASSERT_EQ(saved.size(), MemoryImage::size());
    // Bytes the write had sent would be 0x00, but the first 0x1000 saved bytes hold none.
    EXPECT_EQ(std::count(saved.begin(), saved.begin() + 0x1000, 0x00), 0);
}

// A simulator that never answers makes the read's step 1 script fail. The 5-second timer only ends
// a hung loop; if it fires first, ok stays empty and the assert fails.
TEST(Transfer, SilentRadioTimesOutAndAGarbledBlockFailsItsStep) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    SimRadio silent({"--silent-after", "0"});
    Station s(silent.device());
    ASSERT_TRUE(s.port.OpenCom());
    std::optional<bool> ok;
    QEventLoop loop;
    QObject::connect(&s.scripts, &ScriptRunner::finished, [&](bool result) {
        ok = result;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    s.scripts.start(s.bench.ws.comm.ProtocolScript.read.step(1).script, 0);
    loop.exec();
    ASSERT_TRUE(ok.has_value());
    EXPECT_FALSE(*ok);
    // The sent bytes wrap onto a four-space continuation line after four bytes, and the failure
    // text follows because no reply came.
    EXPECT_EQ(s.bench.ws.comm.trace.lines(),
              (std::vector<std::string>{"Tx: 50 52 4F 47 ", "    52 41 4D ",
                                        commText(s.bench.ws.LanguageCode, text::RxFailed)}));
    s.port.CloseCom();

    // With its first reply garbled, the simulator makes the first pass fail at the first block,
    // and the pass run with 1 then succeeds.
    SimRadio garbling({"--fail-first", "1"});
    Station g(garbling.device());
    ASSERT_TRUE(g.port.OpenCom());
    // A shorter read range needs the protocol scripts rebuilt, or they would still cover the whole
    // memory.
    g.bench.ws.bounds.readEnd = 0x00FF;
    InitProtocol(g.bench.ws.comm.ProtocolScript, g.bench.ws.bounds, g.bench.ws.BandIndex,
                 g.bench.ws.log);
    int failedStep = -1;
    QObject::connect(&g.operation, &OperationRunner::finished,
                     [&](PassEnd, int step) { failedStep = step; });
    EXPECT_FALSE(runOperation(g.operation, ComOperation::Read, 0, g.bench.ws.TempData));
    EXPECT_EQ(failedStep, 2);  // the first block
    EXPECT_TRUE(runOperation(g.operation, ComOperation::Read, 1, g.bench.ws.TempData));
    // After the shortened read, the last byte of its range holds Erased.
    EXPECT_EQ(g.bench.ws.TempData.at(0x00FF), Erased);
}

TEST(ComPort, ProbeOpensAndClosesTheMappedDevice) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    SimRadio radio({});
    test::TestBench bench("[Setting]\nFirRun=0\n[Ports]\nCOM3=" + radio.device() + "\n");
    ComPort port(bench.ws);
    EXPECT_EQ(port.deviceName(3), radio.device());
    // Probing port 3 succeeds and leaves the serial object closed. Only OpenCom, with ComPortNo
    // set to 3, keeps the port open, with no flow control.
    EXPECT_TRUE(port.canOpen(3));
    EXPECT_FALSE(port.serial().isOpen());
    bench.ws.ComPortNo = 3;
    ASSERT_TRUE(port.OpenCom());
    EXPECT_FALSE(bench.ws.comm.openFailed);
    EXPECT_EQ(port.serial().flowControl(), QSerialPort::NoFlowControl);
    port.CloseCom();
    EXPECT_FALSE(port.serial().isOpen());
}

}  // namespace
}  // namespace rq810
