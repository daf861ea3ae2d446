// The line that says a retry: the step tried again, the retry's number, and why the step failed,
// read from its last exchange.

#include "comm/retry_notice.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace rq810 {
namespace {

// The exchange of a 64-byte read block: a 4-byte echo, then 68 reply bytes.
ExchangeTiming readBlockExchange(bool replied, std::size_t seen) {
    ExchangeTiming t;
    t.allowedMs = 161;
    t.replied = replied;
    t.bytesSeen = seen;
    t.bytesAwaited = 72;
    t.bytesEchoed = 4;
    return t;
}

TEST(RetryNotice, TheLineNamesTheStepTheRetryAndWhyInBothLanguages) {
    const ProtocolOperation read = buildReadOperation(0x0000, 0x1FFF);
    const SoftFaceCatalogue english = test::catalogueIn(lang::English);
    const SoftFaceCatalogue chinese = test::catalogueIn(lang::SimplifiedChinese);
    struct Case {
        RetryNotice notice;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {retryNotice(read, 119, 2, readBlockExchange(false, 4)),
         "retrying block 0x1D40 (retry 2 of 11): no reply within 161 ms",
         "重试数据块 0x1D40（第 2 次，共 11 次）：161 毫秒内无应答"},
        {retryNotice(read, 2, 1, readBlockExchange(false, 40)),
         "retrying block 0x0000 (retry 1 of 11): 36 of 68 reply bytes within 161 ms",
         "重试数据块 0x0000（第 1 次，共 11 次）：161 毫秒内只收到应答的 36/68 字节"},
        {retryNotice(read, 1, 3, readBlockExchange(true, 72)),
         "retrying the handshake (retry 3 of 11): a wrong reply",
         "重试握手（第 3 次，共 11 次）：应答错误"},
        {retryNotice(read, 130, 4, std::nullopt),
         "retrying the end command (retry 4 of 11): an error during the exchange",
         "重试结束命令（第 4 次，共 11 次）：通信过程中出错"},
        {busyLineNotice(read, 129, 11, 250),
         "retrying block 0x1FC0 (retry 11 of 11): the line still busy after 250 ms",
         "重试数据块 0x1FC0（第 11 次，共 11 次）：250 毫秒后线路仍忙"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(retryText(english, c.notice), c.english);
        EXPECT_EQ(retryText(chinese, c.notice), c.chinese);
    }
}

}  // namespace
}  // namespace rq810
