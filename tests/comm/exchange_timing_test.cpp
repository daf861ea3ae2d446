/*
 * exchangeTimingLine must turn one exchange's timing into an indented trace line. A complete reply
 * gives only its delay and budget. An incomplete one adds bytes received of those expected, the
 * first byte's arrival when any came, and how late the time-out was taken.
 */
#include "comm/exchange_timing.h"

#include <gtest/gtest.h>

namespace rq810 {
namespace {

TEST(ExchangeTiming, TheLineTellsALateRadioFromALateTool) {
    struct Case {
        ExchangeTiming timing;
        const char* line;
    };
    // Values are printed to one decimal, so 1234.56 shows as 1234.6 and 72.34 as 72.3. With no
    // bytes received, the clause about the first byte is left out.
    const Case cases[] = {
        {{1234.56, 72.34, 131, true, 69, 69, 1.2, 0.0},
         "    at 1234.6 ms: reply after 72.3 ms (allowed 131 ms)"},
        {{3211.5, 131.5, 131, false, 56, 69, 81.3, 0.5},
         "    at 3211.5 ms: no complete reply after 131.5 ms (allowed 131 ms): 56 of 69 bytes, "
         "the first after 81.3 ms; the time-out was taken 0.5 ms late"},
        {{10.0, 181.0, 131, false, 0, 12, 0.0, 50.0},
         "    at 10.0 ms: no complete reply after 181.0 ms (allowed 131 ms): 0 of 12 bytes; the "
         "time-out was taken 50.0 ms late"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exchangeTimingLine(c.timing), c.line);
    }
}

}  // namespace
}  // namespace rq810
