#include "workspace/radio_ids.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "image/memory_image.h"
#include "signalling/dtmf.h"

namespace rq810 {
namespace {

std::vector<std::string> firstIds(const IdSequence& s, std::size_t n) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < n; ++i) {
        const auto id = s.at(i);
        out.push_back(id ? radioIdText(*id) : "-");
    }
    return out;
}

TEST(RadioIds, CountsInTheWidthOfTheStartDecimalForDtmfHexForMsk) {
    struct Case {
        const char* name;
        std::optional<std::string> dtmf, msk;
        uint64_t step;
        std::vector<std::string> ids;
    };
    const std::vector<Case> cases = {
        {"dtmf zero-padded",
         "0098",
         std::nullopt,
         1,
         {"dtmf=0098", "dtmf=0099", "dtmf=0100", "dtmf=0101"}},
        {"dtmf by step, refused past the width",
         "95",
         std::nullopt,
         2,
         {"dtmf=95", "dtmf=97", "dtmf=99", "-"}},
        {"msk in hexadecimal, lower case taken",
         std::nullopt,
         "00fe",
         1,
         {"msk=00FE", "msk=00FF", "msk=0100", "msk=0101"}},
        {"msk at its top", std::nullopt, "FFFE", 1, {"msk=FFFE", "msk=FFFF", "-", "-"}},
        {"both side by side, each in its own base",
         "0009",
         "0009",
         1,
         {"dtmf=0009 msk=0009", "dtmf=0010 msk=000A", "dtmf=0011 msk=000B", "dtmf=0012 msk=000C"}},
        {"ten digits",
         "9999999998",
         std::nullopt,
         1,
         {"dtmf=9999999998", "dtmf=9999999999", "-", "-"}},
    };
    for (const Case& c : cases) {
        const IdSequence s = IdSequence::counting(c.dtmf, c.msk, c.step);
        EXPECT_EQ(firstIds(s, 4), c.ids) << c.name;
    }
    EXPECT_EQ(IdSequence::counting("95", std::nullopt, 2).size(), 3u);
    EXPECT_EQ(IdSequence::counting(std::nullopt, "FFF0", 1).size(), 16u);
}

TEST(RadioIds, RefusesWhatIsNoIdOfItsKind) {
    const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> bad = {
        {"", std::nullopt},    {"12a", std::nullopt},  {"12345678901", std::nullopt},
        {std::nullopt, "123"}, {std::nullopt, "12G4"}, {std::nullopt, "12345"},
    };
    for (const auto& [dtmf, msk] : bad) {
        EXPECT_THROW(IdSequence::counting(dtmf, msk, 1), std::invalid_argument)
            << dtmf.value_or("-") << " " << msk.value_or("-");
    }
    EXPECT_THROW(IdSequence::counting("1", std::nullopt, 0), std::invalid_argument);
}

TEST(RadioIds, AListGivesItsLinesInOrderAndNamesTheLineThatHoldsNoId) {
    const IdSequence s = IdSequence::fromList("1001\r\n\n1002,00a1\n,BEEF\n");
    EXPECT_EQ(firstIds(s, 4),
              (std::vector<std::string>{"dtmf=1001", "dtmf=1002 msk=00A1", "msk=BEEF", "-"}));
    try {
        IdSequence::fromList("1001\n10x2\n");
        ADD_FAILURE() << "a bad line was taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("line 2: ")) << e.what();
    }
    EXPECT_THROW(IdSequence::fromList("1,\n"), std::invalid_argument);
}

// The ID fields as the radio stores them: DTMF digits then 0xFF, MSK characters.
TEST(RadioIds, PatchesPutTheIdWhereTheRadioReadsItBack) {
    MemoryImage image;
    image.copyIn(addr::DtmfIdCode, std::vector<uint8_t>(DtmfShortCodeLength, '7'));
    const RadioId id{"0042", "00A1"};
    for (const ImagePatch& p : radioIdPatches(id)) {
        image.copyIn(p.address, p.bytes);
    }
    EXPECT_EQ(image.at(addr::DtmfIdCode + 3), '2');
    EXPECT_EQ(image.at(addr::DtmfIdCode + 4), 0xFF);
    EXPECT_EQ(image.at(addr::DtmfIdCode + 9), 0xFF);
    EXPECT_EQ(image.at(0x1CA8), '0');
    EXPECT_EQ(image.at(0x1CAB), '1');
    EXPECT_EQ(radioIdIn(image), id);
    EXPECT_TRUE(radioIdPatches(RadioId{}).empty());
}

// A restarted run continues after the last ID of its own sequence the log shows.
TEST(RadioIds, ARestartedRunContinuesAfterTheLastIdLogged) {
    const IdSequence s = IdSequence::counting("0100", std::nullopt, 5);
    struct Case {
        const char* name;
        std::vector<std::string> column;
        std::size_t next;
    };
    const std::vector<Case> cases = {
        {"empty log", {}, 0},
        {"lines without IDs", {"", ""}, 0},
        {"continues after the last", {"dtmf=0100", "", "dtmf=0105", "dtmf=0110", ""}, 3},
        {"another run's IDs do not count", {"dtmf=0105", "dtmf=0111", "dtmf=100", "msk=0100"}, 2},
        {"the last line decides", {"dtmf=0110", "dtmf=0100"}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nextIdIndex(s, c.column), c.next) << c.name;
    }
    const IdSequence both = IdSequence::counting("0010", "0010", 1);
    const std::vector<std::string> mixed = {"dtmf=0011 msk=0011", "dtmf=0011 msk=000B"};
    EXPECT_EQ(nextIdIndex(both, mixed), 2u);
    const IdSequence list = IdSequence::fromList("7\n3\n5\n");
    const std::vector<std::string> listed = {"dtmf=3"};
    EXPECT_EQ(nextIdIndex(list, listed), 2u);
}

TEST(RadioIds, AnIdGivenBackGoesToTheNextRadioBeforeNewOnes) {
    IdPool pool(IdSequence::counting("7", std::nullopt, 1), 1);
    const auto first = pool.take();
    const auto second = pool.take();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->dtmf, "8");
    pool.giveBack(*first);
    EXPECT_EQ(pool.take(), first);
    EXPECT_FALSE(pool.take()) << "9 was taken; 10 would outgrow one digit";
}

}  // namespace
}  // namespace rq810
