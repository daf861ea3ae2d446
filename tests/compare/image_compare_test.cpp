/*
 * Tests compareImages on two memory images. CompareBench fills A with channel L 05 open on
 * 145.50000 MHz and a last-write date, then copies A into B. Each test changes B (sometimes A),
 * compares, and checks each entry's area, field, values, bits, and its explainLine and
 * entryBitsText words. Options drop IDs or the date, or add what is left out by default.
 * takeEntryBits copies entries' bits from B into A and must make the images equal, while
 * takeRefusal rejects takes that would leave a channel the radio cannot hold.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>

#include "base/error_log.h"
#include "base/platform.h"
#include "channels/channel_record.h"
#include "channels/ctdcs.h"
#include "comm/band.h"
#include "comm/com_date.h"
#include "compare/image_compare.h"
#include "image/memory_image.h"
#include "signalling/dtmf.h"
#include "signalling/msk.h"
#include "signalling/twotone.h"
#include "signalling/twotone_rules.h"
#include "text/soft_face.h"

namespace rq810 {
namespace {

// This language code is passed both to LoadSoftFaceText and to compareImages.
constexpr int English = 3;
// Read as the TOT setting: a byte of 1 shows as TOT[min] 5.
constexpr std::size_t TotAddress = 0x1CD3;
// No field owns this byte, so changes here appear as Unowned entries named by their address. After
// InitTempArray, A holds FF there.
constexpr std::size_t SettingsMarker = 0x1C40;

struct CompareBench {
    CompareBench() {
        int language = English;
        LoadSoftFaceText(texts, language);
        InitTempArray(a);
        ChRecord r;
        // Zeroing first means bits that no setter touches are known, so later tests can flip them
        // on purpose.
        r.bytes.fill(0);
        r.setRxFrequency(14550000);
        r.setDecodeCode(ctdcsCodeOf(0));
        r.setEncodeCode(ctdcsCodeOf(0));
        r.setNameBytes({'R', 'P', 'T', '1', 0xFF, 0xFF});
        a.copyIn(recordAddress(5), r.bytes);
        // A date of 24, 2, 1 shows as "2024.3.1" once B's month becomes 3.
        a.set(addr::LastWriteYear, 24);
        a.set(addr::LastWriteMonth, 2);
        a.set(addr::LastWriteDay, 1);
        // B is copied only after A is complete, so an unchanged bench compares equal with no
        // entries.
        b = a;
    }
    std::vector<CompareEntry> compare(const CompareOptions& options = {}) {
        return compareImages(a, b, texts, English, log, options);
    }
    ChRecord channel() const {
        ChRecord r;
        b.copyOut(recordAddress(5), r.bytes);
        return r;
    }
    void setChannel(const ChRecord& r) { b.copyIn(recordAddress(5), r.bytes); }

    SoftFaceCatalogue texts;
    FixedClock clock;
    ErrorLog log{clock};
    MemoryImage a;
    MemoryImage b;
};

// One change of B against A and the single entry it must give.
struct FieldCase {
    const char* name;
    std::function<void(CompareBench&)> change;
    CompareArea area;
    std::string field;
    std::string valueB;
};

// A row of the 2-Tone encode grid with both tones and its times.
void fillEncRow(MemoryImage& image, int row) {
    // Rows are numbered from 1. Row 3 starts at the table plus 2 × rowSize, as TwoToneRow3 does.
    // The tones 12000 and 20000 show as 1200.0 and 2000.0 Hz, a time of 5 shows as 0.5 s, and 10
    // shows as 1.0 s.
    const std::size_t first =
        addr::TwoToneEncTable + static_cast<std::size_t>((row - 1) * TwoToneEncRows::rowSize);
    image.setWord(first + ttenc::ATone, 12000);
    image.setWord(first + ttenc::BTone, 20000);
    image.set(first + ttenc::ATime, 5);
    image.set(first + ttenc::BTime, 5);
    image.set(first + ttenc::Interval, 0);
    image.set(first + ttenc::LongTime, 10);
}

// Read, edit and write back B's L 05 record, leaving A as it is.
void onChannel(CompareBench& bench, const std::function<void(ChRecord&)>& edit) {
    ChRecord r = bench.channel();
    edit(r);
    bench.setChannel(r);
}

// Each case changes one field and must give exactly one entry. Values outside a field's table show
// as "?n", for example shift 9 as "?9".
TEST(ImageCompare, EveryKindOfFieldGivesOneEntryInWords) {
    const std::vector<FieldCase> cases = {
        {"rx", [](auto& b) { onChannel(b, [](auto& r) { r.setRxFrequency(14552500); }); },
         CompareArea::Channel, "receive frequency", "145.52500"},
        {"rx step", [](auto& b) { onChannel(b, [](auto& r) { r.setRxStep(3); }); },
         CompareArea::Channel, "receive step", "12.5"},
        {"shift", [](auto& b) { onChannel(b, [](auto& r) { r.setShiftDir(shift::Minus); }); },
         CompareArea::Channel, "shift direction", "Minus Shift"},
        {"shift unknown", [](auto& b) { onChannel(b, [](auto& r) { r.setShiftDir(9); }); },
         CompareArea::Channel, "shift direction", "?9"},
        {"reverse", [](auto& b) { onChannel(b, [](auto& r) { r.setReverse(true); }); },
         CompareArea::Channel, "reverse", "On"},
        {"msk list", [](auto& b) { onChannel(b, [](auto& r) { r.setMskCallList(4); }); },
         CompareArea::Channel, "MSK call list", "4"},
        {"decode", [](auto& b) { onChannel(b, [](auto& r) { r.setDecodeCode(ctdcsCodeOf(1)); }); },
         CompareArea::Channel, "QT/DQT decode", "67.0"},
        {"encode", [](auto& b) { onChannel(b, [](auto& r) { r.setEncodeCode(ctdcsCodeOf(2)); }); },
         CompareArea::Channel, "QT/DQT encode", "69.3"},
        {"unmute", [](auto& b) { onChannel(b, [](auto& r) { r.setSpUnmute(7); }); },
         CompareArea::Channel, "speaker unmute", "?7"},
        {"offset", [](auto& b) { onChannel(b, [](auto& r) { r.setOffset(60000); }); },
         CompareArea::Channel, "offset", "0.60000"},
        {"narrow", [](auto& b) { onChannel(b, [](auto& r) { r.setNarrow(true); }); },
         CompareArea::Channel, "FM narrow", "On"},
        {"beat", [](auto& b) { onChannel(b, [](auto& r) { r.setBeatShift(true); }); },
         CompareArea::Channel, "beat shift", "On"},
        {"tx", [](auto& b) { onChannel(b, [](auto& r) { r.setTxFrequency(15001250); }); },
         CompareArea::Channel, "transmit frequency", "150.01250"},
        {"tx step", [](auto& b) { onChannel(b, [](auto& r) { r.setTxStep(1); }); },
         CompareArea::Channel, "transmit step", "6.25"},
        {"power", [](auto& b) { onChannel(b, [](auto& r) { r.setPower(7); }); },
         CompareArea::Channel, "power", "?7"},
        {"ptt id", [](auto& b) { onChannel(b, [](auto& r) { r.setPttIdType(1); }); },
         CompareArea::Channel, "PTT ID type", "MSK"},
        {"2-tone enc", [](auto& b) { onChannel(b, [](auto& r) { r.setTwoToneEncode(2); }); },
         CompareArea::Channel, "2-Tone encode", "2"},
        {"compander", [](auto& b) { onChannel(b, [](auto& r) { r.setCompander(true); }); },
         CompareArea::Channel, "compander", "On"},
        {"scrambler", [](auto& b) { onChannel(b, [](auto& r) { r.setScrambler(1); }); },
         CompareArea::Channel, "scrambler", "Fre1"},
        {"2-tone dec", [](auto& b) { onChannel(b, [](auto& r) { r.setTwoToneDecode(12); }); },
         CompareArea::Channel, "2-Tone decode", "?12"},
        {"name",
         [](auto& b) {
             onChannel(b, [](auto& r) { r.setNameBytes({'R', 'P', 'T', '2', 0xFF, 0xFF}); });
         },
         CompareArea::Channel, "memory name", "RPT2"},
        // Closing a channel empties it: one entry for the whole record.
        {"closed", [](auto& b) { onChannel(b, [](auto& r) { r.setClosed(true); }); },
         CompareArea::Channel, "whole channel", "empty"},
        {"lockout", [](auto& b) { onChannel(b, [](auto& r) { r.setLockout(true); }); },
         CompareArea::Channel, "lock out", "On"},
        {"TOT", [](auto& b) { b.b.set(TotAddress, 1); }, CompareArea::Settings, "TOT[min]", "5"},
        {"DTMF ID", [](auto& b) { b.b.set(addr::DtmfIdCode, 0x31); }, CompareArea::Dtmf, "ID Code",
         "1"},
        {"2-Tone A tone",
         [](auto& b) {
             // Both images get row 1 first, so only the A tone differs; 10000 shows as 1000.0.
             fillEncRow(b.a, 1);
             fillEncRow(b.b, 1);
             b.b.setWord(addr::TwoToneEncTable, 10000);
         },
         CompareArea::TwoTone, "A Tone[Hz]", "1000.0"},
        {"MSK own ID", [](auto& b) { b.b.set(mskCodeAddress(MskOwnIdCode), 0x31); },
         CompareArea::Msk, "ID Code", "1"},
        {"unowned", [](auto& b) { b.b.set(SettingsMarker, 0x12); }, CompareArea::Unowned, "0x1C40",
         "12"},
        {"date", [](auto& b) { b.b.set(addr::LastWriteMonth, 3); }, CompareArea::RadioInfo,
         "last write date", "2024.3.1"},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh bench per case keeps one case's change out of the next.
        CompareBench bench;
        c.change(bench);
        const std::vector<CompareEntry> entries = bench.compare();
        ASSERT_EQ(entries.size(), 1u);
        const CompareEntry& e = entries[0];
        EXPECT_EQ(e.area, c.area);
        EXPECT_EQ(e.field, c.field);
        EXPECT_EQ(e.valueB, c.valueB);
        EXPECT_NE(e.valueA, e.valueB);
        // Channel entries name record 5, and entries from other areas carry -1.
        EXPECT_EQ(e.record, c.area == CompareArea::Channel ? 5 : -1);
    }
}

TEST(ImageCompare, ExplainsAChannelLineAsTheWindowsNameIt) {
    CompareBench bench;
    onChannel(bench, [](ChRecord& r) { r.setRxFrequency(14552500); });
    const std::vector<CompareEntry> entries = bench.compare();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(explainLine(entries[0]), "channel L 05: receive frequency 145.50000 -> 145.52500");
    // entryBitsText lists each changed byte as address:mask, here the two bytes the frequency
    // change touched.
    EXPECT_EQ(entryBitsText(entries[0], bench.a, bench.b), "0x00A2:02 0x00A3:50");
}

TEST(ImageCompare, FieldsSharingAByteSplitItsBits) {
    // Compander, scrambler and 2-Tone decode share byte 0x00B8. Each entry owns only its own mask,
    // 80, 30 and 04, in field order.
    CompareBench bench;
    onChannel(bench, [](ChRecord& r) {
        r.setCompander(true);
        r.setScrambler(3);
        r.setTwoToneDecode(4);
    });
    const std::vector<CompareEntry> entries = bench.compare();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].field, "compander");
    EXPECT_EQ(entryBitsText(entries[0], bench.a, bench.b), "0x00B8:80");
    EXPECT_EQ(entries[1].field, "scrambler");
    EXPECT_EQ(entryBitsText(entries[1], bench.a, bench.b), "0x00B8:30");
    EXPECT_EQ(entries[2].field, "2-Tone decode");
    EXPECT_EQ(entryBitsText(entries[2], bench.a, bench.b), "0x00B8:04");
}

TEST(ImageCompare, LooseBitsOfAChannelRecordAreUnownedBytes) {
    CompareBench bench;
    // The mask 0x7E flips bits of byte 31 that no field owns, so the change becomes an Unowned
    // entry named after the channel.
    bench.b.set(recordAddress(5) + 31,
                static_cast<uint8_t>(bench.a.at(recordAddress(5) + 31) ^ 0x7E));
    // Two adjacent unowned bytes merge into one entry, "0x1C40-0x1C41".
    bench.b.set(SettingsMarker, 0);
    bench.b.set(SettingsMarker + 1, 0);
    const std::vector<CompareEntry> entries = bench.compare();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].area, CompareArea::Unowned);
    EXPECT_EQ(entries[0].item, "channel L05");
    EXPECT_EQ(entries[1].field, "0x1C40-0x1C41");
    EXPECT_EQ(entries[1].valueA, "FF FF");
    EXPECT_EQ(entries[1].valueB, "00 00");
}

TEST(ImageCompare, OptionsLeaveOutIdsAndTheDate) {
    CompareBench bench;
    bench.b.set(addr::DtmfIdCode + 3, 4);
    bench.b.set(mskCodeAddress(MskOwnIdCode) + 1, 0x35);
    bench.b.set(addr::LastWriteDay, 9);
    bench.b.set(TotAddress, 2);
    const auto fields = [&](const CompareOptions& options) {
        std::vector<std::pair<bool, bool>> kinds;
        for (const CompareEntry& e : bench.compare(options)) {
            // radioId and dateStamp mark what ignoreIds and ignoreDate drop. The TOT entry carries
            // neither flag, so it always stays.
            kinds.emplace_back(e.radioId, e.dateStamp);
        }
        return kinds;
    };
    using Kinds = std::vector<std::pair<bool, bool>>;
    // Settings, DTMF ID, MSK own ID, date, in area order.
    EXPECT_EQ(fields({}), (Kinds{{false, false}, {true, false}, {true, false}, {false, true}}));
    EXPECT_EQ(fields({.ignoreIds = true}), (Kinds{{false, false}, {false, true}}));
    EXPECT_EQ(fields({.ignoreDate = true}), (Kinds{{false, false}, {true, false}, {true, false}}));
    EXPECT_EQ(fields({.ignoreIds = true, .ignoreDate = true}), (Kinds{{false, false}}));
}

// Random images: every differing bit lies under exactly one entry, every entry holds one, and
// taking every entry's bits makes the images equal.
TEST(ImageCompare, EveryDifferingBitIsCoveredExactlyOnce) {
    // Fixed seeds keep the random images the same on every run.
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        CompareBench bench;
        std::mt19937 random(seed);
        for (std::size_t i = 0; i < ImageSize; ++i) {
            bench.a.set(i, static_cast<uint8_t>(random()));
            // Half the bytes equal, so fields that differ and fields that do not both occur.
            bench.b.set(i, random() % 2 == 0 ? bench.a.at(i) : static_cast<uint8_t>(random()));
        }
        // With all set, the full list must contain every default entry, with the same words and
        // the same bits.
        const std::vector<CompareEntry> entries = bench.compare({.all = true});
        // What is left out by default is left out, never told otherwise.
        for (const CompareEntry& e : bench.compare()) {
            EXPECT_TRUE(std::ranges::any_of(entries, [&e](const CompareEntry& full) {
                return explainLine(full) == explainLine(e) && full.bits == e.bits;
            })) << explainLine(e);
        }
        // One counter per bit of the image; an entry adds its mask bit by bit.
        std::vector<std::array<int, 8>> covered(ImageSize);
        for (const CompareEntry& e : entries) {
            EXPECT_FALSE(entryBitsText(e, bench.a, bench.b).empty()) << e.item << " " << e.field;
            for (const CompareBits& bit : e.bits) {
                for (int k = 0; k < 8; ++k) {
                    covered[bit.address][k] += (bit.mask >> k) & 1;
                }
            }
        }
        for (std::size_t i = 0; i < ImageSize; ++i) {
            const uint8_t diff = bench.a.at(i) ^ bench.b.at(i);
            for (int k = 0; k < 8; ++k) {
                if ((diff >> k) & 1) {
                    // Each differing bit must be counted exactly once: zero means lost, two means
                    // owned twice.
                    ASSERT_EQ(covered[i][k], 1) << "address " << i << " bit " << k;
                }
            }
        }
        MemoryImage taken = bench.a;
        // Copying every entry's bits from B into a copy of A must yield B, so together the entries
        // carry the whole difference.
        takeEntryBits(taken, bench.b, entries);
        EXPECT_EQ(taken, bench.b);
    }
}

// Channel L 05 of the bench as a radio would hold it in use.
void taxi(ChRecord& r) {
    // With these values L 05 reads "145.50000 MHz, TAXI, CTCSS 88.5, High".
    r.setNameBytes({'T', 'A', 'X', 'I', 0xFF, 0xFF});
    r.setEncodeCode(ctdcsCodeOf(9));
    r.setDecodeCode(ctdcsCodeOf(9));
    r.setPower(4);
}

void erase(MemoryImage& image, std::size_t first, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        image.set(first + i, Erased);
    }
}

constexpr std::size_t TwoToneRow3 = addr::TwoToneEncTable + 2 * TwoToneEncRows::rowSize;
// Index 2 is the slot that the lines call "MSK Call List 3".
constexpr int CallList3 = 2;

void setCallList3(MemoryImage& image, std::array<uint8_t, 4> bytes) {
    image.copyIn(mskCodeAddress(CallList3), bytes);
}

// A list slot empty on one side is one line that owns all of the slot's differing bits; empty on
// both sides it is no line at all. Nothing decoded from erased bytes shows.
TEST(ImageCompare, ASlotEmptyOnOneSideIsOneEntryAndEmptyOnBothNone) {
    struct SlotCase {
        const char* name;
        std::function<void(CompareBench&)> change;
        std::string line;  // "" for no entry
        std::size_t first;
        std::size_t size;
    };
    const std::size_t l05 = recordAddress(5);
    const std::size_t l07 = recordAddress(7);
    const std::string open = "145.50000 MHz, TAXI, CTCSS 88.5, High";
    const std::string row3 =
        "A Tone[Hz] 1200.0, B Tone[Hz] 2000.0, The First Tone Time[s] 0.5, The Second Tone "
        "Time[s] 0.5, Interval Time[s] 0.0, Long Tone Time[s] 1.0";
    const std::vector<SlotCase> cases = {
        {"channel erased in b",
         [&](auto& b) {
             onChannel(b, taxi);
             // A takes B's filled record before B is erased, so the record is the only difference.
             b.a = b.b;
             erase(b.b, l05, ChRecordSize);
         },
         "channel L 05: " + open + " -> empty", l05, ChRecordSize},
        {"channel opened in b",
         [&](auto& b) {
             onChannel(b, taxi);
             erase(b.a, l05, ChRecordSize);
         },
         "channel L 05: empty -> " + open, l05, ChRecordSize},
        {"channel closed in a, its settings kept",
         [&](auto& b) {
             onChannel(b, taxi);
             b.a = b.b;
             // Setting bit 0x80 of byte 31 closes A's L 05 while keeping its settings, and byte 7
             // differs as well. It still gives the one line "empty -> open", owning both bytes.
             b.a.set(l05 + 31, static_cast<uint8_t>(b.a.at(l05 + 31) | 0x80));
             b.a.set(l05 + 7, 0x12);
         },
         "channel L 05: empty -> " + open, l05, ChRecordSize},
        {"channels closed on both sides",
         [&](auto& b) {
             b.b.set(l07, 0x01);
             // 0xFE keeps bit 0x80 set, so L 07 stays closed although its bytes differ.
             b.b.set(l07 + 31, 0xFE);
         },
         "", l07, ChRecordSize},
        {"2-Tone row filled in b", [](auto& b) { fillEncRow(b.b, 3); },
         "2-Tone Encode row 3: empty -> " + row3, TwoToneRow3, TwoToneEncRows::rowSize},
        {"2-Tone row cleared in b",
         [](auto& b) {
             fillEncRow(b.a, 3);
             fillEncRow(b.b, 3);
             erase(b.b, TwoToneRow3, TwoToneEncRows::rowSize);
         },
         "2-Tone Encode row 3: " + row3 + " -> empty", TwoToneRow3, TwoToneEncRows::rowSize},
        {"MSK code written in b",
         [](auto& b) {
             // Spaces pad a code, so '1', '2' followed by two spaces reads "12".
             setCallList3(b.b, {'1', '2', 0x20, 0x20});
         },
         "MSK: MSK Call List 3 empty -> 12", mskCodeAddress(CallList3), MskCodeLength},
        {"MSK code cleared in b",
         [](auto& b) {
             setCallList3(b.a, {'A', '1', 0x20, 0x20});
             setCallList3(b.b, {0x20, 0x20, 0x20, 0x20});
         },
         "MSK: MSK Call List 3 A1 -> empty", mskCodeAddress(CallList3), MskCodeLength},
        {"MSK codes empty on both sides",
         [](auto& b) {
             setCallList3(b.b, {0x20, 0x20, 0x20, 0x20});
         },
         "", mskCodeAddress(CallList3), MskCodeLength},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.name);
        CompareBench bench;
        c.change(bench);
        // The images must differ, so that an empty entry list proves the slot was recognised as
        // empty on both sides.
        ASSERT_NE(bench.a, bench.b);
        const std::vector<CompareEntry> entries = bench.compare();
        if (c.line.empty()) {
            // explainLine(entries.front()) only runs when the expectation fails, that is when
            // entries is not empty.
            EXPECT_TRUE(entries.empty()) << explainLine(entries.front());
            // Asked for, the bytes are there, in fields or raw, never as an empty slot.
            const std::vector<CompareEntry> all = bench.compare({.all = true});
            ASSERT_FALSE(all.empty());
            for (const CompareEntry& e : all) {
                EXPECT_EQ(e.kind, CompareKind::Field) << explainLine(e);
                EXPECT_EQ(explainLine(e).find("empty"), std::string::npos) << explainLine(e);
            }
            continue;
        }
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(explainLine(entries[0]), c.line);
        EXPECT_EQ(bench.compare({.all = true}).size(), 1u);
        // The slot's every differing bit, and nothing outside it.
        for (std::size_t at = 0; at < ImageSize; ++at) {
            // Inside the slot the entry's mask must cover every differing bit; outside it, none.
            const bool inSlot = at >= c.first && at < c.first + c.size;
            const auto bit = std::ranges::find(entries[0].bits, at, &CompareBits::address);
            const uint8_t mask = bit == entries[0].bits.end() ? 0 : bit->mask;
            EXPECT_EQ(mask & (bench.a.at(at) ^ bench.b.at(at)),
                      inSlot ? bench.a.at(at) ^ bench.b.at(at) : 0)
                << at;
        }
        MemoryImage taken = bench.a;
        takeEntryBits(taken, bench.b, entries);
        EXPECT_EQ(taken, bench.b);
    }
}

TEST(ImageCompare, ImagesOfTwoBandsSayThatFirst) {
    CompareBench bench;
    // Different band bytes make the default list hold only the band line. The full list adds the
    // frequency and TOT lines after it.
    bench.a.set(addr::BandMarker, bandByte(0));
    bench.b.set(addr::BandMarker, bandByte(2));
    bench.b.set(TotAddress, 1);
    onChannel(bench, [](ChRecord& r) { r.setRxFrequency(44550000); });
    const std::vector<CompareEntry> entries = bench.compare();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(explainLine(entries[0]),
              "band: 134-175.995 MHz -> 400-479.995 MHz: the images are for different radios");
    const std::vector<CompareEntry> all = bench.compare({.all = true});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(explainLine(all[0]), explainLine(entries[0]));
    EXPECT_EQ(all[1].field, "receive frequency");
    EXPECT_EQ(all[2].field, "TOT[min]");
}

// Takes that would leave a channel the radio cannot have are refused; the others are not.
TEST(ImageCompare, RefusesTakesThatLeaveAnImpossibleChannel) {
    CompareBench bench;
    // Both images are band 0, so each take is judged against 134-175.995 MHz.
    bench.a.set(addr::BandMarker, bandByte(0));
    bench.b.set(addr::BandMarker, bandByte(0));
    // The VFO open in a, closed in b; channel L 05 out of band in b; L 07 opened in b.
    const std::size_t vfo = recordAddress(chrec::LeftVfo);
    bench.a.copyIn(vfo, bench.channel().bytes);
    bench.b.copyIn(vfo, bench.channel().bytes);
    // Bit 0x80 of byte 31 closes the VFO in B.
    bench.b.set(vfo + 31, static_cast<uint8_t>(bench.b.at(vfo + 31) | 0x80));
    // 445.50000 MHz lies outside band 0's 134-175.995 MHz, so taking this entry is refused.
    onChannel(bench, [](ChRecord& r) { r.setRxFrequency(44550000); });
    ChRecord l07 = bench.channel();
    l07.setRxFrequency(14600000);
    bench.b.copyIn(recordAddress(7), l07.bytes);
    const std::vector<CompareEntry> entries = bench.compare();
    ASSERT_EQ(entries.size(), 3u);
    const auto refusal = [&](std::size_t k) {
        // A single-entry span judges the take of that entry alone.
        return takeRefusal(bench.a, bench.b, std::span(&entries[k], 1), bench.texts);
    };
    EXPECT_EQ(refusal(0),
              "Not taken: channel L 05 would receive 445.50000 MHz, outside "
              "134-175.995 MHz");
    // L 07 opened at 146.00000 MHz is within the band, so it may be taken.
    EXPECT_EQ(refusal(1), std::nullopt) << explainLine(entries[1]);
    EXPECT_EQ(refusal(2), "Not taken: channel L VFO cannot be closed");
    // The whole list is refused, because at least one entry in it cannot be taken.
    EXPECT_NE(takeRefusal(bench.a, bench.b, entries, bench.texts), std::nullopt);
}

}  // namespace
}  // namespace rq810
