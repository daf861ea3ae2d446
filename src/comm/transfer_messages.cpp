/*
 * Turns the ways a transfer can fail to begin into texts. These are the cause of a refused port
 * open, the user's message for it from catalogue entries, the error reporter's Chinese notice with
 * its code, and a band mismatch found from the write handshake's reply. portOpenCause decides the
 * cause that PortOpenFailure carries into portOpenDetail, portOpenMessage and portOpenNotice.
 */
#include "comm/transfer_messages.h"

#include "base/shown_text.h"
#include "channels/band_table.h"
#include "comm/wire.h"
#include "text/fill_in.h"
#include "text/soft_face.h"

namespace rq810 {

namespace {

constexpr int AlreadyOpen = 55;

std::string portName(int comNo) {
    return "COM" + std::to_string(comNo);
}

}  // namespace

PortOpenCause portOpenCause(bool deviceExists, SerialOpenError error, bool accessAllowed,
                            bool exclusiveOpen) {
    // A missing device outranks every other error. Permission is ambiguous: with an exclusive open
    // it means another holder. Otherwise, a user allowed to read and write the device must have
    // met another program's lock, so the cause is Busy, and only a user without access gets
    // NoPermission.
    if (!deviceExists || error == SerialOpenError::NotFound) {
        return PortOpenCause::NoDevice;
    }
    switch (error) {
        case SerialOpenError::AlreadyOpen:
            return PortOpenCause::Busy;
        case SerialOpenError::Permission:
            if (exclusiveOpen) {
                return PortOpenCause::RefusedBySystem;
            }
            return accessAllowed ? PortOpenCause::Busy : PortOpenCause::NoPermission;
        default:
            return PortOpenCause::Other;
    }
}

std::string portOpenDetail(const SoftFaceCatalogue& texts, const PortOpenFailure& failure,
                           bool deviceOnly) {
    // The device comes from the settings file or the command line: shown, never obeyed.
    const std::string device =
        failure.device.empty() ? texts[text::PortWithoutDevice] : escapeControls(failure.device);
    const std::string detail = escapeControls(failure.detail);
    // The texts say "COM%1 (%2)" themselves; a device alone takes the place of both.
    const std::string port = std::to_string(failure.comNo);
    // With deviceOnly, the first "COM%1 (%2)" becomes "%2", so "COM%1 (%2) is busy" reads "%2 is
    // busy" and the COM number stays out. A text without that pattern is used unchanged.
    const auto named = [&](int entry) {
        std::string pattern = texts[entry];
        constexpr std::string_view ComAndDevice = "COM%1 (%2)";
        if (const std::size_t at = pattern.find(ComAndDevice);
            deviceOnly && at != std::string::npos) {
            pattern.replace(at, ComAndDevice.size(), "%2");
        }
        return pattern;
    };
    switch (failure.cause) {
        case PortOpenCause::NoDevice:
            return fillIn(named(text::PortNoDevice), {port, device});
        case PortOpenCause::Busy:
            return fillIn(named(text::PortBusy), {port, device});
        case PortOpenCause::NoPermission:
            return fillIn(named(text::PortNoPermission), {port, device});
        case PortOpenCause::RefusedBySystem:
            return fillIn(named(text::PortRefusedBySystem), {port, device});
        case PortOpenCause::Other:
            break;
    }
    // Only the cause without a remedy gets the serial layer's detail as %3.
    return fillIn(named(text::PortOtherFailure), {port, device, detail});
}

std::string portRefusedNote(bool exclusiveOpen) {
    return exclusiveOpen ? "端口被其它程序或驱动程序占用 (held by another program or the driver)"
                         : "用户须属于 dialout 组 (the user must be in the dialout group)";
}

std::string portOpenMessage(const SoftFaceCatalogue& texts, const PortOpenFailure& failure) {
    return texts[text::PortOpenFailed] + "\n\n" + portOpenDetail(texts, failure);
}

ErrorInfo portOpenNotice(const PortOpenFailure& failure) {
    // The source names the port and its device, so port 3 with no device gives "COM3 -". The Other
    // case appends the detail only when there is one.
    const std::string source =
        portName(failure.comNo) + " " + (failure.device.empty() ? "-" : failure.device);
    switch (failure.cause) {
        case PortOpenCause::NoDevice:
            return {err::DeviceUnavailable, source};
        case PortOpenCause::Busy:
            return {AlreadyOpen, source + ": 端口正被其它程序占用 (in use by another program)"};
        case PortOpenCause::NoPermission:
            return {err::PermissionDenied, source + ": " + portRefusedNote(false)};
        case PortOpenCause::RefusedBySystem:
            return {err::PermissionDenied, source + ": " + portRefusedNote(true)};
        case PortOpenCause::Other:
            break;
    }
    return {err::IoError, failure.detail.empty() ? source : source + ": " + failure.detail};
}

std::string bandRangeText(int band) {
    const BandInfo* info = findBand(band);
    if (!info) {
        return "?";
    }
    // The upper bound gets ".995" appended, so a band of 400 to 479 MHz reads "400-479.995"; an
    // unknown band reads "?".
    return std::to_string(info->rangeLowMhz) + "-" + std::to_string(info->rangeHighMhz) + ".995";
}

std::optional<int> handshakeRadioBand(std::span<const uint8_t> reply) {
    const uint8_t expected[] = {wire::BlockReply, static_cast<uint8_t>(addr::BandMarker >> 8),
                                static_cast<uint8_t>(addr::BandMarker & 0xFF), 1};
    // The reply must be exactly the four expected bytes followed by one band byte. The expected
    // bytes are the reply code, the band marker's address high and low, and a length of 1. The
    // size check comes first, so std::equal never reads past the reply.
    if (reply.size() != std::size(expected) + 1 ||
        !std::equal(std::begin(expected), std::end(expected), reply.begin())) {
        return std::nullopt;
    }
    return bandOfMarker(reply.back());
}

std::string bandMismatchDetail(const SoftFaceCatalogue& texts, int radioBand, int dataBand) {
    return fillIn(texts[text::BandsOfRadioAndData],
                  {bandRangeText(radioBand), bandRangeText(dataBand)});
}

std::string bandMismatchMessage(const SoftFaceCatalogue& texts, int radioBand, int dataBand) {
    return texts[text::BandMismatch] + "\n\n" + bandMismatchDetail(texts, radioBand, dataBand);
}

}  // namespace rq810
