// The whole read or write without a window, as the command line drives it.

#include "comm/io/transfer_controller.h"

#include <gtest/gtest.h>

#include "comm/backups.h"
#include "comm/band.h"
#include "comm/io/com_port.h"
#include "support/sim_radio.h"
#include "support/test_support.h"
#include "text/soft_face.h"

namespace rq810 {
namespace {

using test::SimRadio;

struct Headless {
    explicit Headless(const std::string& device)
        : bench("[Setting]\nFirRun=0\n[Ports]\nCOM1=" + device + "\n"),
          port(bench.ws),
          controller(bench.ws, port) {
        bench.ws.LanguageCode = 3;
        LoadSoftFaceText(bench.ws);
        bench.ws.ComPortNo = 1;
    }
    test::TestBench bench;
    ComPort port;
    TransferController controller;
};

TEST(TransferController, ReadsToTheEndInItsOwnLoopAndRefusesASecondStart) {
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

}  // namespace
}  // namespace rq810
