#include "comm/radio_watch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rq810 {
namespace {

// A run of probes, one a second unless a time is given: 'A' answered, '-' not answered, 'h' the
// radio on the line was handled (written or refused). The result marks each probe that starts a
// write with 'W'.
std::string run(RadioWatch watch, const std::string& events, int stepMs = 1000) {
    std::string writes;
    int64_t now = 0;
    for (char e : events) {
        if (e == 'h') {
            watch.handled(now);
            continue;
        }
        writes += watch.probed(e == 'A', now) == ProbeVerdict::Write ? 'W' : '.';
        now += stepMs;
    }
    return writes;
}

TEST(RadioWatch, WritesEachRadioOnceUntilItHasBeenAway) {
    struct Case {
        const char* name;
        std::string events;
        std::string writes;
        int stepMs = 1000;
    };
    const std::vector<Case> cases = {
        {"nobody there", "-----", "....."},
        {"first radio written at once", "--Ah", "..W"},
        {"left on the cable: never again", "AhAAAAAA", "W......"},
        // Handled at 1 s, unanswered at 1, 2 and 3 s: away only 2 s, so the radio answering next
        // is the same.
        {"away under 3 s", "Ah---AA", "W....."},
        // Unanswered at 1 .. 4 s: away 3 s, the next answer is a new radio.
        {"away 3 s", "Ah----AhA", "W....W."},
        {"one answer in between restarts the absence", "Ah--A--A", "W......"},
        {"away 3 s after that answer", "Ah--A---A", "W......W"},
        {"a refused or failed radio waits for its absence too", "Ah----A", "W....W"},
        {"probes 400 ms apart: 8 unanswered in a row span 2.8 s", "Ah--------A", "W.........", 400},
        {"probes 400 ms apart: 9 unanswered span 3.2 s", "Ah---------A", "W.........W", 400},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(RadioWatch(), c.events, c.stepMs), c.writes) << c.name;
    }
}

TEST(RadioWatch, AgainWritesARadioLeftOnTheCable) {
    EXPECT_EQ(run(RadioWatch(true), "AhAhA"), "WWW");
    EXPECT_FALSE(RadioWatch(true).waitingForAway());
}

// With an ID the radio answers who it is: the one just written is known however long it stays,
// and any other radio is written at once, whether it comes a second later or never left.
TEST(RadioWatch, AnIdTellsTheRadioJustWrittenFromTheNext) {
    RadioWatch watch;
    EXPECT_EQ(watch.probed(true, 0), ProbeVerdict::Write);
    watch.handled(0, true);
    EXPECT_EQ(watch.probed(true, 1000), ProbeVerdict::Identify);
    EXPECT_FALSE(watch.identified(true, 1000));
    EXPECT_EQ(watch.probed(true, 9000), ProbeVerdict::Identify);
    EXPECT_FALSE(watch.identified(true, 9000));
    EXPECT_EQ(watch.probed(false, 10000), ProbeVerdict::Nothing);
    EXPECT_EQ(watch.probed(true, 11000), ProbeVerdict::Identify);
    EXPECT_TRUE(watch.identified(false, 11000));
    EXPECT_FALSE(watch.waitingForAway());
    // A radio written without an ID (or refused) is known only by its staying.
    watch.handled(12000);
    EXPECT_EQ(watch.probed(true, 13000), ProbeVerdict::StillThere);
}

// An empty line is probed often in the first second after a radio was dealt with, so a radio
// swapped at once waits no whole interval; before any radio and after that second, once a second.
TEST(RadioWatch, TheLineIsProbedOftenOnlyJustAfterARadio) {
    RadioWatch watch;
    EXPECT_EQ(watch.nextProbeMs(0), RadioWatch::ProbeIntervalMs);
    watch.handled(5000, true);
    EXPECT_EQ(watch.nextProbeMs(5050), RadioWatch::QuickProbeMs);
    EXPECT_EQ(watch.nextProbeMs(5000 + RadioWatch::QuickProbeWindowMs - 1),
              RadioWatch::QuickProbeMs);
    EXPECT_EQ(watch.nextProbeMs(5000 + RadioWatch::QuickProbeWindowMs),
              RadioWatch::ProbeIntervalMs);
}

}  // namespace
}  // namespace rq810
