// The desktop tool's own command line: what Qt leaves of it is at most one data file.

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace rq810 {
namespace {

TEST(DesktopCommandLine, AnythingButOneDataFileIsAUsageMessageWithExitTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string said;
    };
    const std::vector<Case> cases = {
        {{"--port", "X"}, "rq810: unknown option --port\n"},
        {{"-platform", "offscreen", "-x", "a.dat"}, "rq810: unknown option -x\n"},
        // Arguments are UTF-8 text, whatever the system's code page.
        {{"-platform", "offscreen", "-电台 数据.dat"}, "rq810: unknown option -电台 数据.dat\n"},
        {{"a.dat", "b.dat"}, "rq810: one data file at most\n"},
        {{"a\nb.dat"}, "rq810: 'a\\x0ab.dat': a path with a newline or NUL is refused\n"},
        {{"--", "-a.dat", "\x1b[2J"}, "rq810: one data file at most\n"},
    };
    for (const Case& c : cases) {
        const test::ProgramResult r = test::runProgram("rq810", c.args);
        EXPECT_EQ(r.exitCode, 2) << c.said;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Usage: rq810"), std::string::npos);
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
}  // namespace rq810
