/*
 * Builds the 2-Tone defaults and moves the encode table, decode sets and four settings between the
 * working copies in TwoToneState and the image. InitTwoTonePara resets both the copies and the
 * image to the defaults. IicToTwoToneSet copies the image in without checks, TwoToneFillWriteBack
 * then repairs out-of-range decoder values and settings in the working copies, and TwoToneSetToIic
 * writes the copies back. Each entry point runs its body through guard with its own place name.
 */
#include "signalling/twotone.h"

#include <cstddef>
#include <string>

#include "base/error_log.h"
#include "image/memory_image.h"

namespace rq810 {

namespace {

// The reset's block at 0x1BC0: 48 zeros, 00 01 02 3C (0x1BF2 the rise delay), 12 zeros.
constexpr std::size_t ResetZerosBefore = 48;
// These bytes land at 0x1BF0..0x1BF3 (0x1BC0 + 48), so 0x1BF2 receives 0x02, the default rise
// delay. The 48 + 4 + 12 bytes fill the block exactly up to 0x1BFF, directly after the 192 bytes
// of decode sets at 0x1B00.
constexpr std::array<uint8_t, 4> ResetMiddle{0x00, 0x01, 0x02, 0x3C};
constexpr std::size_t ResetZerosAfter = 12;
// Written at 0x1DFC..0x1DFF, the four bytes just before the encode table.
constexpr std::array<uint8_t, 4> MarkerBytes{0x55, 0xAA, 0x5A, 0xA5};

// Indexed by item (0 combination, 1 response, 2 hint tone) in step with ttdec::ListSizes. The
// texts equal the window's own labels for these lists.
constexpr std::array<NoticeItem, 3> DecoderNoticeNames{{
    {"Combo Mode", "组合方式"},
    {"Response", "响应方式"},
    {"Hint Tone", "提示音"},
}};
constexpr NoticeItem RiseDelayNoticeName{"Tx Rise Time", "发射上升延迟时间[毫秒]"};
constexpr std::string_view NoticePlace = "frmTwoTone->InitTwoToneOpt";

}  // namespace

TwoToneDefaults twoToneDefaults() {
    TwoToneDefaults d;
    // Rows and sets count from 1, as TwoToneRows::index requires. Tones are set as words, high
    // byte first.
    for (int r = 1; r <= TwoToneEncRows::rows; ++r) {
        d.enc.setWord(r, ttenc::ATone, ttdef::EncATone);
        d.enc.setWord(r, ttenc::BTone, ttdef::EncBTone);
        d.enc.set(r, ttenc::ATime, ttdef::ATime);
        d.enc.set(r, ttenc::BTime, ttdef::BTime);
        d.enc.set(r, ttenc::Interval, ttdef::Interval);
        d.enc.set(r, ttenc::LongTime, ttdef::LongTime);
    }
    for (int s = 1; s <= TwoToneDecRows::rows; ++s) {
        for (int k = 0; k < ttdec::Decoders; ++k) {
            // Decoder k gets combination 5, 4, 3 or 2 in turn, which are the positions of B-C,
            // B-A, A-D and A-C in the combination list.
            d.dec.sets.set(s, ttdec::decoderItem(k, ttdec::Combination),
                           ttdef::Combinations[static_cast<std::size_t>(k)]);
            d.dec.sets.set(s, ttdec::decoderItem(k, ttdec::Response), ttdef::Response);
            d.dec.sets.set(s, ttdec::decoderItem(k, ttdec::HintTone), ttdef::HintTone);
        }
        for (int t = 0; t < ttdec::Tones; ++t) {
            d.dec.sets.setWord(s, ttdec::tone(t), ttdef::DecTones[static_cast<std::size_t>(t)]);
        }
        d.dec.sets.set(s, ttdec::FirstTime, ttdef::ATime);
        d.dec.sets.set(s, ttdec::SecondTime, ttdef::BTime);
        d.dec.sets.set(s, ttdec::Interval, ttdef::Interval);
        d.dec.sets.set(s, ttdec::LongTime, ttdef::LongTime);
    }
    d.dec.txSideTone = ttdef::TxSideTone;
    d.dec.txBeep = ttdef::TxBeep;
    d.dec.txRiseDelay = ttdef::TxRiseDelay;
    d.dec.autoReset = ttdef::AutoReset;
    return d;
}

void GetTwoToneDefSet(TwoToneState& twoTone, ErrorLog& log) {
    guard(log, "modTwoTone->GetTwoToneDefSet", [&] { twoTone.TwoToneDefSet = twoToneDefaults(); });
}

void InitTwoTonePara(TwoToneState& twoTone, MemoryImage& TempData, ErrorLog& log) {
    guard(log, "modTwoTone->InitTwoTonePara", [&] {
        // TwoToneDefSet is refreshed first, so both working copies and the image come from a newly
        // built set of defaults. This call nests a second guard inside this one.
        GetTwoToneDefSet(twoTone, log);
        TwoToneState& tt = twoTone;
        tt.TwoToneEncTbl = tt.TwoToneDefSet.enc;
        tt.TwoToneDecSet = tt.TwoToneDefSet.dec;

        MemoryImage& image = TempData;
        image.copyIn(addr::TwoToneEncTable, tt.TwoToneDefSet.enc.bytes);
        image.copyIn(addr::TwoToneDecSets, tt.TwoToneDefSet.dec.sets.bytes);
        image.fill(addr::TwoToneResetBlock, ResetZerosBefore, 0x00);
        const std::size_t middle = addr::TwoToneResetBlock + ResetZerosBefore;
        image.copyIn(middle, ResetMiddle);
        image.fill(middle + ResetMiddle.size(), ResetZerosAfter, 0x00);
        image.copyIn(addr::TwoToneMarker, MarkerBytes);
    });
}

void IicToTwoToneSet(TwoToneState& twoTone, const MemoryImage& TempData, ErrorLog& log) {
    guard(log, "modTwoTone->IicToTwoToneSet", [&] {
        TwoToneState& tt = twoTone;
        const MemoryImage& image = TempData;
        // Copied as stored, including bytes outside the lists. Only the fill's write-back brings
        // them into range.
        image.copyOut(addr::TwoToneEncTable, tt.TwoToneEncTbl.bytes);
        image.copyOut(addr::TwoToneDecSets, tt.TwoToneDecSet.sets.bytes);
        tt.TwoToneDecSet.txSideTone = image.at(addr::TwoToneTxSideTone);
        tt.TwoToneDecSet.txBeep = image.at(addr::TwoToneTxBeep);
        tt.TwoToneDecSet.txRiseDelay = image.at(addr::TwoToneRiseDelay);
        tt.TwoToneDecSet.autoReset = image.at(addr::TwoToneAutoReset);
    });
}

void TwoToneSetToIic(const TwoToneState& twoTone, MemoryImage& TempData, ErrorLog& log) {
    guard(log, "modTwoTone->TwoToneSetToIic", [&] {
        const TwoToneState& tt = twoTone;
        MemoryImage& image = TempData;
        image.copyIn(addr::TwoToneEncTable, tt.TwoToneEncTbl.bytes);
        image.copyIn(addr::TwoToneDecSets, tt.TwoToneDecSet.sets.bytes);
        image.set(addr::TwoToneTxSideTone, tt.TwoToneDecSet.txSideTone);
        image.set(addr::TwoToneTxBeep, tt.TwoToneDecSet.txBeep);
        image.set(addr::TwoToneRiseDelay, tt.TwoToneDecSet.txRiseDelay);
        image.set(addr::TwoToneAutoReset, tt.TwoToneDecSet.autoReset);
    });
}

void TwoToneFillWriteBack(TwoToneState& twoTone, ErrorLog& log) {
    guard(log, "frmTwoTone->InitTwoToneOpt", [&] {
        TwoToneDecData& dec = twoTone.TwoToneDecSet;
        const TwoToneDecData& def = twoTone.TwoToneDefSet.dec;
        // Example: a combination byte of 0xFF in set 3, decoder 1, is at least 16, so it becomes
        // the default 4 from TwoToneDefSet and a Combo Mode notice is shown. Each bad item gives
        // its own notice.
        for (int s = 1; s <= TwoToneDecRows::rows; ++s) {
            for (int k = 0; k < ttdec::Decoders; ++k) {
                for (std::size_t item = 0; item < ttdec::ListSizes.size(); ++item) {
                    const int offset = ttdec::decoderItem(k, static_cast<int>(item));
                    if (dec.sets.at(s, offset) >= ttdec::ListSizes[item]) {
                        dec.sets.set(s, offset, def.sets.at(s, offset));
                        log.ShowRangeErr(NoticePlace, DecoderNoticeNames[item]);
                    }
                }
            }
        }
        // Only a side tone of exactly 1 stays on, so a byte of 2 becomes 0, while a beep byte of 2
        // becomes 1.
        dec.txSideTone = dec.txSideTone == 1 ? 1 : 0;
        dec.txBeep = dec.txBeep != 0 ? 1 : 0;
        if (dec.txRiseDelay > ttlist::RiseDelayLast) {
            dec.txRiseDelay = def.txRiseDelay;
            log.ShowRangeErr(NoticePlace, RiseDelayNoticeName);
        }
        // Unlike the rise delay, an auto reset above 250 falls back without a notice.
        if (dec.autoReset > ttlist::AutoResetLast) {
            dec.autoReset = def.autoReset;
        }
    });
}

}  // namespace rq810
