#include "comm/stop_request.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace rq810 {
namespace {

// The first request finishes a radio being written but stops a read; the second stops both.
TEST(StopRequests, WhatEachRequestCuts) {
    StopRequests requests;
    EXPECT_FALSE(requests.requested());
    EXPECT_FALSE(requests.cutsAtBlock(StopTarget::Read));
    EXPECT_FALSE(requests.cutsAtBlock(StopTarget::WriteJob));
    requests.request(SIGTERM);
    EXPECT_TRUE(requests.requested());
    EXPECT_TRUE(requests.cutsAtBlock(StopTarget::Read));
    EXPECT_FALSE(requests.cutsAtBlock(StopTarget::WriteJob));
    requests.request(SIGINT);
    EXPECT_TRUE(requests.cutsAtBlock(StopTarget::WriteJob));
}

// 128 + the last signal only for a run a request cut short; else the radios decide.
TEST(StopRequests, ExitStatus) {
    StopRequests none;
    EXPECT_EQ(none.exitStatus(true, true), 0);
    EXPECT_EQ(none.exitStatus(false, false), 1);
    StopRequests two;
    two.request(SIGHUP);
    EXPECT_EQ(two.exitStatus(true, false), 0);
    EXPECT_EQ(two.exitStatus(false, false), 1);
    EXPECT_EQ(two.exitStatus(false, true), 129);
    two.request(SIGTERM);
    EXPECT_EQ(two.exitStatus(false, true), 143);
}

}  // namespace
}  // namespace rq810
