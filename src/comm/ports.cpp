/*
 * Maps each COM number to a serial device and records which numbers can be opened.
 * orderSerialDevices sorts device paths by a key built from their file names. comDevice uses that
 * order only for a number the [Ports] settings leave unmapped. systemComNumber and
 * systemComDeviceOf do the same job where the system names its own ports. EnableCOM probes every
 * number inside one PortScan, so the probe lists the devices only once.
 */
#include "comm/ports.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <tuple>

#include "base/ini_file.h"
#include "base/path_text.h"
#include "base/platform.h"
#include "comm/comm_state.h"

namespace rq810 {

namespace {

constexpr int DeviceBufferLength = 256;

// Sorts by group, then by the name's stem, then by its trailing number read as a number, so
// ttyUSB2 comes before ttyUSB10. The full path breaks ties between equal names in different
// folders, and equal paths get equal keys.
struct DeviceKey {
    int group;
    std::string stem;
    long number;
    std::string path;
    bool operator<(const DeviceKey& o) const {
        return std::tie(group, stem, number, path) < std::tie(o.group, o.stem, o.number, o.path);
    }
};

DeviceKey keyOf(const std::string& path) {
    const std::string name = utf8Of(pathFromUtf8(path).filename());
    std::size_t digits = name.size();
    // Walks back over the trailing digits: for ttyUSB10 the loop stops at 6, giving stem ttyUSB
    // and number 10. A name with no trailing digits gets -1, which puts it before the numbered
    // names of the same stem.
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) {
        --digits;
    }
    const std::string stem = name.substr(0, digits);
    const long number = digits < name.size() ? std::stol(name.substr(digits)) : -1;
    int group = 3;
    if (stem == "ttyUSB") {
        group = 0;
    } else if (stem == "ttyACM") {
        group = 1;
    } else if (stem == "ttyS") {
        group = 2;
    }
    return {group, stem, number, path};
}

}  // namespace

std::vector<std::string> orderSerialDevices(const std::vector<std::string>& devices) {
    std::vector<DeviceKey> keys;
    keys.reserve(devices.size());
    for (const std::string& d : devices) {
        keys.push_back(keyOf(d));
    }
    std::sort(keys.begin(), keys.end());
    std::vector<std::string> ordered;
    for (const DeviceKey& k : keys) {
        // Duplicate paths have equal keys, so the sort puts them next to each other; comparing
        // with the last kept path drops them.
        if (ordered.empty() || ordered.back() != k.path) {
            ordered.push_back(k.path);
        }
    }
    return ordered;
}

std::string comDevice(const IniFile& ini, int comNo, const std::vector<std::string>& ordered) {
    std::string mapped =
        ini.read(PortsSection, "COM" + std::to_string(comNo), "", DeviceBufferLength);
    if (!mapped.empty()) {
        return mapped;
    }
    // For example, COM2 unmapped with ordered {ttyUSB0, ttyACM0} gives ttyACM0; COM3 or COM0 gives
    // empty.
    if (comNo >= 1 && static_cast<std::size_t>(comNo) <= ordered.size()) {
        return ordered[static_cast<std::size_t>(comNo - 1)];
    }
    return {};
}

std::optional<int> systemComNumber(std::string_view mapped) {
    constexpr std::string_view DevicePrefix = R"(\\.\)";
    constexpr int Highest = 256;
    if (mapped.starts_with(DevicePrefix)) {
        mapped.remove_prefix(DevicePrefix.size());
    }
    // The length check allows COM plus one to three digits. A 0 right after COM rules out COM0 and
    // leading zeros such as COM05. For example, \\.\com23 gives 23 and COM257 gives nullopt.
    if (mapped.size() < 4 || mapped.size() > 6 || mapped[3] == '0') {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        if (std::toupper(static_cast<unsigned char>(mapped[i])) != "COM"[i]) {
            return std::nullopt;
        }
    }
    int number = 0;
    for (const char c : mapped.substr(3)) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
        number = number * 10 + (c - '0');
    }
    return number <= Highest ? std::optional<int>(number) : std::nullopt;
}

std::string systemComDeviceOf(const IniFile& ini, int comNo) {
    const std::string mapped =
        ini.read(PortsSection, "COM" + std::to_string(comNo), "", DeviceBufferLength);
    // Only an absent entry falls back on the system's own COMn; an entry that names no port gives
    // empty.
    if (mapped.empty()) {
        return systemComDevice(comNo);
    }
    const std::optional<int> number = systemComNumber(mapped);
    return number ? systemComDevice(*number) : std::string();
}

DevicePath devicePathKind(const std::string& path) {
    FileFacts facts;
    if (const std::error_code ec = fileFacts(pathFromUtf8(path), true, facts)) {
        // Anything else (a folder on the way that may not be searched, ...) is left to the open.
        return ec == std::errc::no_such_file_or_directory ? DevicePath::Missing : DevicePath::Other;
    }
    switch (facts.kind) {
        case FileKind::Regular:
            return DevicePath::RegularFile;
        case FileKind::Directory:
            return DevicePath::Folder;
        case FileKind::Link:
        case FileKind::Other:
            break;
    }
    return DevicePath::Other;
}

std::string notSerialDeviceText(DevicePath kind) {
    switch (kind) {
        case DevicePath::RegularFile:
            return "a regular file, not a serial device";
        case DevicePath::Folder:
            return "a folder, not a serial device";
        case DevicePath::Missing:
        case DevicePath::Other:
            break;
    }
    return {};
}

void VerdictCom(CommState& comm, PortProbe& probe, int comNo) {
    if (!validPort(comNo)) {
        return;
    }
    // The entry reads Opened while the probe runs and becomes Failed when canOpen returns false or
    // throws. An exception from the probe is not passed on.
    PortState& entry = comm.portAvailable[static_cast<std::size_t>(comNo - 1)];
    entry = PortState::Opened;
    bool opened = false;
    try {
        opened = probe.canOpen(comNo);
    } catch (...) {
        opened = false;
    }
    if (!opened) {
        entry = PortState::Failed;
    }
}

void EnableCOM(CommState& comm, PortProbe& probe) {
    const PortScan scan(probe);
    for (int n = 1; n <= ComPortCount; ++n) {
        VerdictCom(comm, probe, n);
    }
}

}  // namespace rq810
