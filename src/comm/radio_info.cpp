#include "comm/radio_info.h"

#include <cstdio>

#include "app/platform.h"
#include "channels/ch_mem.h"
#include "comm/band.h"
#include "comm/com_date.h"
#include "image/edit_history.h"
#include "image/passes.h"
#include "image/unsaved_edits.h"
#include "image/workspace.h"

namespace rq810 {

namespace {

constexpr int LastDay = 31;
constexpr int LastMonth = 12;
constexpr int LastYear = 50;

std::string hexWithoutZero(uint8_t value) {
    char text[3];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

}  // namespace

std::string softVersionText(const MemoryImage& image) {
    const std::size_t at = addr::SoftVersion;
    return "V" + hexWithoutZero(image.at(at)) + "." + hexWithoutZero(image.at(at + 1)) + " --- 20" +
           FormatByteDat(image.at(at + 2)) + "." + FormatByteDat(image.at(at + 3)) + "." +
           FormatByteDat(image.at(at + 4));
}

std::string comDateText(const MemoryImage& image, const SoftFaceCatalogue& texts) {
    const int year = image.at(addr::LastWriteYear);
    const int month = image.at(addr::LastWriteMonth);
    const int day = image.at(addr::LastWriteDay);
    if (day > LastDay || month > LastMonth || year > LastYear) {
        return texts[text::UnknownTime];
    }
    char yy[3];
    std::snprintf(yy, sizeof yy, "%02d", year);
    return "20" + std::string(yy) + texts[text::DateSeparatorMonth] + std::to_string(month) +
           texts[text::DateSeparatorDay] + std::to_string(day) + texts[text::DateSuffix];
}

void RadioInfoTexts::setSoftVersion(std::string text) {
    softVersion_ = std::move(text);
    if (listener_) {
        listener_();
    }
}

void RadioInfoTexts::setLastWrite(std::string text) {
    lastWrite_ = std::move(text);
    if (listener_) {
        listener_();
    }
}

void ShowSoftVer(Workspace& ws) {
    guard(ws.log, "modCommun->ShowSoftVer",
          [&] { ws.comm.radioInfo.setSoftVersion(softVersionText(ws.TempData)); });
}

void ShowComDat(Workspace& ws) {
    guard(ws.log, "modCommun->ShowComDat",
          [&] { ws.comm.radioInfo.setLastWrite(comDateText(ws.TempData, ws.SoftFaceText)); });
}

BandChoice ChooseBand(Workspace& ws, const Services& services, int selection, bool armed) {
    BandChoice choice{ws.BandIndex, false};
    guard(ws.log, "frmRadioInfo->cboModel_Click:", [&] {
        if (armed && selection != ws.BandIndex &&
            MayDiscardEdits(ws, services, DiscardKind::Clear)) {
            const MsgAnswer answer = services.messages.show(ws.SoftFaceText[text::NoticeTitle],
                                                            ws.SoftFaceText[text::ClearAllQuestion],
                                                            MsgIcon::Question, MsgButtons::YesNo);
            if (answer == MsgAnswer::Yes) {
                ws.BandIndex = normalBand(selection);
                ws.writeSetting("Model", std::to_string(ws.BandIndex));
                ws.DatFilePath = ws.DefaultDatFilePath;
                NewFileSol(ws);
                choice.renewed = true;
            }
        }
        choice.shown = ws.BandIndex;
        BandChDefault(ws);
        // The new band with its new image is one step.
        ws.history().commit(ws);
    });
    return choice;
}

}  // namespace rq810
