#pragma once
// What the user is told when a transfer cannot begin: a port that would not open, with its cause
// and the remedy, and a radio of another band than the data. The texts come from the catalogue,
// so the desktop tool speaks the interface language and the command line English.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/errors.h"
#include "comm/radio_info.h"

namespace rq810 {

class SoftFaceCatalogue;

namespace text {
constexpr int PortOpenFailed = 81;
constexpr int BandMismatch = 88;
constexpr int PortNoDevice = 510;
constexpr int PortBusy = 511;
constexpr int PortNoPermission = 512;
constexpr int PortOtherFailure = 513;
constexpr int PortWithoutDevice = 514;
constexpr int BandsOfRadioAndData = 515;
constexpr int PortRefusedBySystem = 516;
}  // namespace text

// How the serial layer failed to open a device.
enum class SerialOpenError { NotFound, Permission, AlreadyOpen, Other };

// RefusedBySystem: where the system's open of a port is exclusive (Windows), a refused open means
// another program or the adapter's driver holds the port, never missing rights.
enum class PortOpenCause { NoDevice, Busy, NoPermission, RefusedBySystem, Other };

// The serial layer reports a lock held by another program and a refused access alike; whether the
// user may read and write the device tells them apart, unless the system's open is exclusive.
PortOpenCause portOpenCause(bool deviceExists, SerialOpenError error, bool accessAllowed,
                            bool exclusiveOpen = false);

struct PortOpenFailure {
    int comNo = 0;
    std::string device;  // empty when no device belongs to the port
    PortOpenCause cause = PortOpenCause::Other;
    std::string detail;  // the serial layer's own words, for a cause without a remedy
};

// Why a port was refused, for the error log: another program or the adapter's driver holds it
// where the system's open is exclusive; elsewhere the user is not in the dialout group.
std::string portRefusedNote(bool exclusiveOpen);

// The line that names the port, its device, the cause and what to do.
// deviceOnly: the port was named by its device path (or is one of several), so the message names
// the device alone, not a COM number the user never gave.
std::string portOpenDetail(const SoftFaceCatalogue& texts, const PortOpenFailure& failure,
                           bool deviceOnly = false);
// Entry 81, then the detail line.
std::string portOpenMessage(const SoftFaceCatalogue& texts, const PortOpenFailure& failure);
// The notice of the error reporter, always in Chinese.
ErrorInfo portOpenNotice(const PortOpenFailure& failure);

// A band's range as the message shows it, "400-479.995".
std::string bandRangeText(int band);
// The band whose byte the radio gave in answer to the write handshake's read of its band byte
// (the reply "57 1F 05 01 BB"); none when the reply is anything else.
std::optional<int> handshakeRadioBand(std::span<const uint8_t> reply);
// "radio: ... MHz, data: ... MHz".
std::string bandMismatchDetail(const SoftFaceCatalogue& texts, int radioBand, int dataBand);
// Entry 88, then the detail line.
std::string bandMismatchMessage(const SoftFaceCatalogue& texts, int radioBand, int dataBand);

}  // namespace rq810
