/*
 * Keeps the DTMF settings: a DtmfRecord of list indexes, flags and code arrays, a defaults record,
 * and the texts the code boxes show. IicToDtmfSet decodes image bytes into DtmfSet through the
 * DtmfBytes table, falling back on DtmfDefSet for bytes out of range, and DtmfSetToIic writes the
 * same table back. Code fields pass between text and 0xFF-padded code arrays through TextToAscii
 * and AsciiToTxt. SetDtmfCodeText filters a box's text, keeps it in shown and encodes it.
 * NormaliseDtmfSet brings a decoded record into range and re-encodes each code box whose text
 * changes.
 */
#include "signalling/dtmf.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/convert.h"
#include "base/error_log.h"
#include "image/memory_image.h"

namespace rq810 {

namespace {

// Index of the last list entry: the 4 speeds give 3.
constexpr int SpeedLast = static_cast<int>(dtmflist::Speed.size()) - 1;
constexpr int DigitTimeLast = static_cast<int>(dtmflist::DigitTime.size()) - 1;
// Marks an unused code position; codeOf also returns it for characters outside its table.
constexpr uint8_t EmptyCode = 0xFF;
constexpr int DefaultAutoResetSeconds = 30;

enum class ByteKind {
    Ranged,   // above its maximum the byte gives the default
    NonZero,  // any byte but 0 gives 1
    Copied,   // taken as it is
};

struct DtmfByte {
    // A pointer to member, so one loop can both read and write every one-byte field.
    int DtmfRecord::*field;
    std::size_t address;
    ByteKind kind;
    // Carries 0 for NonZero and Copied entries, where it is not read.
    int max;  // of a ranged field
};

// The one-byte fields in image order; the send speed and the code fields are handled apart.
constexpr DtmfByte DtmfBytes[] = {
    {&DtmfRecord::hold, addr::DtmfHold, ByteKind::Ranged, 1},
    {&DtmfRecord::pause, addr::DtmfPause, ByteKind::Ranged, 6},
    {&DtmfRecord::lock, addr::DtmfLock, ByteKind::Ranged, 1},
    {&DtmfRecord::sideTone, addr::DtmfSideTone, ByteKind::NonZero, 0},
    {&DtmfRecord::ani, addr::DtmfAni, ByteKind::Ranged, 1},
    {&DtmfRecord::pttId, addr::DtmfPttId, ByteKind::Ranged, 3},
    {&DtmfRecord::speed, addr::DtmfSpeed, ByteKind::Ranged, SpeedLast},
    {&DtmfRecord::firTime, addr::DtmfFirstDigitTime, ByteKind::Ranged, DigitTimeLast},
    {&DtmfRecord::firDly, addr::DtmfFirstDigitDelay, ByteKind::Ranged, dtmflist::FirstDelayLast},
    {&DtmfRecord::xjTime, addr::DtmfStarHashTime, ByteKind::Ranged, DigitTimeLast},
    {&DtmfRecord::grpCode, addr::DtmfGroupCode, ByteKind::Ranged, 6},
    {&DtmfRecord::autoRstTmr, addr::DtmfAutoResetTimer, ByteKind::Copied, 0},
    {&DtmfRecord::callAlarm, addr::DtmfCallAlert, ByteKind::Ranged, 1},
    {&DtmfRecord::autoResp, addr::DtmfAutoResponse, ByteKind::Ranged, 2},
    {&DtmfRecord::clrAutoResp, addr::DtmfClearAutoResponse, ByteKind::NonZero, 0},
    {&DtmfRecord::killType, addr::DtmfKillType, ByteKind::Ranged, 1},
};

// Only 0 to 255 fits. For example, an autoRstTmr of 300 raises Overflow instead of being cut to a
// byte.
uint8_t toByte(int value) {
    if (value < 0 || value > 0xFF) {
        raiseError(err::Overflow);
    }
    return static_cast<uint8_t>(value);
}

// The characters of a UTF-8 text; a byte that starts no valid sequence counts as one character.
std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        // When the sequence the lead byte announces runs past the end, only that byte is taken, so
        // a truncated tail is split byte by byte.
        std::size_t length = utf8LeadLength(static_cast<unsigned char>(text[i]));
        if (i + length > text.size()) {
            length = 1;
        }
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}

// The ASCII character, or 0 for anything else.
char asciiOf(std::string_view character) {
    return character.size() == 1 ? character[0] : '\0';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits and space keep their own ASCII value. Letters A to F in either case give the upper-case
// letter's value. * shares E's code and # shares F's, so AsciiToTxt reads them back as E and F.
// Any other character gives EmptyCode.
uint8_t codeOf(char c) {
    if (isDigit(c) || c == ' ') {
        return static_cast<uint8_t>(c);
    }
    switch (c) {
        case 'A':
        case 'a':
            return 0x41;
        case 'B':
        case 'b':
            return 0x42;
        case 'C':
        case 'c':
            return 0x43;
        case 'D':
        case 'd':
            return 0x44;
        case 'E':
        case 'e':
        case '*':
            return 0x45;
        case 'F':
        case 'f':
        case '#':
            return 0x46;
        default:
            return EmptyCode;
    }
}

// What a code box of the given filter mode keeps of one character; 0 drops it.
char filtered(char c, int mode) {
    // A mode outside 0 to 2 drops every character, digits too.
    if (mode < 0 || mode > 2) {
        return '\0';
    }
    if (isDigit(c)) {
        return c;
    }
    // Only ASCII a to z are folded; c stays as typed so that * and # can still be tested.
    const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    switch (mode) {
        case 0:
            // Mode 0 keeps A to F and space, turning * into E and # into F; for example, "1a*#"
            // gives "1AEF".
            if (upper >= 'A' && upper <= 'D') {
                return upper;
            }
            if (upper == 'E' || c == '*') {
                return 'E';
            }
            if (upper == 'F' || c == '#') {
                return 'F';
            }
            return c == ' ' ? ' ' : '\0';
        case 1:
            // Mode 1 keeps digits and A to C only.
            return (upper >= 'A' && upper <= 'C') ? upper : '\0';
        default:
            // Mode 2 reaches here for everything but digits, so the ID code keeps digits alone.
            return '\0';
    }
}

int filterMode(DtmfCodeBox box) {
    switch (box) {
        case DtmfCodeBox::KillCode:
            return 1;
        case DtmfCodeBox::IdCode:
            return 2;
        default:
            return 0;
    }
}

// Returns a reference into shown so the caller can both compare and replace the box's text; memory
// is read only for AutoMem and must be below DtmfAutoMemCount.
std::string& shownText(DtmfShownCodes& shown, DtmfCodeBox box, std::size_t memory) {
    switch (box) {
        case DtmfCodeBox::PttBot:
            return shown.pttBot;
        case DtmfCodeBox::PttEot:
            return shown.pttEot;
        case DtmfCodeBox::IdCode:
            return shown.idCode;
        case DtmfCodeBox::KillCode:
            return shown.killCode;
        default:
            return shown.autoMem[memory];
    }
}

template <std::size_t N>
void storeCodes(std::array<uint8_t, N>& field, const DtmfLongCode& codes) {
    // Copies the first N of the 16 codes. The 10-position ID and kill codes take the first 10, so
    // a longer text is cut there; N must not exceed 16.
    std::copy_n(codes.begin(), N, field.begin());
}

}  // namespace

// speedFast 1 with speedSlow 0 selects Fast; every code position is EmptyCode.
DtmfRecord dtmfDefaults() {
    DtmfRecord d;
    d.speed = 0;
    d.firTime = 1;
    d.firDly = 0;
    d.xjTime = 1;
    d.grpCode = 0;
    d.autoRstTmr = DefaultAutoResetSeconds;
    d.callAlarm = 0;
    d.autoResp = 0;
    d.clrAutoResp = 1;
    d.killType = 0;
    d.sideTone = 1;
    d.lock = 0;
    d.hold = 0;
    d.pause = 2;
    d.speedFast = 1;
    d.speedSlow = 0;
    d.ani = 0;
    d.pttId = 0;
    d.idCode.fill(EmptyCode);
    d.killCode.fill(EmptyCode);
    for (DtmfLongCode& m : d.autoMem) {
        m.fill(EmptyCode);
    }
    d.pttBot.fill(EmptyCode);
    d.pttEot.fill(EmptyCode);
    return d;
}

void GetDtmfDefSet(DtmfState& dtmf, ErrorLog& log) {
    guard(log, "modDtmf->GetDtmfDefSet", [&] { dtmf.DtmfDefSet = dtmfDefaults(); });
}

void IicToDtmfSet(DtmfState& dtmf, const MemoryImage& TempData, ErrorLog& log) {
    guard(log, "modDtmf->IicToDtmfSet", [&] {
        DtmfRecord& d = dtmf.DtmfSet;
        const DtmfRecord& def = dtmf.DtmfDefSet;
        const MemoryImage& image = TempData;

        const uint8_t sendSpeed = image.at(addr::DtmfSendSpeed);
        // Send speed byte 0 means Fast and 1 means Slow; any other byte keeps both flags'
        // defaults. For example, byte 1 gives speedFast 0 and speedSlow 1.
        d.speedFast = sendSpeed == 0 ? 1 : sendSpeed == 1 ? 0 : def.speedFast;
        d.speedSlow = sendSpeed == 0 ? 0 : sendSpeed == 1 ? 1 : def.speedSlow;
        for (const DtmfByte& b : DtmfBytes) {
            const uint8_t byte = image.at(b.address);
            switch (b.kind) {
                case ByteKind::Ranged:
                    // For example, a pause byte of 9 exceeds its maximum of 6 and takes the
                    // default 2, while a byte of 4 is kept.
                    d.*b.field = byte > b.max ? def.*b.field : byte;
                    break;
                case ByteKind::NonZero:
                    // For example, a side tone byte of 0x80 reads as 1.
                    d.*b.field = byte == 0 ? 0 : 1;
                    break;
                case ByteKind::Copied:
                    // The auto reset timer is copied unchecked; NormaliseDtmfSet later bounds it
                    // to AutoResetLast.
                    d.*b.field = byte;
                    break;
            }
        }
        // Code fields are copied raw, padding and any stray byte included; AsciiToTxt filters them
        // when they are shown.
        image.copyOut(addr::DtmfIdCode, d.idCode);
        image.copyOut(addr::DtmfKillCode, d.killCode);
        for (std::size_t n = 0; n < DtmfAutoMemCount; ++n) {
            image.copyOut(addr::DtmfAutoMem + DtmfLongCodeLength * n, d.autoMem[n]);
        }
        image.copyOut(addr::DtmfBotCode, d.pttBot);
        image.copyOut(addr::DtmfEotCode, d.pttEot);
    });
}

void DtmfSetToIic(const DtmfState& dtmf, MemoryImage& TempData, ErrorLog& log) {
    guard(log, "modDtmf->DtmfSetToIic", [&] {
        const DtmfRecord& d = dtmf.DtmfSet;
        MemoryImage& image = TempData;
        // Only speedSlow is written: 1 stores Slow and 0 stores Fast, the reverse of the decode
        // above.
        image.set(addr::DtmfSendSpeed, toByte(d.speedSlow));
        for (const DtmfByte& b : DtmfBytes) {
            // Flag and list fields go out as their values; toByte raises Overflow for a value
            // outside 0 to 255.
            image.set(b.address, toByte(d.*b.field));
        }
        image.copyIn(addr::DtmfIdCode, d.idCode);
        image.copyIn(addr::DtmfKillCode, d.killCode);
        for (std::size_t n = 0; n < DtmfAutoMemCount; ++n) {
            image.copyIn(addr::DtmfAutoMem + DtmfLongCodeLength * n, d.autoMem[n]);
        }
        image.copyIn(addr::DtmfBotCode, d.pttBot);
        image.copyIn(addr::DtmfEotCode, d.pttEot);
    });
}

DtmfLongCode TextToAscii(ErrorLog& log, std::string_view text) {
    DtmfLongCode codes;
    // Filled before the guard, so positions left unused, even by a failing text, read as empty.
    codes.fill(EmptyCode);
    guard(log, "modDtmf->TextToAscii", [&] {
        std::size_t i = 0;
        for (std::string_view c : characters(text)) {
            // A 17th character raises IndexOutOfRange; the guard catches it and the first 16 codes
            // stay.
            if (i >= codes.size()) {
                raiseError(err::IndexOutOfRange);
            }
            // For example, "12*" gives 0x31, 0x32, 0x45 and then thirteen EmptyCode positions; a
            // non-ASCII character gives EmptyCode.
            codes[i++] = codeOf(asciiOf(c));
        }
    });
    return codes;
}

std::string AsciiToTxt(ErrorLog& log, std::span<const uint8_t> codes) {
    return guardOr(log, "modDtmf->AsciiToTxt", std::string(), [&] {
        std::string text;
        for (uint8_t b : codes) {
            // For example, the bytes 0x31, 0xFF, 0x32 read as "12", because the padding byte is
            // skipped even between codes.
            if ((b >= 0x30 && b <= 0x39) || (b >= 0x41 && b <= 0x46) || b == 0x20 || b == 0x23 ||
                b == 0x2A) {
                text += static_cast<char>(b);
            }
        }
        return text;
    });
}

std::string DelInvalidChar(ErrorLog& log, std::string_view text, int mode) {
    return guardOr(log, "modDtmf->DelInvalidChar", std::string(), [&] {
        std::string kept;
        for (std::string_view c : characters(text)) {
            // A non-ASCII character becomes 0 in asciiOf and is dropped.
            if (const char k = filtered(asciiOf(c), mode); k != '\0') {
                kept += k;
            }
        }
        return kept;
    });
}

std::string SetDtmfCodeText(DtmfState& dtmf, ErrorLog& log, DtmfCodeBox box, std::string_view text,
                            std::size_t memory) {
    // A memory index out of range changes nothing and hands the text back unfiltered.
    if (memory >= DtmfAutoMemCount) {
        return std::string(text);
    }
    // Filtered first, so the kept text and the encoded field agree.
    std::string kept = DelInvalidChar(log, text, filterMode(box));
    shownText(dtmf.shown, box, memory) = kept;
    DtmfRecord& d = dtmf.DtmfSet;
    switch (box) {
        case DtmfCodeBox::PttBot:
            storeCodes(d.pttBot, TextToAscii(log, kept));
            break;
        case DtmfCodeBox::PttEot:
            storeCodes(d.pttEot, TextToAscii(log, kept));
            break;
        case DtmfCodeBox::IdCode:
            storeCodes(d.idCode, TextToAscii(log, kept));
            break;
        case DtmfCodeBox::KillCode:
            storeCodes(d.killCode, TextToAscii(log, kept));
            break;
        case DtmfCodeBox::AutoMem:
            for (std::size_t n = 0; n < DtmfAutoMemCount; ++n) {
                // Every memory is re-encoded from its shown text, not only the edited one. A
                // memory whose box is empty, as after ClearDtmfAutoMemTexts, encodes as all
                // EmptyCode.
                storeCodes(d.autoMem[n], TextToAscii(log, dtmf.shown.autoMem[n]));
            }
            break;
    }
    return kept;
}

void NormaliseDtmfSet(DtmfState& dtmf, ErrorLog& log) {
    guard(log, "frmDtmf->InitDtmfOpt:", [&] {
        DtmfRecord& d = dtmf.DtmfSet;
        const DtmfRecord& def = dtmf.DtmfDefSet;
        // Resets a value outside 0 to last to its default, reporting it when a notice name is
        // given.
        auto list = [&](int DtmfRecord::*field, int last, std::optional<NoticeItem> noticeName) {
            int& value = d.*field;
            if (value >= 0 && value <= last) {
                return;
            }
            if (noticeName) {
                log.ShowRangeErr("frmDtmf->InitDtmfOpt", *noticeName);
            }
            value = def.*field;
        };
        // Every value but 1 becomes 0; for example, 2 becomes 0.
        auto flag = [&](int DtmfRecord::*field) { d.*field = d.*field == 1 ? 1 : 0; };
        auto show = [&](DtmfCodeBox box, const std::string& text, std::size_t memory = 0) {
            // A text equal to the box's current one is not re-encoded, so the field keeps its
            // bytes as decoded.
            if (text != shownText(dtmf.shown, box, memory)) {
                SetDtmfCodeText(dtmf, log, box, text, memory);
            }
        };

        list(&DtmfRecord::speed, SpeedLast, NoticeItem{"DTMF Speed[digit/s]", "DTMF速率[数字/秒]"});
        list(&DtmfRecord::firTime, DigitTimeLast,
             NoticeItem{"First Digit Time[ms]", "首位数码时间[毫秒]"});
        list(&DtmfRecord::firDly, dtmflist::FirstDelayLast,
             NoticeItem{"First Digit Delay[ms]", "首位数码延迟[毫秒]"});
        list(&DtmfRecord::xjTime, DigitTimeLast, NoticeItem{"* and # Tone[ms]", "*和#音[毫秒]"});
        list(&DtmfRecord::pttId, 3, NoticeItem{"PTT ID", "PTT ID"});
        show(DtmfCodeBox::PttBot, AsciiToTxt(log, d.pttBot));
        show(DtmfCodeBox::PttEot, AsciiToTxt(log, d.pttEot));
        flag(&DtmfRecord::sideTone);
        show(DtmfCodeBox::IdCode, AsciiToTxt(log, d.idCode));
        list(&DtmfRecord::grpCode, 6, NoticeItem{"Group Code", "组呼码"});
        list(&DtmfRecord::autoRstTmr, dtmflist::AutoResetLast, std::nullopt);
        list(&DtmfRecord::ani, 1, std::nullopt);
        list(&DtmfRecord::callAlarm, 1, NoticeItem{"Call Alert", "呼叫告警"});
        list(&DtmfRecord::autoResp, 2, NoticeItem{"Transpond", "自动应答"});
        flag(&DtmfRecord::clrAutoResp);
        show(DtmfCodeBox::KillCode, AsciiToTxt(log, d.killCode));
        list(&DtmfRecord::killType, 1, NoticeItem{"Stun Type", "遥毙类型"});
        flag(&DtmfRecord::lock);
        flag(&DtmfRecord::hold);
        list(&DtmfRecord::pause, 6, NoticeItem{"DTMF Pause", "DTMF暂停"});
        // Fast wins when both flags are 1; when neither is 1, both stay as they are.
        if (d.speedFast == 1) {
            d.speedSlow = 0;
        } else if (d.speedSlow == 1) {
            d.speedFast = 0;
        }
        // All ten texts are taken before any is shown: showing one re-encodes all ten memories
        // from their boxes, and the later boxes must not give back an earlier image's memories.
        std::array<std::string, DtmfAutoMemCount> memories;
        for (std::size_t n = 0; n < DtmfAutoMemCount; ++n) {
            memories[n] = AsciiToTxt(log, d.autoMem[n]);
        }
        for (std::size_t n = 0; n < DtmfAutoMemCount; ++n) {
            show(DtmfCodeBox::AutoMem, memories[n], n);
        }
    });
}

void ClearDtmfAutoMemTexts(DtmfState& dtmf) {
    // With the texts empty, the next NormaliseDtmfSet sees every non-empty memory as changed and
    // encodes each one afresh.
    dtmf.shown.autoMem.fill(std::string());
}

}  // namespace rq810
