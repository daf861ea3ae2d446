/*
 * Converts channel names between text and the six name bytes by searching ValidCharTbl in a linear
 * pass each way, and builds the default name of an opened channel.
 */
#include "channels/ch_name.h"

namespace rq810 {

namespace {

// Returns the first match in table order; each character appears in the table only once.
const ValidChar* findChar(char c) {
    for (const ValidChar& v : ValidCharTbl) {
        if (v.character == c) {
            return &v;
        }
    }
    return nullptr;
}

const ValidChar* findCode(uint8_t code) {
    for (const ValidChar& v : ValidCharTbl) {
        if (v.code == code) {
            return &v;
        }
    }
    return nullptr;
}

// Only ASCII a to z are raised; every other byte passes through unchanged.
char toCapital(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

ChNameBytes ChNameToIic(std::string_view text) {
    ChNameBytes codes;
    codes.fill(NameUnused);
    std::size_t place = 0;
    // Every byte of a multi-byte character lies outside the table, so bytes may be looked up
    // one by one.
    for (char c : text) {
        // Stops once six codes are stored: "abc def-gh" becomes "ABC DE".
        if (place == codes.size()) {
            break;
        }
        // A dropped character takes no place: "a.b" stores the codes for "AB" and four 0xFF.
        if (const ValidChar* v = findChar(toCapital(c))) {
            codes[place++] = v->code;
        }
    }
    return codes;
}

std::string IicToChName(const ChNameBytes& codes) {
    std::string text;
    for (uint8_t code : codes) {
        // 0xFF is not in the table, so unused places add nothing to the text.
        if (const ValidChar* v = findCode(code)) {
            text += v->character;
        }
    }
    return text;
}

std::string defaultChName(int position) {
    return "CH-" + positionLabel(position);
}

}  // namespace rq810
