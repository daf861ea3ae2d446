#include "comm/stop_request.h"

#include <gtest/gtest.h>
#include <csignal>

namespace rq810 {
namespace {

// The first request finishes a radio receiving blocks but stops a read and a radio not yet sent
// a block; the second stops every transfer.
TEST(StopRequests, WhatEachRequestCuts) {
    StopRequests requests;
    EXPECT_FALSE(requests.requested());
    for (const StopTarget target :
         {StopTarget::Read, StopTarget::BeforeBlocks, StopTarget::WriteJob}) {
        EXPECT_FALSE(requests.cutsAtBlock(target));
    }
    requests.request(SIGTERM);
    EXPECT_TRUE(requests.requested());
    EXPECT_TRUE(requests.cutsAtBlock(StopTarget::Read));
    EXPECT_TRUE(requests.cutsAtBlock(StopTarget::BeforeBlocks));
    EXPECT_FALSE(requests.cutsAtBlock(StopTarget::WriteJob));
    requests.request(SIGINT);
    EXPECT_TRUE(requests.cutsAtBlock(StopTarget::WriteJob));
}

// 128 + the last signal only for a run the second request cut short; what the first one stops
// ends as a failure.
TEST(StopRequests, ExitStatus) {
    StopRequests none;
    EXPECT_EQ(none.exitStatus(true, true), 0);
    EXPECT_EQ(none.exitStatus(false, false), 1);
    StopRequests two;
    two.request(SIGINT);
    EXPECT_EQ(two.exitStatus(true, false), 0);
    EXPECT_EQ(two.exitStatus(false, false), 1);
    EXPECT_EQ(two.exitStatus(false, true), 1);
    two.request(SIGTERM);
    EXPECT_EQ(two.exitStatus(false, false), 1);
    EXPECT_EQ(two.exitStatus(false, true), 143);
}

}  // namespace
}  // namespace rq810
