// A Ctrl+C reaches the event loop's wake-up: on POSIX as SIGINT through the pipe, on Windows as
// the console's Ctrl+C event through the console handler.
#include <gtest/gtest.h>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <poll.h>
#endif
#include <csignal>

#include "base/platform.h"

namespace rq810 {
namespace {

constexpr int WakeWaitMs = 10000;

// Sends this process a Ctrl+C as the system delivers one; false when it cannot.
bool pressCtrlC() {
#ifdef _WIN32
    // Windows sends console events to the processes of a console: a console of its own when the
    // one it has (wine's, without a terminal) takes none.
    if (::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) {
        return true;
    }
    ::FreeConsole();
    return ::AllocConsole() && ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
#else
    return std::raise(SIGINT) == 0;
#endif
}

// Whether the wake-up is set within the wait's limit, which only a broken delivery reaches.
bool woken(const StopSignalPipe& pipe) {
#ifdef _WIN32
    return ::WaitForSingleObject(reinterpret_cast<HANDLE>(pipe.wakeHandle()), WakeWaitMs) ==
           WAIT_OBJECT_0;
#else
    pollfd fd{static_cast<int>(pipe.wakeHandle()), POLLIN, 0};
    return ::poll(&fd, 1, WakeWaitMs) == 1;
#endif
}

TEST(StopSignalPipe, ACtrlCWakesTheWaiterAndIsTakenOnce) {
    const StopSignalPipe pipe;
    ASSERT_TRUE(pipe.watching());
    EXPECT_TRUE(pipe.take().empty());
    ASSERT_TRUE(pressCtrlC());
    ASSERT_TRUE(woken(pipe));
    EXPECT_EQ(pipe.take(), std::vector<int>{SIGINT});
    EXPECT_TRUE(pipe.take().empty());
}

}  // namespace
}  // namespace rq810
