// "Write every radio connected" in the read/write window, against simulated radios that come and
// go on one stable device path (the simulator's link), as radios on one programming cable do.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <functional>
#include <sstream>
#include <thread>

#include "comm/band.h"
#include "comm/com_date.h"
#include "comm/comm_texts.h"
#include "comm/io/com_port.h"
#include "comm/io/fleet_station.h"
#include "comm/job_log.h"
#include "comm/ui/fleet_run.h"
#include "comm/ui/frmCommun.h"
#include "signalling/dtmf.h"
#include "support/sim_radio.h"
#include "support/test_support.h"
#include "text/soft_face.h"
#include "text/ui/mnemonics.h"
#include "workspace/backups.h"
#include "workspace/id_record.h"
#include "workspace/passes.h"

namespace rq810 {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::SimRadio;

const std::string SimVersion = "V1.6 --- 2024.05.20";
// Unanswered probes for 3 s make the next radio a new one; the probe that finds it comes up to a
// second later.
constexpr auto Away = 5000ms;

std::string dataOfBand0() {
    std::string b(0x2000, '\0');
    for (std::size_t i = 0; i < b.size(); ++i) {
        b[i] = static_cast<char>((i * 5 + 1) & 0xFF);
    }
    b[addr::BandMarker] = static_cast<char>(bandByte(0));
    return b;
}

void load(Workspace& ws, const std::string& bytes) {
    ws.TempData.copyIn(0, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    SoftDisplay(ws);
}

// The hash the log names for data of no file: the opened data as the editors give it back,
// without the date stamp, whatever an earlier write stamped.
std::string collectedSha(const std::string& bytes) {
    test::TestBench b;
    b.ws.LanguageCode = 3;
    LoadSoftFaceText(b.ws.SoftFaceText, b.ws.LanguageCode);
    load(b.ws, bytes);
    SetConvIicDat(b.ws);
    for (std::size_t a = addr::LastWriteYear; a <= addr::LastWriteDay; ++a) {
        b.ws.TempData.set(a, 0);
    }
    return imageSha256(b.ws.TempData);
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);) {
        out.push_back(part);
    }
    return out;
}

// Runs the event loop until done() holds or the limit passes.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 40s) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limit.count()) {
            return false;
        }
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void pause(std::chrono::milliseconds length) {
    waitUntil([] { return false; }, length);
}

// A tool whose COM1 is the link the simulated radios appear at, with "Write every radio
// connected" and "Verify after write" ticked.
struct Tool {
    Tool()
        : bench("[Setting]\nFirRun=0\nLanguage=3\n[Ports]\nCOM1=" + portEntry() + "\n"),
          port((prepare(), bench.ws)),
          window(bench.ws, bench.services(), port) {
        bench.ws.ComPortNo = 1;
        port.setPortDialog([this] { ++portDialogs; });
        QObject::connect(&window, &frmCommun::repeatFinished, [this] { ++finishedRuns; });
        load(bench.ws, dataOfBand0());
        window.setWriteMode();
        child<QCheckBox>("chkVerify")->setChecked(true);
        child<QCheckBox>("chkRepeat")->setChecked(true);
    }
    void prepare() {
        bench.ws.LanguageCode = 3;
        LoadSoftFaceText(bench.ws.SoftFaceText, bench.ws.LanguageCode);
    }
    std::string link() const { return (linkDir.path() / "radio-link").string(); }
#ifdef _WIN32
    // A system port that is not there: the run waits for it as for an unplugged adapter.
    static std::string portEntry() {
        return "COM200";
    }
#else
    std::string portEntry() const {
        return link();
    }
#endif

    template <class T>
    T* child(const char* name) {
        return window.findChild<T*>(name);
    }
    QPushButton* write() {
        return child<QPushButton>("cmdWrite");
    }
    // The whole status line; the label shortens a long one to its width.
    std::string status() {
        return child<QLabel>("lblRepeatStatus")->toolTip().toStdString();
    }
    int radiosListed() {
        return child<QListWidget>("listRadios")->count();
    }
    std::string listed(int row) {
        return child<QListWidget>("listRadios")->item(row)->text().toStdString();
    }
    bool waitForRadios(int count) {
        return waitUntil([&] { return radiosListed() >= count; });
    }
    fs::path jobLog() const {
        return jobLogPath(backupFolder(bench.ws));
    }
    std::vector<std::vector<std::string>> jobLines() const {
        if (!fs::exists(jobLog())) {
            return {};
        }
        std::vector<std::string> lines = split(test::readFile(jobLog()), '\n');
        EXPECT_EQ(lines.front() + "\n", jobLogHeader());
        std::vector<std::vector<std::string>> out;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            out.push_back(split(lines[i], ','));
            // The last column is empty without IDs, and getline gives no field after a comma.
            if (lines[i].ends_with(',')) {
                out.back().emplace_back();
            }
        }
        return out;
    }
    std::string writeBackup() const {
        return test::readFile(backupFolder(bench.ws) /
                              backupFileName(BackupKind::Write, bench.clock.now()));
    }

    test::TempDir linkDir;
    test::TestBench bench;
    ComPort port;
    frmCommun window;
    int portDialogs = 0;
    int finishedRuns = 0;
};

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(frmCommunRepeat, WritesEveryRadioConnectedInTurnWithoutAMessageBox) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    Tool t;
    EXPECT_EQ(t.bench.ws.setting(WriteEveryRadioKey, "", 3), "1") << "the mode is remembered";
    t.write()->click();
    ASSERT_TRUE(t.window.repeatRunning());
    EXPECT_EQ(t.write()->text(), "&Stop");
    EXPECT_TRUE(t.write()->isEnabled());
    for (const char* name : {"cmdRead", "chkVerify", "chkRepeat", "fraRdWrDat"}) {
        EXPECT_FALSE(t.window.findChild<QWidget*>(name)->isEnabled()) << name;
    }
    EXPECT_TRUE(contains(t.status(), "waiting for a radio on " + t.link())) << t.status();

    // Nobody on the line yet: probes only, nothing listed or logged.
    pause(2500ms);
    EXPECT_EQ(t.radiosListed(), 0);
    EXPECT_FALSE(fs::exists(t.jobLog()));

    const fs::path dir = t.bench.dir.path();
    {
        SimRadio first({"--link", QString::fromStdString(t.link()), "--save",
                        QString::fromStdString((dir / "first.dat").string())});
        ASSERT_TRUE(t.waitForRadios(1));
        EXPECT_TRUE(contains(t.listed(0), "written, verified (")) << t.listed(0);
        EXPECT_EQ(t.status(), "Written: 1, failed: 0, refused: 0  done: connect the next radio");
        // Left on the cable: not written again.
        pause(2500ms);
    }
    pause(Away);
    {
        SimRadio otherBand({"--link", QString::fromStdString(t.link()), "--band", "2"});
        ASSERT_TRUE(t.waitForRadios(2));
        EXPECT_TRUE(contains(t.listed(1), "Frequency range is not right! radio: 400-479.995 MHz"))
            << t.listed(1);
        EXPECT_TRUE(contains(t.status(), "Written: 1, failed: 0, refused: 1  waiting for a radio"))
            << t.status();
        // A refused radio took nothing: the bar from its version read is cleared.
        EXPECT_EQ(t.child<QProgressBar>("prgCommunicate")->value(), 0);
        EXPECT_TRUE(t.child<QLabel>("lblPhase")->text().isEmpty());
        EXPECT_TRUE(t.window.repeatRunning()) << "a refused radio does not end the run";
    }
    pause(Away);
    SimRadio last({"--link", QString::fromStdString(t.link()), "--save",
                   QString::fromStdString((dir / "last.dat").string())});
    ASSERT_TRUE(t.waitForRadios(3));
    pause(2500ms);
    EXPECT_EQ(t.radiosListed(), 3);

    // Stopped while the last radio stays on the cable and the line is only probed.
    t.write()->click();
    ASSERT_TRUE(waitUntil([&] { return t.finishedRuns == 1; }));
    EXPECT_FALSE(t.window.running());
    EXPECT_EQ(t.write()->text(), "&Write");
    EXPECT_TRUE(t.write()->isEnabled());
    EXPECT_TRUE(t.child<QCheckBox>("chkRepeat")->isEnabled());
    EXPECT_EQ(t.status(), "Written: 2, failed: 0, refused: 1  stopped");
    last.stop();

    const auto log = t.jobLines();
    ASSERT_EQ(log.size(), 3u);
    const std::vector<std::vector<std::string>> expected = {{"5A", "written", "matched"},
                                                            {"A5", "band refused", "not done"},
                                                            {"5A", "written", "matched"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(log[i].size(), jobLogColumns().size()) << i;
        EXPECT_EQ(log[i][1], t.link()) << i;
        EXPECT_EQ(log[i][2], expected[i][0]) << i;
        EXPECT_EQ(log[i][3], SimVersion) << i;
        EXPECT_EQ(log[i][4], expected[i][1]) << i;
        EXPECT_EQ(log[i][5], expected[i][2]) << i;
        EXPECT_EQ(log[i][7], collectedSha(dataOfBand0())) << i;
        EXPECT_EQ(log[i][8], "unsaved") << i << ": the image belongs to no file";
        EXPECT_EQ(log[i][9], "") << i;
    }
    const std::string sent = t.writeBackup();
    EXPECT_EQ(test::readFile(dir / "first.dat"), sent);
    EXPECT_EQ(test::readFile(dir / "last.dat"), sent);
    EXPECT_TRUE(t.bench.messages.shown.empty()) << t.bench.messages.shown.front().text;
    EXPECT_EQ(t.portDialogs, 0);
}

// Closing the window in the middle of a radio's write lets that radio finish, so it is not left in
// programming mode, and only then hides the window. When the whole tool is closing, the close
// itself waits for it.
TEST(frmCommunRepeat, ClosingTheWindowFinishesTheRadioBeingWrittenFirst) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    for (const bool toolClosing : {false, true}) {
        SCOPED_TRACE(toolClosing ? "the tool closing" : "the window closed");
        Tool t;
        t.child<QCheckBox>("chkVerify")->setChecked(false);
        t.window.show();
        t.write()->click();
        SimRadio paced({"--link", QString::fromStdString(t.link()), "--pace"});
        ASSERT_TRUE(waitUntil([&] { return contains(t.status(), "writing the radio on"); }));
        pause(1000ms);
        t.bench.ws.AppClosing = toolClosing;
        t.window.close();
        if (toolClosing) {
            EXPECT_EQ(t.finishedRuns, 1) << "the close returns once the run has ended";
        } else {
            EXPECT_TRUE(t.window.isVisible()) << "the radio being written is finished first";
            EXPECT_TRUE(contains(t.status(), "stopping after this radio")) << t.status();
            EXPECT_FALSE(t.write()->isEnabled());
            ASSERT_TRUE(waitUntil([&] { return t.finishedRuns == 1; }));
        }
        EXPECT_FALSE(t.window.isVisible());
        ASSERT_EQ(t.radiosListed(), 1);
        EXPECT_TRUE(contains(t.listed(0), "written (")) << t.listed(0);
        const auto log = t.jobLines();
        ASSERT_EQ(log.size(), 1u);
        ASSERT_EQ(log[0].size(), jobLogColumns().size());
        EXPECT_EQ(log[0][4], "written");
        EXPECT_EQ(log[0][5], "off");
        EXPECT_TRUE(t.bench.messages.shown.empty());
    }
}

// Each radio gets the next DTMF ID in the copy sent to it only; the radios tell themselves apart,
// so one following within a second is written at once and the one left on the cable is not.
// Every run names the data file with its hash on disk, the later ones too, although the first
// write stamped the date into the working image; a run begun again continues the IDs.
TEST(frmCommunRepeat, GivesEachRadioItsOwnIdAndNamesTheDataFile) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    Tool t;
    auto* own = t.child<QCheckBox>("chkOwnId");
    auto* first = t.child<QLineEdit>("txtFirstId");
    t.window.show();
    EXPECT_TRUE(own->isVisible());
    EXPECT_EQ(withoutMnemonic(own->text()), "Give each radio its own ID, starting at");
    EXPECT_FALSE(first->isEnabled());
    own->setChecked(true);
    EXPECT_TRUE(first->isEnabled());

    first->setText("12a");
    t.write()->click();
    EXPECT_FALSE(t.window.running());
    ASSERT_EQ(t.bench.messages.shown.size(), 1u);
    EXPECT_EQ(t.bench.messages.shown[0].text, "The ID must be 1 to 10 digits.");
    t.bench.messages.shown.clear();

    // The opened data file, as the editors give it back.
    const fs::path dir = t.bench.dir.path();
    const fs::path file = dir / "fleet.dat";
    SetConvIicDat(t.bench.ws);
    const auto bytes = t.bench.ws.TempData.bytes();
    test::writeFile(file, std::string(bytes.begin(), bytes.end()));
    t.bench.ws.DatFilePath = file;
    t.bench.ws.DatFileHoldsImage = true;
    const std::string idBytesBefore = test::readFile(file).substr(addr::DtmfIdCode, 10);

    first->setText("0007");
    t.write()->click();
    ASSERT_TRUE(t.window.repeatRunning());
    EXPECT_FALSE(own->isEnabled());
    const QString link = QString::fromStdString(t.link());
    // The list names the sequence first, then one line per radio.
    EXPECT_EQ(t.listed(0), "ID sequence fleet, first ID dtmf=0007");
    auto radio = std::make_unique<SimRadio>(
        QStringList{"--link", link, "--save", QString::fromStdString((dir / "r1.dat").string())});
    ASSERT_TRUE(t.waitForRadios(2));
    radio.reset();
    pause(1000ms);
    radio = std::make_unique<SimRadio>(
        QStringList{"--link", link, "--save", QString::fromStdString((dir / "r2.dat").string())});
    ASSERT_TRUE(t.waitForRadios(3));
    EXPECT_TRUE(contains(t.listed(2), "ID dtmf=0008")) << t.listed(2);
    ASSERT_TRUE(waitUntil([&] { return contains(t.status(), "was just written"); }, 5s))
        << t.status();
    EXPECT_EQ(t.status(),
              "Written: 2, failed: 0, refused: 0  the radio on the cable was just written: "
              "unplug it, or press Write again to write it once more");
    // The radio left on the cable is read now and then to tell it apart: no job, so the bar
    // does not move.
    int barMoves = 0;
    QObject::connect(t.child<QProgressBar>("prgCommunicate"), &QProgressBar::valueChanged,
                     [&barMoves] { ++barMoves; });
    pause(2500ms);
    EXPECT_EQ(barMoves, 0);
    t.write()->click();
    ASSERT_TRUE(waitUntil([&] { return t.finishedRuns == 1; }));
    radio.reset();
    EXPECT_EQ(t.radiosListed(), 3);

    t.write()->click();
    EXPECT_EQ(t.listed(3), "ID sequence fleet: continuing after dtmf=0008");
    radio = std::make_unique<SimRadio>(
        QStringList{"--link", link, "--save", QString::fromStdString((dir / "r3.dat").string())});
    ASSERT_TRUE(waitUntil([&] { return t.jobLines().size() >= 3; }));
    t.write()->click();
    ASSERT_TRUE(waitUntil([&] { return t.finishedRuns == 2; }));
    radio.reset();

    const auto log = t.jobLines();
    ASSERT_EQ(log.size(), 3u);
    const std::string fileSha =
        test::commandOutput("sha256sum '" + file.string() + "'").substr(0, 64);
    for (std::size_t i = 0; i < log.size(); ++i) {
        ASSERT_EQ(log[i].size(), jobLogColumns().size()) << i;
        EXPECT_EQ(log[i][4], "written") << i;
        EXPECT_EQ(log[i][5], "matched") << i;
        EXPECT_EQ(log[i][7], fileSha) << i;
        EXPECT_EQ(log[i][8], "fleet.dat") << i;
        const std::string id = "000" + std::to_string(7 + i);
        EXPECT_EQ(log[i][9], "dtmf=" + id) << i;
        const std::string onRadio = test::readFile(dir / ("r" + std::to_string(i + 1) + ".dat"))
                                        .substr(addr::DtmfIdCode, 10);
        EXPECT_EQ(onRadio, id + std::string(6, '\xFF')) << i;
    }
    EXPECT_EQ(t.bench.ws.TempData.at(addr::DtmfIdCode), static_cast<uint8_t>(idBytesBefore[0]))
        << "the ID never reaches the document";
    EXPECT_TRUE(t.bench.messages.shown.empty());

    // Another start for the same sequence would hand out its numbers twice.
    first->setText("0100");
    t.write()->click();
    EXPECT_FALSE(t.window.repeatRunning());
    ASSERT_EQ(t.bench.messages.shown.size(), 1u);
    EXPECT_TRUE(t.bench.messages.shown[0].text.starts_with(
        "ID sequence fleet was begun with start dtmf=0007 step 1."))
        << t.bench.messages.shown[0].text;
}

// A day's work in one list: a line per radio with the details in its tip, kept when Write is
// pressed again and counted by result until Clear; the window grows and the list with it, and
// Write turning into Stop moves no button.
TEST(frmCommunRepeat, TheListKeepsEveryRadioAcrossRunsUntilCleared) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    Tool t;
    t.child<QCheckBox>("chkVerify")->setChecked(false);
    t.window.show();
    QApplication::processEvents();
    QListWidget* list = t.child<QListWidget>("listRadios");
    const QSize listSize = list->size();
    t.window.resize(t.window.width() + 200, t.window.height() + 300);
    QApplication::processEvents();
    EXPECT_EQ(list->size(), listSize + QSize(200, 300));
    const QRect writeButton = t.write()->geometry();

    const auto runWith = [&t](const QStringList& radioArgs, int listed) {
        t.write()->click();
        SimRadio radio(QStringList{"--link", QString::fromStdString(t.link())} + radioArgs);
        ASSERT_TRUE(t.waitForRadios(listed));
        t.write()->click();
        ASSERT_TRUE(waitUntil([&] { return !t.window.repeatRunning(); }));
    };
    runWith({}, 1);
    EXPECT_EQ(t.status(), "Written: 1, failed: 0, refused: 0  stopped");
    t.write()->click();
    EXPECT_EQ(t.write()->geometry(), writeButton);
    EXPECT_EQ(t.radiosListed(), 1) << "a new run keeps the list";
    t.write()->click();
    ASSERT_TRUE(waitUntil([&] { return !t.window.repeatRunning(); }));
    runWith({"--band", "2"}, 2);
    EXPECT_EQ(t.status(), "Written: 1, failed: 0, refused: 1  stopped");

    const auto log = t.jobLines();
    ASSERT_EQ(log.size(), 2u);
    const std::vector<std::string> lineStarts = {"written (", "Frequency range is not right!"};
    const std::vector<std::string> bandBytes = {"5A", "A5"};
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const std::string line = t.listed(row);
        EXPECT_TRUE(contains(line, lineStarts[row])) << line;
        EXPECT_FALSE(contains(line, "\n")) << "one line per radio";
        const std::string tip = list->item(row)->toolTip().toStdString();
        EXPECT_EQ(tip.rfind(line + "\n", 0), 0u) << tip;
        for (const std::string& detail :
             {"Port: " + t.link(), "Radio version: " + SimVersion, "Band byte: " + bandBytes[row],
              "Image SHA-256: " + log.at(static_cast<std::size_t>(row)).at(7)}) {
            EXPECT_TRUE(contains(tip, detail)) << tip;
        }
    }
    t.child<QPushButton>("cmdClear")->click();
    EXPECT_EQ(t.radiosListed(), 0);
    EXPECT_EQ(t.status(), "Written: 0, failed: 0, refused: 0  stopped");
}

// A line kept beside a log a spreadsheet holds open is told apart from a line lost, naming both
// files, in either language; so are the lines kept beside the ID record.
TEST(frmCommunRepeat, ALineKeptForALogHeldOpenSaysWhereItWaits) {
    const fs::path log = fs::path("Data") / "Backups" / "jobs.csv";
    for (const int language : {lang::English, lang::SimplifiedChinese}) {
        test::TestBench b;
        b.ws.LanguageCode = language;
        LoadSoftFaceText(b.ws.SoftFaceText, b.ws.LanguageCode);
        const std::string kept = jobLogNote(b.ws, log, HeldOpen::ByAnotherProgram).toStdString();
        EXPECT_TRUE(contains(kept, log.string() + " ")) << kept;
        EXPECT_TRUE(contains(kept, pendingLogPath(log).string())) << kept;
        const std::string lost =
            jobLogNote(b.ws, log, std::make_error_code(std::errc::no_space_on_device))
                .toStdString();
        EXPECT_FALSE(contains(lost, pendingLogPath(log).string())) << lost;
        EXPECT_NE(kept, lost);
        const fs::path ids = log.parent_path() / IdRecordName;
        const std::string idsKept = idRecordNote(b.ws, ids).toStdString();
        EXPECT_TRUE(contains(idsKept, ids.string() + " ")) << idsKept;
        EXPECT_TRUE(contains(idsKept, pendingLogPath(ids).string())) << idsKept;
        EXPECT_NE(idsKept, kept);
    }
}

// A job log that cannot be appended to does not stop the run; the list says so under the radio.
TEST(frmCommunRepeat, AJobLogThatCannotBeWrittenIsToldInTheList) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    Tool t;
    fs::create_directories(t.jobLog());
    t.write()->click();
    SimRadio radio({"--link", QString::fromStdString(t.link())});
    ASSERT_TRUE(t.waitForRadios(2));
    EXPECT_TRUE(contains(t.listed(0), "written, verified (")) << t.listed(0);
    EXPECT_TRUE(contains(t.listed(1), "The job log could not be written: " + t.jobLog().string()))
        << t.listed(1);
    // Shortened to the list's width on screen; whole in its tip.
    EXPECT_EQ(t.child<QListWidget>("listRadios")->item(1)->toolTip().toStdString(), t.listed(1));
    EXPECT_TRUE(t.window.repeatRunning());
    t.write()->click();
    ASSERT_TRUE(waitUntil([&] { return t.finishedRuns == 1; }));
    EXPECT_TRUE(t.bench.messages.shown.empty());
}

// A job log whose first line is no header of the tool's is moved aside as the run starts, and the
// notice list says where to.
TEST(frmCommunRepeat, AnUnreadableJobLogIsMovedAsideWithANotice) {
    Tool t;
    fs::create_directories(t.jobLog().parent_path());
    test::writeFile(t.jobLog(), "name,size\n");
    t.write()->click();
    ASSERT_TRUE(t.window.repeatRunning());
    const fs::path old = t.jobLog().parent_path() / "jobs-old-20240305.csv";
    EXPECT_EQ(test::readFile(old), "name,size\n");
    EXPECT_FALSE(fs::exists(t.jobLog()));
    ASSERT_FALSE(t.bench.ws.log.lines().empty());
    EXPECT_EQ(t.bench.ws.log.lines().back(),
              "        文件:   the job log " + t.jobLog().string() +
                  " has a first line that is no header of the tool's: moved aside to " +
                  old.string());
    t.write()->click();
    ASSERT_TRUE(waitUntil([&] { return t.finishedRuns == 1; }));
}

// A write range beyond the radio's memory would fail on every radio: the run does not start.
TEST(frmCommunRepeat, AWriteRangeBeyondTheMemoryStartsNoRun) {
    Tool t;
    t.bench.ws.bounds.writeEnd = 0x2000;
    t.write()->click();
    EXPECT_FALSE(t.window.running());
    EXPECT_EQ(t.write()->text(), "&Write");
    ASSERT_EQ(t.bench.messages.shown.size(), 1u);
    EXPECT_EQ(t.bench.messages.shown[0].text, t.bench.ws.SoftFaceText[text::EndBeyondMemory]);
    EXPECT_FALSE(fs::exists(t.jobLog()));
}

}  // namespace
}  // namespace rq810
