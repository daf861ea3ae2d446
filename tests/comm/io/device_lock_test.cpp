// One device, one user: a port held by one opener is refused to every other, whatever name the
// other uses, and lock files of programs that ended do not pile up.

#include "comm/io/device_lock.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <QProcess>

#include "comm/io/com_port.h"
#include "comm/transfer_messages.h"
#include "support/sim_radio.h"
#include "support/test_support.h"
#include "text/soft_face.h"

namespace rq810 {
namespace {

namespace fs = std::filesystem;
using test::SimRadio;

// A workspace whose COM1 is device.
struct Opener {
    explicit Opener(const std::string& device)
        : bench("[Setting]\nFirRun=0\n[Ports]\nCOM1=" + device + "\n"), port(bench.ws) {
        bench.ws.LanguageCode = 3;
        LoadSoftFaceText(bench.ws.SoftFaceText, bench.ws.LanguageCode);
        bench.ws.ComPortNo = 1;
    }
    test::TestBench bench;
    ComPort port;
};

// The tests run as root on the build machine, where the terminal's exclusive mode stops no one:
// the lock on the device must.
TEST(DeviceLock, ASecondOpenerIsRefusedWhateverNameItUses) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#endif
    test::TempDir dir;
    const std::string link = (dir / "by-id-radio").string();
    SimRadio radio({"--link", QString::fromStdString(link)});
    ASSERT_FALSE(radio.device().empty());

    Opener first(link);
    ASSERT_TRUE(first.port.OpenCom());

    Opener second(radio.device());
    EXPECT_FALSE(second.port.OpenCom());
    EXPECT_TRUE(second.bench.ws.comm.openFailed);
    EXPECT_EQ(second.port.lastOpenFailure().cause, PortOpenCause::Busy);
    EXPECT_EQ(portOpenNotice(second.port.lastOpenFailure()).number, 55)
        << "in use, not an I/O error";
    EXPECT_FALSE(second.port.canOpen(1));
    EXPECT_FALSE(Opener(link).port.canOpen(1)) << "the same name is refused too";

    // Another program, the command line, is told so in words.
    QProcess cli;
    cli.start(QString::fromStdString(test::programPath("rq810-cli").string()),
              {"read", "--port", QString::fromStdString(radio.device()), "-o",
               QString::fromStdString((dir / "out.dat").string())});
    ASSERT_TRUE(cli.waitForFinished(20000));
    EXPECT_NE(cli.exitCode(), 0);
    EXPECT_NE(cli.readAllStandardError().indexOf("in use by another program"), -1);
    EXPECT_FALSE(fs::exists(dir / "out.dat"));

    first.port.CloseCom();
    EXPECT_TRUE(second.port.OpenCom()) << "free again once the first has closed it";
    second.port.CloseCom();

    // A program that keeps no lock file but locks the device itself holds it as well.
    DeviceLock held;
    ASSERT_EQ(held.acquire(link), DeviceLock::Result::Locked);
    EXPECT_EQ(held.device(), fs::canonical(radio.device()).string());
    EXPECT_FALSE(second.port.OpenCom());
    EXPECT_EQ(second.port.lastOpenFailure().cause, PortOpenCause::Busy);
    held.release();
    EXPECT_TRUE(second.port.OpenCom());
}

#ifndef _WIN32
// The id of a process that has ended.
pid_t endedProcess() {
    const pid_t pid = fork();
    if (pid == 0) {
        _exit(0);
    }
    waitpid(pid, nullptr, 0);
    return pid;
}

std::string hostName() {
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}
#endif

TEST(DeviceLock, LockFilesOfEndedProcessesAreRemovedAndNoOthers) {
#ifdef _WIN32
    GTEST_SKIP() << "lock files: the POSIX way to share a serial device; Windows gives a port to "
                    "one program alone";
#else
    const std::string ended = std::to_string(endedProcess());
    const std::string alive = std::to_string(getpid());
    struct Case {
        const char* name;
        std::string content;
        bool removed;
    };
    const Case cases[] = {
        {"LCK..pts_91", ended + "\nrq810-cli\n" + hostName() + "\nmachine\nboot\n", true},
        {"LCK..ttyUSB7", std::string(10 - ended.size(), ' ') + ended + "\n", true},
        {"LCK..pts_92", alive + "\nrq810\n" + hostName() + "\n", false},
        {"LCK..pts_93", ended + "\nrq810-cli\nanother-host\n", false},
        {"LCK..pts_94", "not a process\n", false},
        {"LCK..pts_95", "", false},
        {"notes.txt", ended + "\n", false},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        test::writeFile(dir / c.name, c.content);
    }
    const std::vector<std::string> removed = removeStaleLockFiles(dir.path());
    for (const Case& c : cases) {
        EXPECT_EQ(!fs::exists(dir / c.name), c.removed) << c.name;
        EXPECT_EQ(std::count(removed.begin(), removed.end(), c.name), c.removed ? 1 : 0) << c.name;
    }
#endif
}

}  // namespace
}  // namespace rq810
