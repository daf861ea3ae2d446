// The command line's files: what it refuses to read or replace, what it leaves behind, and the
// causes its messages name.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "cli/cli_support.h"
#ifndef _WIN32
#include "support/sim_process.h"
#endif

namespace rq810 {
namespace {

namespace fs = std::filesystem;
using test::runProgram;

#ifndef _WIN32
// Uses lstat, so a symbolic link that points at a FIFO does not count; a failed lstat gives false.
bool isFifo(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}
#endif

using test::contains;

// Every refusal must exit 1 with its named cause and return promptly, and the FIFO and the device
// must still be what they were afterwards.
TEST(CliFiles, DevicesAndFifosAreNeverReplacedNorWaitedOn) {
    test::Cli cli;
#ifdef _WIN32
    // Windows has no FIFOs in its folders, and its devices have names of their own.
    const std::string device = "NUL";
#else
    const std::string fifo = cli.path("pipe");
    // A FIFO with no writer blocks a plain open for reading until one appears, so a command that
    // opened it would stall the whole test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string device = test::makeDeviceNode(cli.dir.path(), "null.dat").string();
#endif
    ASSERT_EQ(cli.run("new", {"-o", cli.path("new.dat")}).exitCode, 0);
    const std::string sparse = cli.path("huge.dat");
    { std::ofstream(sparse).put('x'); }
    // Grows the one-byte file to 3 << 30 bytes, which is 3 GiB, without writing them. This is far
    // over the 8192-byte limit, so info must refuse it by its size rather than by reading it.
    fs::resize_file(sparse, 3ull << 30);

    // The clock starts before the vector below is built, because each cli.run in its initialisers
    // runs its command at once.
    const auto started = std::chrono::steady_clock::now();
    struct Case {
        const char* name;
        test::ProgramResult result;
        std::string err;
    };
    // The third field of each case is a piece of text that must appear in the command's stderr,
    // not its whole message.
    std::vector<Case> cases = {
        {"new onto a device", cli.run("new", {"-o", device}), "not a regular file"},
        {"print onto a device", cli.run("print", {cli.path("new.dat"), "-o", device}),
         "not a regular file"},
        {"info of a device", cli.run("info", {device}), "not a regular file"},
        {"info of a huge file", cli.run("info", {sparse}), "larger than 8192 bytes"},
        {"info of a folder", cli.run("info", {cli.dir.path().string()}), "Is a directory"},
    };
#ifndef _WIN32
    // A settings file that is a FIFO fails with its own message, unlike the other FIFO cases.
    const std::vector<Case> fifos = {
        {"new onto a FIFO", cli.run("new", {"-o", fifo}), "not a regular file"},
        {"print onto a FIFO", cli.run("print", {cli.path("new.dat"), "-o", fifo}),
         "not a regular file"},
        {"info of a FIFO", cli.run("info", {fifo}), "not a regular file"},
        {"info of a system device", runProgram("rq810-cli", {"info", "/dev/zero"}),
         "not a regular file"},
        {"a FIFO as CSV",
         cli.run("import-channels", {cli.path("new.dat"), fifo, "-o", cli.path("x.dat")}),
         "not a regular file"},
        {"a FIFO as settings",
         runProgram("rq810-cli", {"info", "--settings", fifo, cli.path("new.dat")}),
         "cannot read the settings file"},
    };
    // The FIFO cases join the common ones so that the single loop below checks all of them the
    // same way.
    cases.insert(cases.end(), fifos.begin(), fifos.end());
#endif
    for (const Case& c : cases) {
        EXPECT_EQ(c.result.exitCode, 1) << c.name;
        EXPECT_TRUE(contains(c.result.err, c.err)) << c.name << ": " << c.result.err;
    }
    // The 20 s bound covers every run above; a command that waited on the FIFO would push the
    // total past it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
#ifndef _WIN32
    // Both nodes must keep their kind: a save that replaced them with regular files would fail
    // these checks.
    EXPECT_TRUE(isFifo(fifo));
    EXPECT_TRUE(test::isCharDevice(device));
#endif
    // The refused import must not have left any output file behind.
    EXPECT_FALSE(fs::exists(cli.path("x.dat")));
}

TEST(CliFiles, SavesFollowLinks) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links: POSIX file system links";
#else
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"-o", cli.path("new.dat")}).exitCode, 0);
    test::writeFile(cli.path("real.dat"), "old");
    // The link's target is relative, so it resolves inside the test folder.
    fs::create_symlink("real.dat", cli.path("link.dat"));
    // The save must go through the link: the link stays a link, and its target takes the new
    // image.
    EXPECT_EQ(cli.run("resave", {cli.path("new.dat"), "-o", cli.path("link.dat")}).exitCode, 0);
    EXPECT_TRUE(fs::is_symlink(cli.path("link.dat")));
    EXPECT_EQ(test::readFile(cli.path("real.dat")), test::readFile(cli.path("new.dat")));
#endif
}

TEST(CliFiles, SavesKeepWriteProtectionAndGoToStdout) {
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"-o", cli.path("new.dat")}).exitCode, 0);
    const std::string image = test::readFile(cli.path("new.dat"));

    // "-o -" sends the image to stdout, and it must match the saved file byte for byte.
    const auto out = cli.run("new", {"-o", "-"});
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(out.out, image);

#ifdef _WIN32
    // A read-only file: Windows's read-only attribute binds every user.
    test::writeFile(cli.path("locked.dat"), "old");
    // Clears every write bit, which sets the read-only attribute.
    fs::permissions(cli.path("locked.dat"),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const auto refused = cli.run("new", {"-o", cli.path("locked.dat")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(contains(refused.err, "Permission denied")) << refused.err;
#else
    // A read-only file in a folder anyone may write: an ordinary user may not replace it.
    fs::permissions(cli.dir.path(), fs::perms::all);
    ::chmod(cli.settings.c_str(), 0644);
    // The folder was opened to everyone and the settings made readable just above, so the file's
    // own 0444 mode is the only thing that refuses the unprivileged save.
    test::writeFile(cli.path("locked.dat"), "old");
    ::chmod(cli.path("locked.dat").c_str(), 0444);
    const std::string program = test::programPath("rq810-cli").string();
    EXPECT_TRUE(test::asUnprivileged([&] {
        const std::string command = program + " new --settings " + cli.settings + " -o " +
                                    cli.path("locked.dat") + " 2>" + cli.path("err.txt");
        // std::system returns a wait status, and WEXITSTATUS takes the exit code out of it; stderr
        // went to err.txt through the shell redirect.
        return WEXITSTATUS(std::system(command.c_str())) == 1;
    }));
    EXPECT_TRUE(contains(test::readFile(cli.path("err.txt")), "Permission denied"));
#endif
    // On both platforms the protected file keeps its old contents.
    EXPECT_EQ(test::readFile(cli.path("locked.dat")), "old");
}

TEST(CliFiles, DiffExitsZeroSameOneDifferentTwoTrouble) {
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"-o", cli.path("a.dat")}).exitCode, 0);
    ASSERT_EQ(cli.run("new", {"--band", "2", "-o", cli.path("b.dat")}).exitCode, 0);
    // The exit codes are 0 when the files are the same, 1 when they differ, and 2 for a missing
    // file or a missing argument.
    EXPECT_EQ(runProgram("rq810-cli", {"diff", cli.path("a.dat"), cli.path("a.dat")}).exitCode, 0);
    EXPECT_EQ(runProgram("rq810-cli", {"diff", cli.path("a.dat"), cli.path("b.dat")}).exitCode, 1);
    const auto missing = runProgram("rq810-cli", {"diff", cli.path("a.dat"), cli.path("none")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(contains(missing.err, "No such file or directory")) << missing.err;
    EXPECT_EQ(runProgram("rq810-cli", {"diff", cli.path("a.dat")}).exitCode, 2);
    // The help text must list the code 2 alongside its meaning.
    EXPECT_TRUE(contains(runProgram("rq810-cli", {"diff", "--help"}).out, "2 trouble"));
}

TEST(CliFiles, SettingsErrorsNameTheFileKeyValueAndCause) {
    test::Cli cli;
    // Each bad value's message must name the section, the key, the value and the cause, and the
    // checks below also require the settings file's path.
    for (const auto& [text, part] : std::vector<std::pair<std::string, std::string>>{
             {"[Setting]\nDatNum=8191\nReadEndAddr=ZZZZ\n",
              "[Setting] ReadEndAddr=ZZZZ: not a number"},
             {"[Setting]\nDatNum=8191\nCOM=abc\n", "[Setting] COM=abc: not a number"}}) {
        // Each case replaces the whole settings file, so only one bad key is present at a time.
        test::writeFile(cli.settings, text);
        const auto r = cli.run("new", {"-o", cli.path("x.dat")});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(contains(r.err, part)) << r.err;
        EXPECT_TRUE(contains(r.err, cli.settings)) << r.err;
    }
    // A --settings path that does not exist gives the system's errno text, and no output file is
    // made.
    const auto missing = runProgram(
        "rq810-cli", {"new", "--settings", cli.path("none.ini"), "-o", cli.path("x.dat")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(contains(missing.err, "No such file or directory")) << missing.err;
    EXPECT_FALSE(fs::exists(cli.path("x.dat")));
}

// The private settings copy lives in memory: no run leaves a folder in the temp folder, whether
// it ends well, fails or is killed.
TEST(CliFiles, NoRunLeavesAnythingInTheTempFolder) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#else
    test::Cli cli;
    test::TempDir tmp;
    // The old TMPDIR, or its absence, is kept so that it can be restored after the runs.
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", tmp.path().c_str(), 1);
    // The exit codes are ignored: only what each run leaves in tmp matters.
    cli.run("new", {"-o", cli.path("a.dat")});
    runProgram("rq810-cli", {"new", "--settings", cli.path("none.ini"), "-o", cli.path("b.dat")});
    {
        // The read has a port that does not answer, so each child is still running when its signal
        // arrives.
        test::SimProcess silent({"--silent-after", "0"});
        const std::string program = test::programPath("rq810-cli").string();
        // The same test runs under each of the four signals, including SIGKILL, which cannot be
        // caught, so no clean-up could run in the program.
        for (int sig : {SIGKILL, SIGTERM, SIGINT, SIGHUP}) {
            const pid_t pid = ::fork();
            // In the child, exec replaces the process with the CLI; _exit(127) runs only when exec
            // fails.
            if (pid == 0) {
                ::execl(program.c_str(), program.c_str(), "read", "--settings",
                        cli.settings.c_str(), "--port", silent.device().c_str(), "-o",
                        cli.path("r.dat").c_str(), static_cast<char*>(nullptr));
                ::_exit(127);
            }
            // The delay lets the program start and get into its read before the signal; waitpid
            // then reaps the child.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            ::kill(pid, sig);
            ::waitpid(pid, nullptr, 0);
        }
    }
    if (old) {
        ::setenv("TMPDIR", saved.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
    // No run, whether it succeeded, failed or was killed, may leave anything in the temp folder,
    // and no killed read may leave its output.
    EXPECT_TRUE(fs::is_empty(tmp.path()));
    EXPECT_FALSE(fs::exists(cli.path("r.dat")));
#endif
}

TEST(CliFiles, AWriteThatStoppedAfterBlocksSaysTheRadioHoldsAMix) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#else
    test::Cli cli;
    ASSERT_EQ(cli.run("new", {"-o", cli.path("new.dat")}).exitCode, 0);
    // Stopping after some blocks means part of the image was sent, and the message must say that
    // the radio now holds a mix of old and new data.
    test::SimProcess stopsLate({"--silent-after", "6"});
    const auto r = cli.run("write", {"--port", stopsLate.device(), cli.path("new.dat")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(contains(r.err, "mix of old and new data")) << r.err;
    // A radio that is silent from the start received nothing, so its failure must not mention a
    // mix.
    test::SimProcess silent({"--silent-after", "0"});
    const auto never = cli.run("write", {"--port", silent.device(), cli.path("new.dat")});
    EXPECT_EQ(never.exitCode, 1);
    EXPECT_FALSE(contains(never.err, "mix")) << never.err;
#endif
}

}  // namespace
}  // namespace rq810
