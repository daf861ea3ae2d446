/*
 * Checks IdSequence, which yields radio IDs by index, either counting from a start value or taken
 * from a list text. It also checks the helpers that turn an ID into text, parse it back and turn
 * it into image patches. In these cases a RadioId has a DTMF part of up to ten decimal digits and
 * an MSK part of four hexadecimal characters, and either part may be empty. Once a sequence is
 * exhausted, at(i) yields no value, which firstIds prints as a dash.
 */
#include "workspace/radio_ids.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "image/memory_image.h"
#include "signalling/dtmf.h"

namespace rq810 {
namespace {

// Reads the first n IDs as text, with a dash where at() yields nothing, so the start and the end
// of a sequence compare in one vector.
std::vector<std::string> firstIds(const IdSequence& s, std::size_t n) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < n; ++i) {
        const auto id = s.at(i);
        out.push_back(id ? radioIdText(*id) : "-");
    }
    return out;
}

// Counting keeps the start's width: DTMF counts in decimal, MSK in hexadecimal printed in upper
// case, and a value that needs another digit ends the sequence. Example: DTMF 95 with step 2 gives
// 95, 97, 99; 101 needs three digits, so at(3) is empty and size() is 3.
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
    // FFF0 through FFFF inclusive is 16 values.
    EXPECT_EQ(IdSequence::counting(std::nullopt, "FFF0", 1).size(), 16u);
}

TEST(RadioIds, RefusesWhatIsNoIdOfItsKind) {
    // All of these throw invalid_argument: an empty DTMF, a non-digit, eleven digits, an MSK of
    // three or five characters, a non-hex character, and below, a zero step.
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
    // Blank lines and CRLF endings are skipped. Each line is dtmf[,msk], and an empty field before
    // the comma means no DTMF. The fourth index is empty because the list holds three IDs.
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
    // The DTMF field is first filled with '7's, so the checks below show the patch overwriting its
    // tail with 0xFF instead of leaving the old digits.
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
    // radioIdIn reads both fields back into an equal RadioId, and an empty RadioId gives no
    // patches at all.
    EXPECT_EQ(radioIdIn(image), id);
    EXPECT_TRUE(radioIdPatches(RadioId{}).empty());
}

TEST(RadioIds, AListRefusesAnIdTwiceNamingBothLinesAndSaysItsRule) {
    try {
        IdSequence::fromList("1001\n1002,00A1\n\n1002,00a1\n");
        ADD_FAILURE() << "a list with an ID twice was taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), "lines 2 and 4 both hold dtmf=1002 msk=00A1");
    }
    const IdSequence list = IdSequence::fromList("7\n\n3\n");
    // Index 1 of "7, blank, 3" is the third text line. rule() names the source, and the counting
    // rule prints MSK in upper case.
    EXPECT_EQ(list.lineOf(1), 3u);
    EXPECT_EQ(list.rule(), "list");
    EXPECT_EQ(IdSequence::counting("0101", "0a01", 2).rule(), "start dtmf=0101 msk=0A01 step 2");
}

TEST(RadioIds, IdTextsReadBackAndNameTheParts) {
    for (const RadioId& id : {RadioId{"0042", ""}, RadioId{"", "00A1"}, RadioId{"7", "BEEF"}}) {
        // Each ID's text parses back to an equal ID. Empty text or an unknown word gives no ID,
        // and radioIdWords spells out both parts.
        EXPECT_EQ(parseRadioIdText(radioIdText(id)), id);
    }
    EXPECT_FALSE(parseRadioIdText(""));
    EXPECT_FALSE(parseRadioIdText("dtmf=1 other"));
    EXPECT_EQ(radioIdWords({"0303", "0A03"}), "DTMF ID 0303, MSK ID 0A03");
}

}  // namespace
}  // namespace rq810
