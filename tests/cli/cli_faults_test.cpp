// Reads and writes against a faulty simulated radio: each ends with the exact image or as a clean
// failure (the communication-failed notice), and a failure never changes a file on disk. Every
// case runs in its own processes, all at once.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>

#include "cli/cli_support.h"
#include "comm/band.h"
#ifndef _WIN32
#include "support/sim_process.h"
#endif

namespace rq810 {
namespace {

#ifndef _WIN32
namespace fs = std::filesystem;

const std::string WriteLeftMix =
    "The write stopped after blocks were stored: the radio now holds a mix of old and new data "
    "and must be written again.";
const std::string CommFailed = "Communication failed,please check commuication port!";

struct Fault {
    const char* name;
    std::vector<std::string> args;
    bool readSucceeds;
    bool writeSucceeds;
    // The write never gets past the handshake, so the radio's memory must stay as it was.
    bool writeRefusedAtHandshake;
};

// One transfer: its radio, its files and the running command line.
struct Transfer {
    std::unique_ptr<test::SimProcess> sim;
    std::unique_ptr<test::RunningProgram> cli;
    fs::path folder;
};

std::vector<fs::path> backups(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder / "Data" / "Backups", ec)) {
        if (entry.path().filename().string().starts_with(prefix)) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// A transfer given up said each of its eleven retries on stderr, in order, then how it ended.
void expectGivenUp(const std::string& err, const std::string& last, const char* name) {
    const std::vector<std::string> lines = test::lines(err);
    ASSERT_EQ(lines.size(), 12u) << name << ": " << err;
    for (int n = 1; n <= 11; ++n) {
        const std::regex retry("retrying (block 0x[0-9A-F]{4}|the handshake) \\(retry " +
                               std::to_string(n) + " of 11\\): .+");
        EXPECT_TRUE(std::regex_match(lines[n - 1], retry)) << name << ": " << lines[n - 1];
    }
    EXPECT_EQ(lines.back(), last) << name;
}
#endif

TEST(CliFaults, EveryFaultEndsWithTheExactImageOrACleanFailure) {
#ifdef _WIN32
    GTEST_SKIP() << test::NoPseudoTerminal;
#else
    const std::vector<Fault> faults = {
        {"no echo", {"--no-echo"}, false, false, true},
        {"silent after 1 command", {"--silent-after", "1"}, false, false, true},
        {"silent after 50 commands", {"--silent-after", "50"}, false, false, false},
        {"silent after 129 commands", {"--silent-after", "129"}, false, false, false},
        {"every 10th reply corrupted", {"--corrupt-every", "10"}, false, false, false},
        {"every 2nd reply corrupted", {"--corrupt-every", "2"}, false, false, true},
        {"every 7th reply short", {"--drop-every", "7"}, false, false, false},
        // One failure short of the limit (its exact place is the step loop's own test): a loaded
        // machine may add a failure of its own.
        {"first 10 block replies garbled", {"--fail-first", "10"}, true, true, false},
        {"first 12 block replies garbled", {"--fail-first", "12"}, false, false, true},
        {"radio of another band", {}, true, false, true},
    };
    test::TempDir dir;
    MemoryImage radio;
    for (std::size_t a = 0; a < ImageSize; ++a) {
        radio.set(a, static_cast<uint8_t>(a * 13 + 5));
    }
    const std::string before = "the file as it was";
    std::vector<Transfer> reads;
    std::vector<Transfer> writes;
    for (std::size_t i = 0; i < faults.size(); ++i) {
        const Fault& f = faults[i];
        const int band = std::string(f.name) == "radio of another band" ? 1 : 0;
        radio.set(addr::BandMarker, bandByte(band));
        for (const bool reading : {true, false}) {
            Transfer run;
            run.folder = dir / ((reading ? "read-" : "write-") + std::to_string(i));
            fs::create_directories(run.folder);
            const std::string settings = (run.folder / "Uninstall.exe").string();
            test::writeFile(settings, std::string(builtinSettingsTemplate()));
            test::writeFile(run.folder / "radio.dat",
                            std::string(radio.bytes().begin(), radio.bytes().end()));
            std::vector<std::string> simArgs = f.args;
            simArgs.insert(simArgs.end(), {"--image", (run.folder / "radio.dat").string(), "--save",
                                           (run.folder / "saved.dat").string()});
            run.sim = std::make_unique<test::SimProcess>(simArgs);
            const std::string file = (run.folder / "file.dat").string();
            if (reading) {
                test::writeFile(file, before);
                run.cli = std::make_unique<test::RunningProgram>(
                    "rq810-cli", std::vector<std::string>{"read", "--settings", settings, "--port",
                                                          run.sim->device(), "-o", file});
            } else {
                ASSERT_EQ(test::runProgram("rq810-cli", {"new", "--settings", settings, "-o", file})
                              .exitCode,
                          0);
                run.cli = std::make_unique<test::RunningProgram>(
                    "rq810-cli", std::vector<std::string>{"write", "--settings", settings, "--port",
                                                          run.sim->device(), file});
            }
            (reading ? reads : writes).push_back(std::move(run));
        }
    }

    for (std::size_t i = 0; i < faults.size(); ++i) {
        const Fault& f = faults[i];
        Transfer& rd = reads[i];
        const test::ProgramResult r = rd.cli->wait();
        rd.sim->stop();
        const std::string radioBytes = test::readFile(rd.folder / "radio.dat");
        if (f.readSucceeds) {
            EXPECT_EQ(r.exitCode, 0) << f.name << ": " << r.err;
            EXPECT_TRUE(test::readFile(rd.folder / "file.dat") == radioBytes) << f.name;
            EXPECT_EQ(backups(rd.folder, "read-").size(), 1u) << f.name;
        } else {
            EXPECT_EQ(r.exitCode, 1) << f.name;
            expectGivenUp(
                r.err,
                "rq810-cli read: " + CommFailed + " (the read gave up after 12 failed attempts)",
                f.name);
            EXPECT_TRUE(test::readFile(rd.folder / "file.dat") == before) << f.name;
            EXPECT_TRUE(backups(rd.folder, "read-").empty()) << f.name;
        }

        Transfer& wr = writes[i];
        const std::string file = test::readFile(wr.folder / "file.dat");
        const test::ProgramResult w = wr.cli->wait();
        wr.sim->stop();
        EXPECT_TRUE(test::readFile(wr.folder / "file.dat") == file) << f.name;
        const std::string saved = test::readFile(wr.folder / "saved.dat");
        const auto sent = backups(wr.folder, "write-");
        // The copy is kept once the radio takes the first block: a radio that took none keeps
        // its own data and leaves no copy named as if it had been written.
        if (f.writeRefusedAtHandshake) {
            EXPECT_TRUE(sent.empty()) << f.name;
        } else {
            ASSERT_EQ(sent.size(), 1u) << f.name;
        }
        if (f.writeSucceeds) {
            EXPECT_EQ(w.exitCode, 0) << f.name << ": " << w.err;
            EXPECT_TRUE(saved == test::readFile(sent[0])) << f.name;
        } else {
            EXPECT_EQ(w.exitCode, 1) << f.name;
            // A radio of another band is named at once; no retry could change it. Blocks stored
            // before a failure leave the radio half written, and it says so.
            const std::string mix = f.writeRefusedAtHandshake ? "" : " " + WriteLeftMix;
            if (std::string(f.name) == "radio of another band") {
                EXPECT_EQ(w.err,
                          "rq810-cli write: Frequency range is not right! radio: "
                          "340-399.995 MHz, data: 134-175.995 MHz\n");
            } else {
                expectGivenUp(w.err,
                              "rq810-cli write: " + CommFailed +
                                  " (the write gave up after 12 failed attempts)" + mix,
                              f.name);
            }
        }
        if (f.writeRefusedAtHandshake) {
            EXPECT_TRUE(saved == test::readFile(wr.folder / "radio.dat")) << f.name;
        }
    }
#endif
}

}  // namespace
}  // namespace rq810
