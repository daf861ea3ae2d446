// The read/write window against a simulated radio on a pseudo-terminal, through the real port.

#include "comm/ui/frmCommun.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSerialPort>
#include <QTimer>
#include <set>

#include "comm/band.h"
#include "comm/com_date.h"
#include "comm/io/com_port.h"
#include "comm/job_log.h"
#include "comm/protocol_script.h"
#include "comm/ui/frmRadioInfo.h"
#include "support/sim_radio.h"
#include "support/test_support.h"
#include "text/soft_face.h"
#include "workspace/backups.h"
#include "workspace/passes.h"

namespace rq810 {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using test::SimRadio;

// Drives the tool's read/write window end to end against a simulated radio process reached through
// a pseudo-terminal, plus layout and settings checks that need no radio. Helpers build radio
// memory images and work out the image the tool should hold after opening bytes (opened) or after
// a write collects and stamps them (collected). Each helper uses its own fresh bench, so expected
// bytes never share state with the tool under test. Tool wires a bench, port, read/write window
// and radio information window together and records their signals; its run clicks a button and
// blocks until transferFinished. Every test that starts a simulated radio is skipped on Windows,
// and Size is the image length, whose last address is 0x1FFF.
constexpr std::size_t Size = 0x2000;

// A radio's memory of band 0 with its software version and the date of an earlier write.
Bytes radioMemory(int factor, int band = 0) {
    // Filled so that nearly every byte differs from its neighbours and differs between factors,
    // which makes a misplaced block show up in a compare.
    Bytes b(Size);
    for (std::size_t i = 0; i < Size; ++i) {
        // Byte i is (i * factor + 3) mod 256; for factor 7, byte 2 is 17 (0x11) and byte 40 is 283
        // & 0xFF = 27.
        b[i] = static_cast<uint8_t>((i * static_cast<std::size_t>(factor) + 3) & 0xFF);
    }
    // Written after the fill so the band marker depends only on the band argument and never on the
    // filler pattern.
    b[addr::BandMarker] = bandByte(band);
    // Fixed version bytes and last-write date, so the first test can compare the info window's
    // version and date fields with exact texts.
    const Bytes version = {0x01, 0x06, 0x24, 0x05, 0x20};
    std::copy(version.begin(), version.end(), b.begin() + addr::SoftVersion);
    b[addr::LastWriteYear] = 23;
    b[addr::LastWriteMonth] = 11;
    b[addr::LastWriteDay] = 2;
    return b;
}

// Copies the image's bytes into a vector so two images compare with EXPECT_EQ and print their
// differences on failure.
Bytes imageOf(const MemoryImage& image) {
    const auto bytes = image.bytes();
    return Bytes(bytes.begin(), bytes.end());
}

// The whole file as raw bytes, for comparing backups and the simulator's saved memory with images.
Bytes fileBytes(const fs::path& path) {
    const std::string s = test::readFile(path);
    return Bytes(s.begin(), s.end());
}

// The path as the simulator's command-line argument.
QString simArg(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// Every bench in this file uses language 3, whose catalogue texts the expected messages below are
// written in.
void prepare(test::TestBench& b) {
    b.ws.LanguageCode = 3;
    LoadSoftFaceText(b.ws.SoftFaceText, b.ws.LanguageCode);
}

// The image the tool holds after opening these bytes as a data file.
Bytes opened(const Bytes& bytes) {
    // A bench of its own, so the expected image is computed without touching the tool under test.
    test::TestBench b;
    prepare(b);
    b.ws.TempData.copyIn(0, bytes);
    SoftDisplay(b.ws);
    return imageOf(b.ws.TempData);
}

// The image a write sends after opening these bytes: collected and stamped with the bench's date.
Bytes collected(const Bytes& bytes) {
    test::TestBench b;
    prepare(b);
    // Same steps as the write path: open, collect, then stamp with the bench clock's date; tests
    // compare the result with the tool's image, so they rely on each bench's clock giving the same
    // date.
    b.ws.TempData.copyIn(0, bytes);
    SoftDisplay(b.ws);
    SetConvIicDat(b.ws);
    WriteComDat(b.ws.TempData, b.ws.clock, b.ws.log);
    return imageOf(b.ws.TempData);
}

// A tool whose COM1 is the given device, with its read/write and radio information windows.
struct Tool {
    // Members are initialised in declaration order, bench first; the comma expression runs prepare
    // on the bench before port is built from its workspace, so port, window and info all see the
    // loaded catalogue. The settings text maps COM1 to the simulator's device.
    explicit Tool(const std::string& device)
        : bench("[Setting]\nFirRun=0\nLanguage=3\n[Ports]\nCOM1=" + device + "\n"),
          port((prepare(bench), bench.ws)),
          window(bench.ws, bench.services(), port),
          info(bench.ws, bench.services()) {
        // Selects COM1, the port entry the settings text just pointed at the device.
        bench.ws.ComPortNo = 1;
        // Counts port dialogs instead of showing one, so a failed open can be checked without a
        // modal window.
        port.setPortDialog([this] { ++portDialogs; });
        // Every progress percentage and retry count the controller reports is kept in order for
        // later checks.
        QObject::connect(&window.controller(), &TransferController::progress,
                         [this](int p) { progress.push_back(p); });
        QObject::connect(&window.controller(), &TransferController::tryCount,
                         [this](int n) { tryCounts.push_back(n); });
        // Counts how often the window asks for the memory view to be refreshed.
        QObject::connect(&window, &frmCommun::refreshMemoryData, [this] { ++refreshes; });
    }

    template <class T>
    T* child(const char* name) {
        return window.findChild<T*>(name);
    }
    // Loads bytes as if they had been opened from a data file.
    void open(const Bytes& bytes) {
        bench.ws.TempData.copyIn(0, bytes);
        SoftDisplay(bench.ws);
    }

    // Clicks the button and waits for the window to be idle again.
    TransferOutcome run(const char* button) {
        QEventLoop loop;
        std::optional<TransferOutcome> outcome;
        // Connected before the click because the transfer may already end inside click(); outcome
        // is then set and the event loop is never entered.
        const auto done = QObject::connect(&window, &frmCommun::transferFinished,
                                           [&](ComOperation, TransferOutcome o) {
                                               outcome = o;
                                               loop.quit();
                                           });
        child<QPushButton>(button)->click();
        // Taken at once after the click, while the transfer is still running, to show which
        // controls stay usable during it.
        runningAfterClick = window.running();
        enabledWhileRunning.clear();
        for (const char* name : {"cmdRead", "cmdWrite", "fraRdWrDat", "fraOne", "prgCommunicate",
                                 "lblComStatus", "fraTwo", "listRtData"}) {
            if (auto* w = window.findChild<QWidget*>(name); w && w->isEnabled()) {
                enabledWhileRunning.push_back(name);
            }
        }
        lampRunning = child<QTimer>("tmrLigGrint")->isActive();
        if (!outcome) {
            // A two-minute guard so a transfer that never ends fails the test instead of hanging
            // it.
            QTimer::singleShot(120000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        // Disconnected so a later transferFinished cannot write into this call's dead locals.
        QObject::disconnect(done);
        EXPECT_TRUE(outcome.has_value()) << "the transfer did not end";
        // A missing outcome counts as Failed, so comparisons with the expected outcome fail too.
        return outcome.value_or(TransferOutcome::Failed);
    }

    // The state every finished transfer must leave: window enabled, lamp timer stopped and lamp
    // hidden, retry count blank, port closed.
    void expectIdle() {
        EXPECT_TRUE(window.isEnabled());
        EXPECT_FALSE(child<QTimer>("tmrLigGrint")->isActive());
        EXPECT_FALSE(child<QLabel>("imgGreen")->isVisible());
        EXPECT_TRUE(child<QLabel>("lblTryCnt")->text().isEmpty());
        EXPECT_FALSE(port.serial().isOpen());
    }
    std::vector<std::string> messageTexts() const {
        // Only the texts, in the order the message boxes were shown.
        std::vector<std::string> texts;
        for (const auto& m : bench.messages.shown) {
            texts.push_back(m.text);
        }
        return texts;
    }
    fs::path backup(BackupKind kind) const {
        // The backup file of that kind, named by the bench clock's current time inside the
        // workspace's backup folder.
        return backupFolder(bench.ws) / backupFileName(kind, bench.clock.now());
    }
    // The job log's one line, split at its commas.
    std::vector<std::string> jobLine() const {
        const std::vector<std::string> lines =
            test::lines(test::readFile(jobLogPath(backupFolder(bench.ws))));
        EXPECT_EQ(lines.size(), 2u);
        std::vector<std::string> fields;
        // With no lines the empty string parses to a single empty field, so the column-count check
        // fails instead of crashing.
        std::string line = lines.empty() ? std::string() : lines.back();
        // Each pass takes text up to the next comma; "a,b," gives "a", "b" and a final empty
        // field, since npos - at takes the rest of the line.
        for (std::size_t at = 0;;) {
            const std::size_t comma = line.find(',', at);
            fields.push_back(line.substr(at, comma - at));
            if (comma == std::string::npos) {
                return fields;
            }
            at = comma + 1;
        }
    }

    // Must stay declared first: port, window and info are built from its workspace.
    test::TestBench bench;
    ComPort port;
    frmCommun window;
    frmRadioInfo info;
    int portDialogs = 0;
    int refreshes = 0;
    bool runningAfterClick = false;
    std::vector<std::string> enabledWhileRunning;
    bool lampRunning = false;
    std::vector<int> progress;
    std::vector<int> tryCounts;
};

// The catalogue text compared verbatim in messages.
const std::string CommFailed = "Communication failed,please check commuication port!";

TEST(frmCommunTransfer, FullReadPutsTheRadioImageIntoTheToolAndShowsVersionAndDate) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    test::TempDir dir;
    const Bytes memory = radioMemory(7);
    test::writeFile(dir / "radio.dat", std::string(memory.begin(), memory.end()));
    SimRadio radio({"--image", simArg(dir / "radio.dat")});
    Tool t(radio.device());
    // Ticked so the refresh count below reflects a finished read.
    t.child<QCheckBox>("chkShowMemDat")->setChecked(true);
    t.window.setReadMode();
    EXPECT_TRUE(t.child<QPushButton>("cmdRead")->isEnabled());
    EXPECT_FALSE(t.child<QPushButton>("cmdWrite")->isEnabled());

    // ASSERT so the remaining checks do not run on a failed read's state.
    ASSERT_EQ(t.run("cmdRead"), TransferOutcome::Succeeded);
    // Only what would start or change a transfer is disabled; the progress stays in colour.
    EXPECT_TRUE(t.runningAfterClick);
    // Listed in the order run() checks the names; read and write buttons and the address frame are
    // off while running.
    EXPECT_EQ(t.enabledWhileRunning,
              (std::vector<std::string>{"fraOne", "prgCommunicate", "lblComStatus", "fraTwo",
                                        "listRtData"}));
    EXPECT_TRUE(t.child<QPushButton>("cmdRead")->isEnabled()) << "the mode's button is back";
    EXPECT_FALSE(t.child<QPushButton>("cmdWrite")->isEnabled());
    EXPECT_TRUE(t.lampRunning);
    t.expectIdle();
    // The read image goes through the same processing as opening a data file.
    EXPECT_EQ(imageOf(t.bench.ws.TempData), opened(memory));
    // The backup holds the raw bytes from the radio, before the open-file processing above.
    EXPECT_EQ(fileBytes(t.backup(BackupKind::Read)), memory) << "the backup holds the bytes read";
    EXPECT_EQ(t.info.findChild<QLineEdit*>("txtSoftVer")->text(), "V1.6 --- 2024.05.20");
    EXPECT_EQ(t.info.findChild<QLineEdit*>("txtLastPc")->text(), "2023.11.2");
    EXPECT_EQ(t.child<QProgressBar>("prgCommunicate")->value(), 100);
    EXPECT_EQ(t.child<QLabel>("lblComStatus")->text(), "100 %");
    // 130 steps; a loaded machine may make a step time out and the operation restart.
    ASSERT_GE(t.progress.size(), 130u);
    // The first progress report is 3 %, not 0.
    EXPECT_EQ(t.progress.front(), 3);
    // A loaded machine may retry, but no non-zero retry count may be shown on a read that
    // succeeds.
    EXPECT_TRUE(t.tryCounts.empty() || t.tryCounts == std::vector<int>(t.tryCounts.size(), 0));
    EXPECT_EQ(t.refreshes, 1);
    EXPECT_TRUE(t.bench.messages.shown.empty()) << "no message on success";
    EXPECT_TRUE(t.child<QPushButton>("cmdRead")->font().bold());
    const QListWidget* trace = t.child<QListWidget>("listRtData");
    ASSERT_GT(trace->count(), 0);
    // The trace list mirrors the communication trace line by line and ends scrolled to its last
    // line.
    EXPECT_EQ(trace->item(0)->text().toStdString(), t.bench.ws.comm.trace.lines().front());
    EXPECT_EQ(trace->currentRow(), trace->count() - 1);
}

TEST(frmCommunTransfer, FullWriteLeavesTheCollectedImageWithTodaysDateInTheRadio) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    test::TempDir dir;
    // The simulator saves its memory to this file when stopped, so the write can be checked on the
    // radio's side.
    SimRadio radio({"--save", simArg(dir / "saved.dat")});
    Tool t(radio.device());
    t.open(radioMemory(13));
    // Writes up to the last address, the whole memory.
    t.child<QLineEdit>("txtWriteEndAddr")->setText("1FFF");
    t.child<QCheckBox>("chkShowMemDat")->setChecked(true);
    t.window.setWriteMode();
    // The image opened from a file: the job line names it with its hash on disk.
    const fs::path file = dir / "fleet.dat";
    // The tool's own image is collected here so the file written next holds the collected bytes
    // whose hash the job line must carry.
    SetConvIicDat(t.bench.ws);
    const Bytes collectedBytes = imageOf(t.bench.ws.TempData);
    test::writeFile(file, std::string(collectedBytes.begin(), collectedBytes.end()));
    // Marks the image as opened from this file, so the job line names the file instead of
    // "unsaved".
    t.bench.ws.DatFilePath = file;
    t.bench.ws.DatFileHoldsImage = true;

    ASSERT_EQ(t.run("cmdWrite"), TransferOutcome::Succeeded);
    t.expectIdle();
    // Stopped before reading saved.dat, since the simulator writes that file when it stops.
    radio.stop();
    // The year, month and day checked next come from the bench clock, not from radioMemory's
    // earlier date.
    const Bytes expected = collected(radioMemory(13));
    EXPECT_EQ(expected[addr::LastWriteYear], 24);
    EXPECT_EQ(expected[addr::LastWriteMonth], 3);
    EXPECT_EQ(expected[addr::LastWriteDay], 5);
    EXPECT_EQ(imageOf(t.bench.ws.TempData), expected);
    // The radio, the tool's image and the write backup all hold the same collected, stamped bytes.
    EXPECT_EQ(fileBytes(dir / "saved.dat"), expected);
    EXPECT_EQ(fileBytes(t.backup(BackupKind::Write)), expected);
    const std::vector<std::string> job = t.jobLine();
    ASSERT_EQ(job.size(), jobLogColumns().size());
    // Column 2 carries the radio's band byte in hex and column 4 the job's outcome.
    EXPECT_EQ(job[2], "5A");
    EXPECT_EQ(job[4], "written");
    EXPECT_EQ(job[5], "off");
    // Column 7 is the file's SHA-256 as the sha256sum command prints it: its first 64 characters
    // are the hex digest.
    EXPECT_EQ(job[7], test::commandOutput("sha256sum '" + file.string() + "'").substr(0, 64));
    EXPECT_EQ(job[8], "fleet.dat");
    // The handshake label shows band 0's write script, the band of the data being written.
    EXPECT_EQ(t.child<QLabel>("lblComPro1")->text().toStdString(), writeHandshakeScript(0));
    EXPECT_EQ(t.refreshes, 1);
    EXPECT_TRUE(t.bench.messages.shown.empty());
    EXPECT_EQ(t.progress.back(), 100);
}

TEST(frmCommunTransfer, RadioOfAnotherBandStopsAtTheHandshakeNamesBothBandsAndWritesNothing) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    test::TempDir dir;
    SimRadio radio({"--band", "2", "--save", simArg(dir / "saved.dat")});
    Tool t(radio.device());
    t.open(radioMemory(5));
    // Collected beforehand so the only later change to expect is the date stamp.
    SetConvIicDat(t.bench.ws);
    const Bytes before = imageOf(t.bench.ws.TempData);
    t.window.setWriteMode();

    EXPECT_EQ(t.run("cmdWrite"), TransferOutcome::BandMismatch);
    t.expectIdle();
    // A band mismatch ends the job outright: no retry and no progress.
    EXPECT_TRUE(t.tryCounts.empty()) << "no retry can change the radio's band";
    EXPECT_TRUE(t.progress.empty());
    ASSERT_EQ(t.messageTexts(),
              std::vector<std::string>{"Frequency range is not right!\n\nradio: 400-479.995 MHz, "
                                       "data: 134-175.995 MHz"});
    EXPECT_EQ(t.bench.messages.shown[0].title, "Notice");
    EXPECT_EQ(t.bench.messages.shown[0].icon, MsgIcon::Warning);
    for (const std::string& line : t.bench.ws.comm.trace.lines()) {
        // No line of the trace may begin with the transmit prefix of a block.
        EXPECT_NE(line.rfind("Tx: 57 ", 0), 0u) << "a block was sent: " << line;
    }
    // The write stamps the date before the handshake, so the refusal leaves the stamp in the
    // tool's image.
    Bytes stamped = before;
    stamped[addr::LastWriteYear] = 24;
    stamped[addr::LastWriteMonth] = 3;
    stamped[addr::LastWriteDay] = 5;
    EXPECT_EQ(imageOf(t.bench.ws.TempData), stamped) << "only the date stamp changed";
    EXPECT_FALSE(fs::exists(t.backup(BackupKind::Write))) << "nothing was written";
    const std::vector<std::string> job = t.jobLine();
    ASSERT_EQ(job.size(), jobLogColumns().size());
    // The job records the radio's band byte, which here differs from the data's.
    EXPECT_EQ(job[2], "A5");
    EXPECT_EQ(job[4], "band refused");
    EXPECT_EQ(job[8], "unsaved");
    radio.stop();
    const Bytes saved = fileBytes(dir / "saved.dat");
    ASSERT_EQ(saved.size(), Size);
    // The simulator's memory keeps its band marker and 0xFF in its first 0x1000 bytes, so no block
    // reached it.
    EXPECT_EQ(saved[addr::BandMarker], 0xA5);
    EXPECT_EQ(std::count(saved.begin(), saved.begin() + 0x1000, 0xFF), 0x1000);
}

TEST(frmCommunTransfer, VerifyAfterWriteReadsBackAndListsTheFirstDifferences) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    const std::string Matched = "Verify after write: the radio holds exactly what was written.";
    {
        SimRadio radio(QStringList{});
        Tool t(radio.device());
        t.open(radioMemory(13));
        t.child<QCheckBox>("chkVerify")->setChecked(true);
        t.window.setWriteMode();
        ASSERT_EQ(t.run("cmdWrite"), TransferOutcome::Succeeded);
        t.expectIdle();
        EXPECT_EQ(t.messageTexts(), std::vector<std::string>{Matched});
        // Ticking the box stores the VerifyAfterWrite setting as "1".
        EXPECT_EQ(t.bench.ws.setting("VerifyAfterWrite", "0", 3), "1");
    }
    SimRadio corrupting({"--store-corrupt", "5"});
    Tool t(corrupting.device());
    // A new bench starts without the setting, so the box starts unticked.
    EXPECT_FALSE(t.child<QCheckBox>("chkVerify")->isChecked());
    t.bench.ws.writeSetting("VerifyAfterWrite", "1");
    // Reloading the window's texts from the settings picks up the stored tick.
    t.window.loadAddressTexts();
    ASSERT_TRUE(t.child<QCheckBox>("chkVerify")->isChecked()) << "the tick is remembered";
    t.open(radioMemory(13));
    t.window.setWriteMode();
    // Computed before the write, for comparing the tool's image once the verify fails.
    const Bytes written = collected(radioMemory(13));
    EXPECT_EQ(t.run("cmdWrite"), TransferOutcome::Failed);
    t.expectIdle();
    // Every fifth block of 64 bytes came back with its first byte inverted: 0x0100, 0x0240, ...
    ASSERT_EQ(t.messageTexts().size(), 1u);
    // The message gives the total count but lists only the first eight differing addresses.
    EXPECT_EQ(t.messageTexts()[0],
              "Verify after write failed: 25 bytes differ from what was written, first at 0x0100 "
              "0x0240 0x0380 0x04C0 0x0600 0x0740 0x0880 0x09C0.");
    EXPECT_EQ(t.bench.messages.shown[0].icon, MsgIcon::Warning);
    // After a failed verify the tool still holds the written image, not the corrupted read-back.
    EXPECT_EQ(imageOf(t.bench.ws.TempData), written) << "the read-back never replaces the image";
    EXPECT_FALSE(fs::exists(t.backup(BackupKind::Read))) << "nor counts as a read";
}

TEST(frmCommunTransfer, AWriteThatStopsAfterStoredBlocksSaysTheRadioHoldsAMix) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    SimRadio radio({"--silent-after", "6"});
    Tool t(radio.device());
    t.open(radioMemory(3));
    t.window.setWriteMode();
    // The radio stops answering partway through, so the write is abandoned rather than failing
    // outright.
    EXPECT_EQ(t.run("cmdWrite"), TransferOutcome::Abandoned);
    t.expectIdle();
    // The bar stays where the write stopped, and the status line says it stopped there.
    const int stoppedAt = t.child<QProgressBar>("prgCommunicate")->value();
    EXPECT_GT(stoppedAt, 0);
    EXPECT_LT(stoppedAt, 100);
    EXPECT_EQ(t.child<QLabel>("lblPhase")->text().toStdString(),
              "writing stopped at " + std::to_string(stoppedAt) + " %");
    ASSERT_EQ(t.messageTexts().size(), 1u);
    EXPECT_EQ(t.messageTexts()[0],
              CommFailed +
                  "\n\nThe write stopped after blocks were stored: the radio now holds a mix of "
                  "old and new data and must be written again.");
}

// Each phase starts the bar again from 0 under its own name, so the verify after a write never
// looks like the write starting over.
TEST(frmCommunTransfer, EachPhaseRestartsTheBarUnderItsName) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    SimRadio radio(QStringList{});
    Tool t(radio.device());
    t.open(radioMemory(13));
    t.child<QCheckBox>("chkVerify")->setChecked(true);
    t.window.setWriteMode();
    // Captures the phase label and bar value together.
    const auto shown = [&t] {
        return std::pair{t.child<QLabel>("lblPhase")->text().toStdString(),
                         t.child<QProgressBar>("prgCommunicate")->value()};
    };
    // What the window shows each time its bar moves forward (the bar is set after the texts).
    std::vector<std::pair<std::string, int>> seen;
    // Only forward moves are recorded; the reset to 0 at each phase's start is skipped.
    QObject::connect(t.child<QProgressBar>("prgCommunicate"), &QProgressBar::valueChanged,
                     [&](int value) {
                         if (value > 0) {
                             seen.push_back(shown());
                         }
                     });
    // Seen right after the write's end, when the window has begun the verify.
    std::vector<std::pair<std::string, int>> atPhaseEnd;
    // Fires once per phase: after the write and after the verify.
    QObject::connect(&t.window.controller(), &TransferController::finished,
                     [&](TransferOutcome) { atPhaseEnd.push_back(shown()); });
    ASSERT_EQ(t.run("cmdWrite"), TransferOutcome::Succeeded);

    ASSERT_EQ(atPhaseEnd.size(), 2u);
    // When the write's finished arrives the window has already switched to the verify with its bar
    // at 0.
    EXPECT_EQ(atPhaseEnd[0], (std::pair<std::string, int>{"verifying", 0}));
    EXPECT_EQ(atPhaseEnd[1], (std::pair<std::string, int>{"verifying 100 %", 100}));
    // The first recorded value of the verify phase; everything before it belongs to the write.
    const auto firstVerify = std::find_if(seen.begin(), seen.end(), [](const auto& s) {
        return s.first.rfind("verifying ", 0) == 0;
    });
    // Not the first entry, so there is a write entry just before it to compare with.
    ASSERT_NE(firstVerify, seen.begin());
    ASSERT_NE(firstVerify, seen.end());
    EXPECT_EQ(std::prev(firstVerify)->second, 100) << "the write ended at 100 %";
    EXPECT_LT(firstVerify->second, 50) << "the verify starts again from the beginning";
    // Every recorded label names the phase and the same percent the bar held.
    for (auto it = seen.begin(); it != seen.end(); ++it) {
        const std::string name = it < firstVerify ? "writing" : "verifying";
        EXPECT_EQ(it->first, name + " " + std::to_string(it->second) + " %");
    }
    EXPECT_EQ(t.child<QLabel>("lblComStatus")->text(), "100 %");
}

// Neither the blinking lamp, the bold caption of the running button, the phase filling the status
// line nor a failure count moves the bar, the buttons or what lies below them.
TEST(frmCommunTransfer, TheLampAndTheProgressNeverMoveTheBarOrTheButtons) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    SimRadio radio(QStringList{});
    Tool t(radio.device());
    t.open(radioMemory(13));
    t.window.setWriteMode();
    // Shown so the layout gives the widgets real geometry to compare.
    t.window.show();
    QApplication::processEvents();
    // Geometry of the bar, status label, both buttons and the verify box.
    const auto places = [&t] {
        std::vector<QRect> r;
        for (const char* name :
             {"prgCommunicate", "lblComStatus", "cmdRead", "cmdWrite", "chkVerify"}) {
            r.push_back(t.child<QWidget>(name)->geometry());
        }
        return r;
    };
    const std::vector<QRect> idle = places();
    std::set<bool> lampStates;
    int moved = 0;
    // Each lamp tick forces a layout pass, then records the lamp state and whether anything has
    // moved since idle.
    QObject::connect(t.child<QTimer>("tmrLigGrint"), &QTimer::timeout, [&] {
        t.child<QWidget>("fraOne")->layout()->activate();
        lampStates.insert(t.child<QLabel>("imgGreen")->isVisible());
        // The bool converts to 0 or 1, so moved counts ticks at which some geometry differed.
        moved += places() != idle;
    });
    ASSERT_EQ(t.run("cmdWrite"), TransferOutcome::Succeeded);
    // Both states seen means the lamp really blinked during the write.
    EXPECT_EQ(lampStates, (std::set<bool>{false, true})) << "the lamp blinked";
    EXPECT_EQ(moved, 0);
    // A two-digit retry count is the widest text that label is checked with here.
    t.child<QLabel>("lblTryCnt")->setText("11");
    t.child<QWidget>("fraOne")->layout()->activate();
    EXPECT_EQ(places(), idle);
}

TEST(frmCommunTransfer, RadioOfAnotherBandSpeaksTheInterfaceLanguage) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    SimRadio radio({"--band", "1"});
    Tool t(radio.device());
    // Switched after the tool is built; the message below is taken from the catalogue in force at
    // the time of the write.
    t.bench.ws.LanguageCode = 1;
    LoadSoftFaceText(t.bench.ws.SoftFaceText, t.bench.ws.LanguageCode);
    t.open(radioMemory(5));
    t.window.setWriteMode();
    EXPECT_EQ(t.run("cmdWrite"), TransferOutcome::BandMismatch);
    EXPECT_EQ(t.messageTexts(),
              std::vector<std::string>{
                  "频段不符,无法写入!\n\n对讲机: 340-399.995 MHz, 数据: 134-175.995 MHz"});
}

TEST(frmCommunTransfer, RadioFallingSilentMidReadLeavesTheToolsImageAsItWas) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    SimRadio radio({"--silent-after", "40"});
    Tool t(radio.device());
    t.open(radioMemory(3));
    const Bytes before = imageOf(t.bench.ws.TempData);
    t.window.setReadMode();

    EXPECT_EQ(t.run("cmdRead"), TransferOutcome::Abandoned);
    t.expectIdle();
    ASSERT_FALSE(t.progress.empty());
    // At least 20 % was read before the radio fell silent, so the abandoned read still had blocks
    // in hand.
    EXPECT_GE(*std::max_element(t.progress.begin(), t.progress.end()), 20) << "blocks were read";
    // Blocks read before the silence are discarded; the image stays as opened.
    EXPECT_EQ(imageOf(t.bench.ws.TempData), before);
    EXPECT_EQ(t.messageTexts(), std::vector<std::string>{CommFailed});
    EXPECT_FALSE(fs::exists(t.backup(BackupKind::Read)));
    // No version is shown because the read did not complete.
    EXPECT_TRUE(t.info.findChild<QLineEdit*>("txtSoftVer")->text().isEmpty());
}

TEST(frmCommunTransfer, ARadioUnpluggedMidReadSaysTheReadFailedAndKeepsTheImage) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    // Held by pointer so the simulator can be destroyed in the middle of the transfer.
    auto radio = std::make_unique<SimRadio>(QStringList{});
    Tool t(radio->device());
    t.open(radioMemory(9));
    const Bytes before = imageOf(t.bench.ws.TempData);
    QObject::connect(&t.window.controller(), &TransferController::progress, [&](int percent) {
        if (percent >= 40) {
            // Destroying the simulator at 40 % closes its end of the pseudo-terminal, as pulling
            // the cable would.
            radio.reset();
        }
    });
    t.window.setReadMode();

    // A vanished device ends as Failed, where a silent radio ends as Abandoned.
    EXPECT_EQ(t.run("cmdRead"), TransferOutcome::Failed);
    t.expectIdle();
    EXPECT_EQ(imageOf(t.bench.ws.TempData), before);
    EXPECT_EQ(t.messageTexts(), std::vector<std::string>{CommFailed});
    EXPECT_FALSE(fs::exists(t.backup(BackupKind::Read)));
}

TEST(frmCommunTransfer, GarbledFirstBlocksAreRetriedAfterTheHandshakeAndTheReadCompletes) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    test::TempDir dir;
    const Bytes memory = radioMemory(11);
    test::writeFile(dir / "radio.dat", std::string(memory.begin(), memory.end()));
    SimRadio radio({"--image", simArg(dir / "radio.dat"), "--fail-first", "3"});
    Tool t(radio.device());
    t.window.setReadMode();

    EXPECT_EQ(t.run("cmdRead"), TransferOutcome::Succeeded);
    t.expectIdle();
    const std::vector<std::string>& trace = t.bench.ws.comm.trace.lines();
    // The handshake's transmit line counted exactly, trailing space included: one handshake plus
    // one per failed first block.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "Tx: 50 52 4F 47 "), 4)
        << "the handshake ran again after each of the three failures";
    // 3 % is reported only once, so the retries do not restart the bar.
    EXPECT_EQ(std::count(t.progress.begin(), t.progress.end(), 3), 1);
    EXPECT_TRUE(std::is_sorted(t.progress.begin(), t.progress.end())) << "the bar never falls";
    // Every retry count reported is zero, so the three failures never reach the retry label.
    EXPECT_EQ(std::count(t.tryCounts.begin(), t.tryCounts.end(), 0),
              static_cast<long>(t.tryCounts.size()))
        << "three failures are not shown";
    EXPECT_EQ(imageOf(t.bench.ws.TempData), opened(memory));
    EXPECT_TRUE(t.bench.messages.shown.empty());
}

TEST(frmCommunTransfer, ReadRangeFromSixteenLeavesTheFirstBytesAlone) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    test::TempDir dir;
    const Bytes memory = radioMemory(7);
    test::writeFile(dir / "radio.dat", std::string(memory.begin(), memory.end()));
    SimRadio radio({"--image", simArg(dir / "radio.dat")});
    Tool t(radio.device());
    // The first 16 bytes get a value the radio image lacks, so any overwrite of them shows.
    t.bench.ws.TempData.fill(0, 0x10, 0x33);
    // Setting the text updates the bound and writes the ReadStartAddr setting at once.
    t.child<QLineEdit>("txtReadStartAddr")->setText("0010");
    EXPECT_EQ(t.bench.ws.bounds.readStart, 0x0010);
    EXPECT_EQ(t.bench.ws.setting("ReadStartAddr", "", 15), "0010");
    t.window.setReadMode();

    ASSERT_EQ(t.run("cmdRead"), TransferOutcome::Succeeded);
    const Bytes read = fileBytes(t.backup(BackupKind::Read));
    ASSERT_EQ(read.size(), Size);
    // The backup holds the tool's image: the first 16 bytes unchanged, the rest from the radio.
    EXPECT_EQ(Bytes(read.begin(), read.begin() + 0x10), Bytes(0x10, 0x33));
    EXPECT_EQ(Bytes(read.begin() + 0x10, read.end()), Bytes(memory.begin() + 0x10, memory.end()));
    for (std::size_t a = 0; a < 0x10; ++a) {
        EXPECT_EQ(t.bench.ws.TempData.at(a), 0x33) << a;
    }
}

TEST(frmCommunTransfer, APortThatCannotBeOpenedSaysWhyThenShowsThePortDialog) {
    // Runs on every platform: no simulator is needed to fail an open.
    Tool t("/nonexistent/ttyX");
    // Routes the port's own message boxes to the bench so their texts are recorded.
    t.port.setMessageBoxes(&t.bench.messages);
    const Bytes before = imageOf(t.bench.ws.TempData);
    t.window.setWriteMode();
    EXPECT_EQ(t.run("cmdWrite"), TransferOutcome::PortNotOpened);
    t.expectIdle();
    // After the message explains the failure, the port dialog is offered once.
    EXPECT_EQ(t.portDialogs, 1);
    ASSERT_EQ(t.messageTexts().size(), 1u);
#ifdef _WIN32
    // A Linux path in [Ports] names none of the system's ports.
    const std::string device = "no device";
#else
    const std::string device = "/nonexistent/ttyX";
#endif
    const std::string why = "Failed to open port!\n\nCOM1 (" + device +
                            "): no such device. Connect the programming cable";
    // Only the start of the message is fixed; any text after it is not checked.
    EXPECT_EQ(t.messageTexts()[0].rfind(why, 0), 0u) << t.messageTexts()[0];
    EXPECT_EQ(t.bench.messages.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(imageOf(t.bench.ws.TempData), before) << "nothing collected or stamped";
    EXPECT_FALSE(fs::exists(t.backup(BackupKind::Write)));
    const auto& lines = t.bench.ws.log.lines();
    ASSERT_FALSE(lines.empty());
    // The last log line names the routine that failed and carries the error number text.
    EXPECT_NE(lines.back().find("modCommun->OpenCom"), std::string::npos) << lines.back();
    EXPECT_NE(lines.back().find("出错号:  68"), std::string::npos) << lines.back();
}

TEST(frmCommunTransfer, APortHeldByAnotherProgramIsCalledBusyNotAPermissionProblem) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    SimRadio radio({"--band", "0"});
    // Opening the device first leaves it held when the tool tries to open it.
    QSerialPort holder(QString::fromStdString(radio.device()));
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
    Tool t(radio.device());
    t.port.setMessageBoxes(&t.bench.messages);
    t.window.setReadMode();
    EXPECT_EQ(t.run("cmdRead"), TransferOutcome::PortNotOpened);
    ASSERT_EQ(t.messageTexts().size(), 1u);
    const std::string text = t.messageTexts()[0];
    EXPECT_NE(text.find("COM1 (" + radio.device() + ") is in use by another program"),
              std::string::npos)
        << text;
    // The message must not mention dialout, which belongs to a permission problem, not to a busy
    // port.
    EXPECT_EQ(text.find("dialout"), std::string::npos);
    EXPECT_EQ(t.bench.ws.log.lines().back().find("dialout"), std::string::npos);
}

TEST(frmCommunTransfer, AnEndAddressBeyondTheMemoryIsRefusedWithAMessageBeforeAnythingHappens) {
    // The same check runs for the read's end field and the write's end field, each on a fresh
    // tool.
    for (const char* field : {"txtReadEndAddr", "txtWriteEndAddr"}) {
        Tool t("/nonexistent/ttyX");
        const Bytes before = imageOf(t.bench.ws.TempData);
        const bool read = std::string(field) == "txtReadEndAddr";
        // One past the last address of the 0x2000-byte memory.
        t.child<QLineEdit>(field)->setText("2000");
        read ? t.window.setReadMode() : t.window.setWriteMode();
        EXPECT_EQ(t.run(read ? "cmdRead" : "cmdWrite"), TransferOutcome::EndBeyondMemory);
        t.expectIdle();
        // Refused before the port is touched, so no port dialog is shown.
        EXPECT_EQ(t.portDialogs, 0) << "the port is never opened";
        EXPECT_EQ(t.messageTexts(), std::vector<std::string>{t.bench.ws.SoftFaceText[500]});
        // The message names 1FFF, the largest end address allowed.
        EXPECT_NE(t.messageTexts()[0].find("1FFF"), std::string::npos);
        EXPECT_EQ(imageOf(t.bench.ws.TempData), before) << "nothing collected or stamped";
        // An empty trace shows that nothing was sent or received.
        EXPECT_TRUE(t.bench.ws.comm.trace.lines().empty());
    }
}

struct WindowBench {
    // Same order trick as Tool: prepare loads the catalogue before the port and window are built.
    WindowBench() : port((prepare(bench), bench.ws)), window(bench.ws, bench.services(), port) {}
    test::TestBench bench;
    ComPort port;
    frmCommun window;
};

TEST(frmCommun, CaptionsComeFromTheCatalogue) {
    WindowBench w;
    EXPECT_EQ(w.window.windowTitle(), "Communicate");
    EXPECT_EQ(w.window.findChild<QGroupBox*>("fraOne")->title(), "Communication");
    EXPECT_EQ(w.window.findChild<QPushButton*>("cmdRead")->text(), "&Read");
    EXPECT_EQ(w.window.findChild<QPushButton*>("cmdWrite")->text(), "&Write");
    // Write is the default button, taking Enter.
    EXPECT_TRUE(w.window.findChild<QPushButton*>("cmdWrite")->isDefault());
    EXPECT_FALSE(w.window.findChild<QLabel*>("imgGreen")->isVisible());
}

TEST(frmCommun, AddressFieldsWriteTheirKeysAndKeepTheBoundOnBadText) {
    WindowBench w;
    struct Case {
        const char* field;
        const char* key;
        // A pointer to the AddressBounds member each field controls, so one loop checks all five
        // fields.
        uint16_t AddressBounds::*bound;
    };
    for (const Case& c : {Case{"txtMaxAddr", "TableMaxAddr", &AddressBounds::tableMax},
                          Case{"txtReadStartAddr", "ReadStartAddr", &AddressBounds::readStart},
                          Case{"txtReadEndAddr", "ReadEndAddr", &AddressBounds::readEnd},
                          Case{"txtWriteStartAddr", "WriteStartAddr", &AddressBounds::writeStart},
                          Case{"txtWriteEndAddr", "WriteEndAddr", &AddressBounds::writeEnd}}) {
        QLineEdit* edit = w.window.findChild<QLineEdit*>(c.field);
        ASSERT_NE(edit, nullptr) << c.field;
        // Parsed as hex regardless of case: "1a0" gives 0x01A0.
        edit->setText("1a0");
        EXPECT_EQ(w.bench.ws.bounds.*c.bound, 0x01A0) << c.field;
        const std::size_t reports = w.bench.ws.log.lines().size();
        // Not valid hex: the bound keeps 0x01A0, yet the setting stores the text as typed and a
        // log line names the field's change handler.
        edit->setText("1G");
        EXPECT_EQ(w.bench.ws.bounds.*c.bound, 0x01A0) << c.field;
        EXPECT_EQ(w.bench.ws.setting(c.key, "", 15), "1G") << "written as typed";
        ASSERT_GT(w.bench.ws.log.lines().size(), reports);
        EXPECT_NE(
            w.bench.ws.log.lines().back().find(std::string("frmCommun->") + c.field + "_Change"),
            std::string::npos);
    }
}

TEST(frmCommun, AddressFieldsShowTheBoundsInForceWithoutWritingThem) {
    // Only ReadEndAddr is set in the settings; the other fields must show their defaults.
    test::TestBench bench("[Setting]\nFirRun=0\nReadEndAddr=0FFF\n");
    prepare(bench);
    // As start-up leaves them: the key's value where there is one, its default elsewhere.
    bench.ws.bounds.readEnd = 0x0FFF;
    ComPort port(bench.ws);
    frmCommun window(bench.ws, bench.services(), port);
    const struct {
        const char* field;
        const char* key;
        const char* shown;
    } cases[] = {{"txtMaxAddr", "TableMaxAddr", "1FFF"},
                 {"txtReadStartAddr", "ReadStartAddr", "0000"},
                 {"txtReadEndAddr", "ReadEndAddr", "0FFF"},
                 {"txtWriteStartAddr", "WriteStartAddr", "0000"},
                 {"txtWriteEndAddr", "WriteEndAddr", "1FFF"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(window.findChild<QLineEdit*>(c.field)->text(), c.shown);
    }
    EXPECT_EQ(bench.ws.bounds.writeEnd, 0x1FFF);
    // Showing a default does not write its key; "unset" comes back as the default.
    EXPECT_EQ(bench.ws.setting("WriteEndAddr", "unset", 15), "unset");
}

void doubleClick(QWidget* w) {
    // A double-click event sent straight to the widget at (5, 5), with no real mouse.
    QMouseEvent press(QEvent::MouseButtonDblClick, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

TEST(frmCommun, DebugPanelOpensAndClosesOnlyInDebugMode) {
    WindowBench w;
    QWidget* fraOne = w.window.findChild<QGroupBox*>("fraOne");
    QWidget* fraTwo = w.window.findChild<QGroupBox*>("fraTwo");
    // The area of the data frame and the trace frame, which hiding the panel must cut off.
    const QRect panel =
        w.window.findChild<QGroupBox*>("fraRdWrDat")->geometry().united(fraTwo->geometry());
    // The trace may be shortened to keep the window on a low screen, never cut off.
    const auto panelShown = [&] {
        // Shown means the window reaches below the trace frame and the trace keeps at least 80
        // pixels.
        return w.window.height() > fraTwo->geometry().bottom() && fraTwo->height() >= 80;
    };
    const auto panelHidden = [&] {
        // Hidden means the window ends above the panel but still below the communication frame.
        return w.window.height() <= panel.top() && w.window.height() > fraOne->geometry().bottom();
    };
    EXPECT_TRUE(panelHidden());
    doubleClick(fraOne);
    EXPECT_TRUE(panelHidden()) << "without debug mode nothing happens";
    // Only with debug mode on does a double-click toggle the panel.
    w.bench.ws.comm.debugMode = true;
    doubleClick(fraOne);
    EXPECT_TRUE(panelShown());
    doubleClick(fraOne);
    EXPECT_TRUE(panelHidden());
}

TEST(frmCommun, TheDebugPanelStaysOnTheScreen) {
    WindowBench w;
    w.bench.ws.comm.debugMode = true;
    const QRect screen = w.window.screen()->availableGeometry();
    w.window.show();
    // Placed halfway down the screen so the grown window would pass the screen's bottom unless it
    // moves or shortens.
    w.window.move(screen.left() + 20, screen.top() + screen.height() / 2);
    QApplication::processEvents();
    doubleClick(w.window.findChild<QGroupBox*>("fraOne"));
    QApplication::processEvents();
    const QRect frame = w.window.frameGeometry();
    // The whole frame, title bar included, must stay within the available screen area.
    EXPECT_TRUE(screen.contains(frame)) << "frame " << frame.top() << "-" << frame.bottom()
                                        << ", screen " << screen.top() << "-" << screen.bottom();
    QWidget* fraTwo = w.window.findChild<QGroupBox*>("fraTwo");
    EXPECT_LT(fraTwo->geometry().bottom(), w.window.height());
    EXPECT_GT(w.window.height(), w.window.findChild<QGroupBox*>("fraRdWrDat")->geometry().bottom());
}

// With the list of radios the window, in either language, fits a 1024 x 720 screen with every
// control whole, and it can be made larger.
TEST(frmCommun, TheFleetWindowFitsASmallScreenInBothLanguages) {
    for (int language : {lang::English, lang::SimplifiedChinese}) {
        SCOPED_TRACE(language);
        test::TestBench bench;
        bench.ws.LanguageCode = language;
        LoadSoftFaceText(bench.ws.SoftFaceText, bench.ws.LanguageCode);
        ComPort port(bench.ws);
        frmCommun window(bench.ws, bench.services(), port);
        // Ticking it shows the list of radios, the largest form of the window.
        window.findChild<QCheckBox*>("chkRepeat")->setChecked(true);
        window.show();
        QApplication::processEvents();
        // Room for a title bar and borders.
        EXPECT_LE(window.width(), 1024 - 20);
        EXPECT_LE(window.height(), 720 - 60);
        // A maximum above the current height means the window can still be made taller.
        EXPECT_GT(window.maximumHeight(), window.height());
        QWidget* fraOne = window.findChild<QGroupBox*>("fraOne");
        EXPECT_TRUE(window.rect().contains(fraOne->geometry()));
        for (QWidget* w : fraOne->findChildren<QWidget*>()) {
            // Hidden widgets and those set to ignore their width have no minimum width to honour.
            if (!w->isVisible() || w->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored) {
                continue;
            }
            SCOPED_TRACE(w->objectName().toStdString());
            EXPECT_TRUE(fraOne->rect().contains(w->geometry()));
            EXPECT_GE(w->width(), w->minimumSizeHint().width());
            EXPECT_GE(w->height(), w->minimumSizeHint().height());
        }
    }
}

TEST(frmCommun, ModesEnableOneButtonAndClearTheProgress) {
    WindowBench w;
    // A percentage shows in the status label as "50 %".
    w.window.ShowComPercent(50);
    EXPECT_EQ(w.window.findChild<QLabel*>("lblComStatus")->text(), "50 %");
    w.window.setWriteMode();
    EXPECT_FALSE(w.window.findChild<QPushButton*>("cmdRead")->isEnabled());
    EXPECT_TRUE(w.window.findChild<QPushButton*>("cmdWrite")->isEnabled());
    // Changing mode resets the bar to 0 and blanks the status label.
    EXPECT_EQ(w.window.findChild<QProgressBar*>("prgCommunicate")->value(), 0);
    EXPECT_TRUE(w.window.findChild<QLabel*>("lblComStatus")->text().isEmpty());
    w.window.setReadMode();
    EXPECT_TRUE(w.window.findChild<QPushButton*>("cmdRead")->isEnabled());
    EXPECT_FALSE(w.window.findChild<QPushButton*>("cmdWrite")->isEnabled());
}

}  // namespace
}  // namespace rq810
