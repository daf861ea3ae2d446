/*
 * Converts per-radio IDs between their text forms, the image bytes and numbered sequences. A
 * counting sequence keeps, for each of its DTMF and MSK parts, the start value, the digit width of
 * the start text and the base (10 or 16). The n-th ID is start + n·step written back at that
 * width, and size() ends the sequence before either counter would need one more digit. A list
 * sequence keeps the parsed IDs and the line each came from, so errors and lineOf can name lines.
 * radioIdText and parseRadioIdText are the two directions of the job log's form, and
 * radioIdPatches and radioIdIn those of the image bytes.
 */
#include "workspace/radio_ids.h"

#include <algorithm>
#include <stdexcept>

#include "image/memory_image.h"
#include "signalling/dtmf.h"
#include "signalling/msk.h"

namespace rq810 {

namespace {

// Fills the DTMF code's places after the last digit; radioIdIn stops at the first byte outside
// '0'-'9', so this filler ends the ID it reads back.
constexpr uint8_t DtmfNoDigit = 0xFF;
// A character's index here is its digit value, which lets valueOf and digitsOf share one table for
// base 10 and base 16.
constexpr std::string_view HexDigits = "0123456789ABCDEF";

bool isDigitText(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isHexText(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return HexDigits.find(c) != std::string_view::npos; });
}

// Only a to f are raised: any other lowercase letter stays as it is and is then refused by
// isHexText in checkedMsk.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'f') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

// Leading zeros are kept: "0042" stays four characters, and that length becomes the width of a
// counting sequence.
std::string checkedDtmf(std::string_view text) {
    if (text.empty() || text.size() > DtmfIdMaxDigits || !isDigitText(text)) {
        throw std::invalid_argument("a DTMF ID is 1 to 10 digits, not \"" + std::string(text) +
                                    "\"");
    }
    return std::string(text);
}

// Lowercase is accepted and returned raised ("00a1" gives "00A1"), while the error message quotes
// the text as it was given.
std::string checkedMsk(std::string_view text) {
    std::string id = upper(text);
    if (id.size() != MskIdLength || !isHexText(id)) {
        throw std::invalid_argument("an MSK ID is 4 characters 0-9 and A-F, not \"" +
                                    std::string(text) + "\"");
    }
    return id;
}

// Every caller passes text that has already been checked, so find never returns npos here.
// Example: "1F" in base 16 gives 1·16 + 15 = 31. Ten decimal digits fit easily in 64 bits.
uint64_t valueOf(const std::string& digits, unsigned base) {
    uint64_t v = 0;
    for (char c : digits) {
        v = v * base + static_cast<uint64_t>(HexDigits.find(c));
    }
    return v;
}

// The do-while still writes one digit for 0. The text is then padded on the left to the width: 31
// in base 16 at width 4 gives "1F" and then "001F".
std::string digitsOf(uint64_t value, std::size_t width, unsigned base) {
    std::string out;
    do {
        out.insert(out.begin(), HexDigits[value % base]);
        value /= base;
    } while (value > 0);
    if (out.size() < width) {
        out.insert(0, width - out.size(), '0');
    }
    return out;
}

// The number of values of a counter before it would need more digits than its start had.
uint64_t countBeforeOutgrowing(uint64_t start, std::size_t width, unsigned base, uint64_t step) {
    // limit is base^width, for example 16^4 = 65536 for an MSK ID. With start 0x00A1 = 161 and
    // step 2 the count is (65535 − 161) / 2 + 1 = 32688, and the last value is 161 + 32687·2 =
    // 65535 = FFFF.
    uint64_t limit = 1;
    for (std::size_t i = 0; i < width; ++i) {
        limit *= base;
    }
    return (limit - 1 - start) / step + 1;
}

// The parts of id present, each after its label.
std::string joinedParts(const RadioId& id, std::string_view dtmfLabel, std::string_view mskLabel,
                        std::string_view between) {
    // The separator is written only after a DTMF part, so an ID that has only an MSK part starts
    // with its label.
    std::string text;
    if (!id.dtmf.empty()) {
        text.append(dtmfLabel).append(id.dtmf);
    }
    if (!id.msk.empty()) {
        text.append(text.empty() ? std::string_view() : between).append(mskLabel).append(id.msk);
    }
    return text;
}

}  // namespace

std::string radioIdText(const RadioId& id) {
    return joinedParts(id, "dtmf=", "msk=", " ");
}

std::string radioIdWords(const RadioId& id) {
    return joinedParts(id, "DTMF ID ", "MSK ID ", ", ");
}

// Parts are split at single spaces, and the empty parts that repeated spaces leave are skipped.
// Each label is taken once; a second one or any other word makes the whole text fail. The values
// are not checked for digits or length.
std::optional<RadioId> parseRadioIdText(std::string_view text) {
    RadioId id;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(' '), text.size());
        const std::string_view part = text.substr(0, end);
        // end + 1 also drops the space. At the last part end equals the size, and the min keeps
        // the removal inside the view.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (part.empty()) {
            continue;
        }
        if (part.starts_with("dtmf=") && id.dtmf.empty()) {
            id.dtmf = std::string(part.substr(5));
        } else if (part.starts_with("msk=") && id.msk.empty()) {
            id.msk = std::string(part.substr(4));
        } else {
            return std::nullopt;
        }
    }
    if (id.empty()) {
        return std::nullopt;
    }
    return id;
}

// The DTMF patch is DtmfShortCodeLength bytes of 0xFF with the digits copied over its start. The
// MSK patch is the ID's characters placed at MskOwnId.
std::vector<ImagePatch> radioIdPatches(const RadioId& id) {
    std::vector<ImagePatch> patches;
    if (!id.dtmf.empty()) {
        ImagePatch p{addr::DtmfIdCode, std::vector<uint8_t>(DtmfShortCodeLength, DtmfNoDigit)};
        std::copy(id.dtmf.begin(), id.dtmf.end(), p.bytes.begin());
        patches.push_back(std::move(p));
    }
    if (!id.msk.empty()) {
        patches.push_back({addr::MskOwnId, std::vector<uint8_t>(id.msk.begin(), id.msk.end())});
    }
    return patches;
}

// DTMF digits are taken until the first byte that is not a digit or until DtmfShortCodeLength
// bytes have been read, so a code that begins with 0xFF reads back as no DTMF ID.
RadioId radioIdIn(const MemoryImage& image) {
    RadioId id;
    for (std::size_t i = 0; i < DtmfShortCodeLength; ++i) {
        const uint8_t b = image.at(addr::DtmfIdCode + i);
        if (b < '0' || b > '9') {
            break;
        }
        id.dtmf += static_cast<char>(b);
    }
    id.msk = MskCodeText(image, MskOwnIdCode);
    return id;
}

// A step of 0 is refused because every position would then give the same ID. The width comes from
// the start text, so "0042" gives value 42 and width 4.
IdSequence IdSequence::counting(std::optional<std::string> dtmfStart,
                                std::optional<std::string> mskStart, uint64_t step) {
    if (step < 1) {
        throw std::invalid_argument("the ID step must be 1 or more");
    }
    IdSequence s;
    s.step_ = step;
    if (dtmfStart) {
        const std::string d = checkedDtmf(*dtmfStart);
        s.dtmf_ = Counter{valueOf(d, 10), d.size(), 10};
    }
    if (mskStart) {
        const std::string m = checkedMsk(*mskStart);
        s.msk_ = Counter{valueOf(m, 16), m.size(), 16};
    }
    return s;
}

// Line numbers count every line, blank ones too, so errors match the lines of the text. Text
// before the first comma is the DTMF ID and text after it is the MSK ID.
IdSequence IdSequence::fromList(std::string_view text) {
    IdSequence s;
    s.isList_ = true;
    std::size_t lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Dropping '\r' lets lists with CRLF line ends parse the same.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        const std::size_t comma = line.find(',');
        RadioId id;
        try {
            const std::string_view dtmf = line.substr(0, comma);
            if (!dtmf.empty()) {
                id.dtmf = checkedDtmf(dtmf);
            }
            // A comma followed by nothing fails, because checkedMsk needs exactly four characters.
            if (comma != std::string_view::npos) {
                id.msk = checkedMsk(line.substr(comma + 1));
            }
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument("line " + std::to_string(lineNo) + ": " + e.what());
        }
        if (id.empty()) {
            throw std::invalid_argument("line " + std::to_string(lineNo) + " holds no ID");
        }
        // Whole IDs are compared, so "0042" and "0042,00A1" are both accepted. The search is
        // linear over every earlier line.
        if (const auto twice = std::find(s.list_.begin(), s.list_.end(), id);
            twice != s.list_.end()) {
            throw std::invalid_argument(
                "lines " +
                std::to_string(s.lines_[static_cast<std::size_t>(twice - s.list_.begin())]) +
                " and " + std::to_string(lineNo) + " both hold " + radioIdText(id));
        }
        s.list_.push_back(std::move(id));
        s.lines_.push_back(lineNo);
    }
    return s;
}

// For counting, the smallest count over the counters present wins, so the shorter counter ends the
// sequence for both parts.
std::size_t IdSequence::size() const {
    if (isList_) {
        return list_.size();
    }
    uint64_t n = UINT64_MAX;
    for (const auto& c : {dtmf_, msk_}) {
        if (c) {
            n = std::min(n, countBeforeOutgrowing(c->start, c->width, c->base, step_));
        }
    }
    return static_cast<std::size_t>(n);
}

// Because n is held below size(), start + n·step stays within the counter's width and cannot
// overflow. Both parts use the same n: with DTMF 0042, MSK 00A1 and step 1, n = 3 gives 0045 and
// 00A4.
std::optional<RadioId> IdSequence::at(std::size_t n) const {
    if (n >= size()) {
        return std::nullopt;
    }
    if (isList_) {
        return list_[n];
    }
    RadioId id;
    const uint64_t offset = static_cast<uint64_t>(n) * step_;
    if (dtmf_) {
        id.dtmf = digitsOf(dtmf_->start + offset, dtmf_->width, dtmf_->base);
    }
    if (msk_) {
        id.msk = digitsOf(msk_->start + offset, msk_->width, msk_->base);
    }
    return id;
}

// A list is searched whole. For counting, example: start dtmf=0101 step 2. "0105" gives (105 −
// 101) / 2 = 2, and at(2) matches. "0104" leaves a remainder of 1 and fails.
std::optional<std::size_t> IdSequence::indexOf(const RadioId& id) const {
    if (isList_) {
        const auto it = std::find(list_.begin(), list_.end(), id);
        return it == list_.end()
                   ? std::nullopt
                   : std::optional<std::size_t>(static_cast<std::size_t>(it - list_.begin()));
    }
    // Counting: the part of the first counter present fixes the position; the other must agree.
    const std::string& digits = dtmf_ ? id.dtmf : id.msk;
    const Counter& c = dtmf_ ? *dtmf_ : *msk_;
    if (digits.size() != c.width || !(c.base == 10 ? isDigitText(digits) : isHexText(digits))) {
        return std::nullopt;
    }
    const uint64_t v = valueOf(digits, c.base);
    if (v < c.start || (v - c.start) % step_ != 0) {
        return std::nullopt;
    }
    const auto n = static_cast<std::size_t>((v - c.start) / step_);
    // This comparison checks that the second part agrees. It also rejects any n past size(),
    // because at() then returns nothing.
    if (at(n) != id) {
        return std::nullopt;
    }
    return n;
}

// Gives 0 both for a counting sequence and for an n past the list's end.
std::size_t IdSequence::lineOf(std::size_t n) const {
    return isList_ && n < lines_.size() ? lines_[n] : 0;
}

// The start is written back at its own width, so a start of "0042" shows as dtmf=0042 and not 42.
std::string IdSequence::rule() const {
    if (isList_) {
        return "list";
    }
    RadioId start;
    if (dtmf_) {
        start.dtmf = digitsOf(dtmf_->start, dtmf_->width, dtmf_->base);
    }
    if (msk_) {
        start.msk = digitsOf(msk_->start, msk_->width, msk_->base);
    }
    return "start " + radioIdText(start) + " step " + std::to_string(step_);
}

}  // namespace rq810
