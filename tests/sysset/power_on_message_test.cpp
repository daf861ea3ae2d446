/*
 * Checks how SetPowerOnMessage writes a text as six codes at addr::OptPwrOnMsg and how
 * PowerOnMessageText reads them back: letters are upper-cased, characters outside the set are
 * dropped, unused codes are 0xFF, text past six codes is cut, and the byte after the six is
 * untouched.
 */
#include "sysset/power_on_message.h"

#include <gtest/gtest.h>

#include <array>

#include "support/test_support.h"
#include "workspace/workspace.h"

namespace rq810 {
namespace {

using Codes = std::array<uint8_t, 6>;

// The six message bytes as they stand in the image.
Codes stored(const Workspace& ws) {
    Codes codes{};
    ws.TempData.copyOut(addr::OptPwrOnMsg, codes);
    return codes;
}

struct EncodeCase {
    const char* text;
    Codes codes;
    const char* shown;
};

TEST(PowerOnMessage, StoresTheTextAsTheRadioKeepsIt) {
    const EncodeCase cases[] = {
        {"abc123", {0x41, 0x42, 0x43, 0x31, 0x32, 0x33}, "ABC123"},
        {"ab*1", {0x41, 0x42, 0x31, 0xFF, 0xFF, 0xFF}, "AB1"},
        {"A B", {0x41, 0x20, 0x42, 0xFF, 0xFF, 0xFF}, "A B"},
        {"-/z", {0x2D, 0x2F, 0x5A, 0xFF, 0xFF, 0xFF}, "-/Z"},
        {"开机消息", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, ""},
        {"", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, ""},
        {"a#b#c#d#e#f#g", {0x41, 0x42, 0x43, 0x44, 0x45, 0x46}, "ABCDEF"},
    };
    for (const EncodeCase& c : cases) {
        test::TestBench bench;
        // Zeroing the six bytes and marking the seventh shows that all six are written and the
        // seventh is not.
        bench.ws.TempData.fill(addr::OptPwrOnMsg, 6, 0x00);
        bench.ws.TempData.set(addr::OptPwrOnMsg + 6, 0x77);
        SetPowerOnMessage(bench.ws.TempData, c.text);
        EXPECT_EQ(stored(bench.ws), c.codes) << c.text;
        EXPECT_EQ(PowerOnMessageText(bench.ws.TempData), c.shown) << c.text;
        EXPECT_EQ(bench.ws.TempData.at(addr::OptPwrOnMsg + 6), 0x77) << "byte after the message";
    }
}

TEST(PowerOnMessage, ShowsOnlyCodesOfTheSetWhereverTheyStand) {
    // 0xFF, 0x00, lower-case 0x61, 0xC1 and '*' are skipped on reading, even between shown codes.
    const std::pair<Codes, const char*> cases[] = {
        {{0x41, 0xFF, 0x42, 0xFF, 0xFF, 0xFF}, "AB"},
        {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, ""},
        {{0x61, 0x41, 0xC1, 0x2A, 0x39, 0x20}, "A9 "},
    };
    for (const auto& [codes, shown] : cases) {
        test::TestBench bench;
        bench.ws.TempData.copyIn(addr::OptPwrOnMsg, codes);
        EXPECT_EQ(PowerOnMessageText(bench.ws.TempData), shown);
    }
}

}  // namespace
}  // namespace rq810
