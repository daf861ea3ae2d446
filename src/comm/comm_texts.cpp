/*
 * Looks up this subsystem's interface texts in a fixed table of entry numbers. Each entry pairs an
 * English text with a Simplified Chinese one, and the language code chooses which one is returned.
 */
#include "comm/comm_texts.h"

#include <array>

#include "text/soft_face.h"

namespace rq810 {

namespace {

struct Entry {
    int number;
    const char* english;
    const char* chinese;
};

// Each entry number appears once, so the lookup's first match is the only match.
constexpr std::array<Entry, 6> Entries = {{
    {text::PortDialogCaption, "Communication Port", "通信端口设置"},
    {text::PortFrameCaption, "Set", "设置"},
    {text::PortLabel, "Communication Port", "通信端口"},
    {text::OkButton, "OK", "确定"},
    {text::CancelButton, "Cancel", "取消"},
    {text::RxFailed, "Rx：Communication failed! No receive Data!",
     "Rx：没有收到数据，请检查串口及连线！"},
}};

constexpr int SimplifiedChinese = 1;
constexpr int TraditionalChinese = 2;  // known, but without texts

}  // namespace

// Traditional Chinese, and any entry missing from the table, reach the empty result at the end.
// Every other normalised code than the Simplified Chinese one gets English.
std::string commText(int LanguageCode, int entry) {
    const int language = normalLanguage(LanguageCode);
    for (const Entry& e : Entries) {
        if (e.number == entry && language != TraditionalChinese) {
            return language == SimplifiedChinese ? e.chinese : e.english;
        }
    }
    return {};
}

}  // namespace rq810
