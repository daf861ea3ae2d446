// The whole read or write without a window, as the command line drives it.

#include "comm/io/transfer_controller.h"

#include <gtest/gtest.h>

#include <QThread>
#include <algorithm>

#include "comm/band.h"
#include "comm/comm_texts.h"
#include "comm/io/com_port.h"
#include "comm/transfer_sequence.h"
#include "support/sim_radio.h"
#include "support/test_support.h"
#include "text/soft_face.h"
#include "workspace/backups.h"

namespace rq810 {
namespace {

using test::SimRadio;

struct Headless {
    explicit Headless(const std::string& device)
        : bench("[Setting]\nFirRun=0\n[Ports]\nCOM1=" + device + "\n"),
          port(bench.ws),
          controller(bench.ws, port) {
        bench.ws.LanguageCode = 3;
        LoadSoftFaceText(bench.ws.SoftFaceText, bench.ws.LanguageCode);
        bench.ws.ComPortNo = 1;
    }
    test::TestBench bench;
    ComPort port;
    TransferController controller;
};

TEST(TransferController, ReadsToTheEndInItsOwnLoopAndRefusesASecondStart) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    SimRadio radio({"--band", "2"});
    Headless h(radio.device());
    int progressed = 0;
    QObject::connect(&h.controller, &TransferController::progress, [&] {
        ++progressed;
        EXPECT_FALSE(h.controller.start(ComOperation::Write));
    });
    EXPECT_EQ(runTransfer(h.controller, ComOperation::Read), TransferOutcome::Succeeded);
    EXPECT_EQ(progressed, 130);
    ASSERT_NE(h.controller.sequence(), nullptr);
    EXPECT_TRUE(h.controller.sequence()->wokeUp());
    EXPECT_FALSE(h.controller.running());
    EXPECT_FALSE(h.port.serial().isOpen());
    EXPECT_EQ(h.bench.ws.TempData.at(addr::BandMarker), 0xA5);
    EXPECT_EQ(h.bench.ws.BandIndex, 2) << "the band of the image read is adopted";
    EXPECT_EQ(h.bench.ws.comm.radioInfo.softVersion(), "V1.6 --- 2024.05.20");
    EXPECT_EQ(h.bench.ws.comm.radioInfo.lastWrite(), "Unknown Time");
    EXPECT_TRUE(std::filesystem::exists(backupFolder(h.bench.ws) /
                                        backupFileName(BackupKind::Read, h.bench.clock.now())));
}

TEST(TransferController, ALostPortEndsTheReadAtOnceAndKeepsTheImage) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    auto radio = std::make_unique<SimRadio>(QStringList{});
    Headless h(radio->device());
    h.bench.ws.TempData.fill(0, MemoryImage::size(), 0x42);
    QObject::connect(&h.controller, &TransferController::progress, [&](int percent) {
        if (percent >= 30 && radio) {
            radio.reset();
        }
    });
    int failures = 0;
    QObject::connect(&h.controller, &TransferController::tryCount,
                     [&](int n) { failures = std::max(failures, n); });
    EXPECT_EQ(runTransfer(h.controller, ComOperation::Read), TransferOutcome::Failed);
    EXPECT_EQ(failures, 0) << "a lost port is not retried twelve times";
    EXPECT_EQ(
        std::count(h.bench.ws.TempData.bytes().begin(), h.bench.ws.TempData.bytes().end(), 0x42),
        static_cast<long>(MemoryImage::size()));
    ASSERT_FALSE(h.bench.ws.log.lines().empty());
    EXPECT_NE(h.bench.ws.log.lines().back().find("frmCommun->cmdRead_Click"), std::string::npos);
    EXPECT_FALSE(h.port.serial().isOpen());
}

// The radio's memory for the reads below, and the bytes the first four blocks must bring.
std::vector<uint8_t> ramp() {
    std::vector<uint8_t> b(MemoryImage::size());
    for (std::size_t i = 0; i < b.size(); ++i) {
        b[i] = static_cast<uint8_t>(i * 7 + 1);
    }
    b[addr::BandMarker] = bandByte(0);
    return b;
}

// Bytes the radio sends before the data of the first block: the wake-up's and the handshake's
// echoes and answers, then the block command's echo and its reply header.
constexpr int BytesBeforeFirstBlockData = 8 + 8 + 9 + 2 + 4 + 4;

struct StalledRead {
    TransferOutcome outcome;
    int retries;
    bool exact;
};

// Reads 0000-00FF from a radio that stalls once, stallMs long, inside the first block's data.
StalledRead readWithStall(int stallMs, bool paced) {
    test::TempDir dir;
    const std::vector<uint8_t> memory = ramp();
    test::writeFile(dir / "radio.dat", std::string(memory.begin(), memory.end()));
    QStringList args{"--image",         QString::fromStdString((dir / "radio.dat").string()),
                     "--stall-at-byte", QString::number(BytesBeforeFirstBlockData + 30),
                     "--stall-ms",      QString::number(stallMs)};
    if (paced) {
        args << "--pace";
    }
    SimRadio radio(args);
    Headless h(radio.device());
    h.bench.ws.bounds.readEnd = 0x00FF;
    const TransferOutcome outcome = runTransfer(h.controller, ComOperation::Read);
    const auto read = h.controller.imageRead().bytes();
    return {outcome, h.controller.sequence() ? h.controller.sequence()->retryCount() : -1,
            std::equal(read.begin(), read.begin() + 0x100, memory.begin())};
}

// 100 ms puts the end of the block 20 ms beyond its budget of 81 polls: the slack absorbs it. A
// loaded machine may wake the simulator more than the remaining 30 ms late and fail one try; a
// tool without the slack fails every try.
TEST(TransferController, AReplyLateWithinTheSlackCompletesWithoutARetry) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    constexpr int Tries = 3;
    int withoutRetry = 0;
    for (int i = 0; i < Tries && withoutRetry == 0; ++i) {
        const StalledRead r = readWithStall(100, false);
        EXPECT_EQ(r.outcome, TransferOutcome::Succeeded);
        EXPECT_TRUE(r.exact);
        withoutRetry += r.retries == 0 ? 1 : 0;
    }
    EXPECT_EQ(withoutRetry, 1);
}

// Paced, a 90 ms stall makes the block's tail trickle in from just before its time-out until
// 35 ms after it. The retry waits for the line to fall quiet, so none of the tail is taken for
// the handshake's echo: the stall costs one failure (none if this machine woke the tool late
// enough to see the whole reply), not one per exchange the tail runs into.
TEST(TransferController, TheTailOfAFailedExchangeNeverReachesTheRetry) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    const StalledRead r = readWithStall(90, true);
    EXPECT_EQ(r.outcome, TransferOutcome::Succeeded);
    EXPECT_LE(r.retries, 1);
    EXPECT_TRUE(r.exact);
}

// A radio that answers the wake-up late is sent PROGRAM again and again; it then answers every
// one, and the answers to the later ones are still on the line when the first has ended the
// wake-up. The steps wait for them to pass, so the handshake never takes them for its own.
TEST(TransferController, LateAnswersToEarlierWakeUpsNeverFailTheHandshake) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    SimRadio radio({"--pace", "--stall-at-byte", "0", "--stall-ms", "150"});
    Headless h(radio.device());
    h.bench.ws.bounds.readEnd = 0x003F;
    EXPECT_EQ(runTransfer(h.controller, ComOperation::Read), TransferOutcome::Succeeded);
    ASSERT_NE(h.controller.sequence(), nullptr);
    ASSERT_GE(h.controller.sequence()->attempt(), 2) << "the stall outlasts the first attempt";
    EXPECT_TRUE(h.controller.sequence()->wokeUp());
    EXPECT_EQ(h.controller.sequence()->retryCount(), 0);
}

// A reply lost once: the read goes on with that block after the handshake, keeps the blocks it
// has, says the retry, and its progress never falls back. A loaded machine may add retries of its
// own; each is said and counted alike.
TEST(TransferController, AFailedBlockIsReadAgainAfterTheHandshakeAndTheProgressHolds) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    test::TempDir dir;
    const std::vector<uint8_t> memory = ramp();
    test::writeFile(dir / "radio.dat", std::string(memory.begin(), memory.end()));
    SimRadio radio({"--image", QString::fromStdString((dir / "radio.dat").string()),
                    "--drop-reply-at", "read:0x0100"});
    Headless h(radio.device());
    h.bench.ws.bounds.readEnd = 0x03FF;
    std::vector<int> progress;
    QObject::connect(&h.controller, &TransferController::progress,
                     [&](int percent) { progress.push_back(percent); });
    std::vector<RetryNotice> notices;
    QObject::connect(&h.controller, &TransferController::retrying,
                     [&](const RetryNotice& n) { notices.push_back(n); });
    EXPECT_EQ(runTransfer(h.controller, ComOperation::Read), TransferOutcome::Succeeded);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.size(), 18u) << "the handshake and each block once, and the end";
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(h.controller.retries(), static_cast<int>(notices.size()));
    EXPECT_EQ(h.controller.sequence()->retryCount(), static_cast<int>(notices.size()));
    EXPECT_TRUE(std::any_of(notices.begin(), notices.end(), [](const RetryNotice& n) {
        return n.step == RetryNotice::Step::Block && n.blockStart == 0x0100 &&
               n.cause == RetryCause::NoReply;
    }));
    const auto read = h.controller.imageRead().bytes();
    EXPECT_TRUE(std::equal(read.begin(), read.begin() + 0x400, memory.begin()));
}

TEST(TransferController, ASilentRadioIsStillGivenUpAfterTheTwelfthFailure) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    SimRadio radio({"--silent-after", "0"});
    Headless h(radio.device());
    EXPECT_EQ(runTransfer(h.controller, ComOperation::Read), TransferOutcome::Abandoned);
    ASSERT_NE(h.controller.sequence(), nullptr);
    EXPECT_FALSE(h.controller.sequence()->wokeUp());
    EXPECT_EQ(h.controller.sequence()->retryCount(), TransferSequence::AbandonAbove + 1);
    EXPECT_FALSE(h.port.serial().isOpen());
}

TEST(TransferController, AnEndBeyondTheMemoryIsRefusedBeforeThePortOpens) {
    for (const ComOperation operation : {ComOperation::Read, ComOperation::Write}) {
        SimRadio radio({"--band", "0"});
        Headless h(radio.device());
        (operation == ComOperation::Read ? h.bench.ws.bounds.readEnd : h.bench.ws.bounds.writeEnd) =
            0x2000;
        const auto before = std::vector<uint8_t>(h.bench.ws.TempData.bytes().begin(),
                                                 h.bench.ws.TempData.bytes().end());
        bool opened = false;
        QObject::connect(&h.controller, &TransferController::traceLine, [&] { opened = true; });
        EXPECT_EQ(runTransfer(h.controller, operation), TransferOutcome::EndBeyondMemory);
        EXPECT_FALSE(opened) << "nothing was sent";
        EXPECT_FALSE(h.controller.running());
        EXPECT_TRUE(std::equal(before.begin(), before.end(), h.bench.ws.TempData.bytes().begin()))
            << "a refused write collects and stamps nothing";
        EXPECT_FALSE(std::filesystem::exists(backupFolder(h.bench.ws)));
    }
}

// A backup that cannot be kept stops no transfer, but the controller tells of it for the rest of
// its life, so the command line can warn once at the end of a run of several radios.
TEST(TransferController, ABackupThatCannotBeKeptIsToldButStopsNoTransfer) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    for (const ComOperation blocked : {ComOperation::Read, ComOperation::Write}) {
        SimRadio radio(QStringList{});
        Headless h(radio.device());
        h.bench.ws.bounds.readEnd = 0x003F;
        h.bench.ws.bounds.writeEnd = 0x003F;
        ASSERT_EQ(runTransfer(h.controller, ComOperation::Write), TransferOutcome::Succeeded);
        EXPECT_FALSE(h.controller.backupFailed());
        const std::filesystem::path folder = backupFolder(h.bench.ws);
        std::filesystem::remove_all(folder);
        test::writeFile(folder, "a file where the backups go");
        EXPECT_EQ(runTransfer(h.controller, blocked), TransferOutcome::Succeeded);
        EXPECT_TRUE(h.controller.backupFailed());
        const std::string why = folder.string() + ": Not a directory";
        EXPECT_EQ(h.controller.backupKeepFailure(), why);
        EXPECT_EQ(h.controller.backupPruneFailure(), "");
        std::filesystem::remove(folder);
        EXPECT_EQ(runVerify(h.controller), TransferOutcome::Succeeded);
        EXPECT_TRUE(h.controller.backupFailed()) << "told until the controller goes";
        EXPECT_EQ(h.controller.backupKeepFailure(), why);
    }
}

// Every fifth answer corrupted: after the three answers of the handshake the first block goes
// through and the second fails, and each retry (the handshake again, then the failed block) gets
// one block further; of sixteen blocks the twelfth failure leaves eleven written, and the write
// still takes the radio out of programming mode. The simulator saves its memory when a write
// session ends.
TEST(TransferController, AWriteThatFailsMidwayStillSendsTheEndCommand) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    test::TempDir dir;
    const std::filesystem::path saved = dir / "radio.dat";
    SimRadio radio({"--corrupt-every", "5", "--save", QString::fromStdString(saved.string())});
    Headless h(radio.device());
    h.bench.ws.bounds.writeEnd = 0x03FF;
    h.bench.ws.TempData.copyIn(0, ramp());
    EXPECT_EQ(runTransfer(h.controller, ComOperation::Write), TransferOutcome::Abandoned);
    EXPECT_FALSE(h.port.serial().isOpen());
    const std::vector<std::string>& lines = h.bench.ws.comm.trace.lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(
        std::vector<std::string>(lines.end() - 4, lines.end()),
        (std::vector<std::string>{"Rx: F9 ", commText(h.bench.ws.LanguageCode, text::RxFailed),
                                  "Tx: 45 4E 44 50 ", "    52 4F 47 "}));
    for (int wait = 0; wait < 50 && !std::filesystem::exists(saved); ++wait) {
        QThread::msleep(10);
    }
    EXPECT_TRUE(std::filesystem::exists(saved)) << "the radio left programming mode";
}

}  // namespace
}  // namespace rq810
