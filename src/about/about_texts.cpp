/*
 * Builds the About box captions from the language code and the face-text table; the fixed words
 * are Simplified Chinese or English literals.
 */
#include "about/about_texts.h"

#include "comm/radio_info.h"
#include "text/soft_face.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace {
constexpr int ForEntry = 96;
constexpr int ModelEntry = 301;
}  // namespace

std::optional<AboutTexts> aboutTexts(const Workspace& ws) {
    const int code = normalLanguage(ws.LanguageCode);
    if (code == lang::TraditionalChinese) {
        return std::nullopt;
    }
    // Any normalised code other than the two Chinese ones gets the English literals.
    const bool chinese = code == lang::SimplifiedChinese;
    AboutTexts texts;
    texts.windowTitle = chinese ? "关于" : "About";
    texts.title = ws.SoftFaceText[text::RadioSoftware];
    texts.ok = chinese ? "确定" : "OK";
    // The range line joins two face-text entries with no separator between them.
    texts.useRange = ws.SoftFaceText[ForEntry] + ws.SoftFaceText[ModelEntry];
    texts.version = std::string(chinese ? "中英文版: " : "Version: ") + SoftVersion;
    texts.release = std::string(chinese ? "发布时间: " : "Release: ") + SoftReleaseDate;
    return texts;
}

}  // namespace rq810
