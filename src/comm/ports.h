#pragma once
// Which serial port is in force and which ports can be opened. COMn maps to a device through the
// [Ports] section of the settings file (COM1=/dev/ttyUSB0); an unmapped number takes the n-th
// serial device of the system, USB adapters first, then ACM devices, then built-in ports. Where
// the system names its ports COMn itself (Windows), COMn is that port unless [Ports] names another.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rq810 {

class IniFile;
struct CommState;

constexpr const char* PortsSection = "Ports";

// Opens and closes a port to see whether it can be used.
class PortProbe {
  public:
    virtual ~PortProbe() = default;
    virtual bool canOpen(int comNo) = 0;
    // The device behind COMn, empty when there is none.
    virtual std::string deviceName(int comNo) const = 0;
    // Whether the system has that device now, opened or not.
    virtual bool deviceExists(int comNo) const { return !deviceName(comNo).empty(); }
    // Between these, canOpen and deviceName use one listing of the system's devices. Scans nest;
    // the outermost one lists.
    virtual void beginScan() {}
    virtual void endScan() {}
};

// One device listing for a run of probes: a port dialog's opening, the start-up port choice.
class PortScan {
  public:
    explicit PortScan(PortProbe& probe) : probe_(probe) { probe_.beginScan(); }
    ~PortScan() { probe_.endScan(); }
    PortScan(const PortScan&) = delete;
    PortScan& operator=(const PortScan&) = delete;

  private:
    PortProbe& probe_;
};

// Serial device paths in the stable order the unmapped numbers take.
std::vector<std::string> orderSerialDevices(const std::vector<std::string>& devices);
// The device of COMn: its [Ports] entry, else the n-th of the ordered system devices, else "".
std::string comDevice(const IniFile& ini, int comNo, const std::vector<std::string>& ordered);

// Where the system names its own ports (Windows: COMn is \\.\COMn), [Ports] maps a number to
// another of them, as USB adapters often get numbers above 16: "COM1=COM23" (or \\.\COM23).
// The system's number such a mapping names, 1 to 256; nullopt for text that names none.
std::optional<int> systemComNumber(std::string_view mapped);
// The device of COMn on such a system: the port its mapping names, else the system's COMn; "" for
// a mapping that names no port, or where the system does not name its ports.
std::string systemComDeviceOf(const IniFile& ini, int comNo);

// What a port's device path is before it is opened. A missing path may still appear (a
// /dev/serial/by-id link exists only while its adapter is plugged in); a regular file or a folder
// never becomes a serial port.
enum class DevicePath { Missing, RegularFile, Folder, Other };
DevicePath devicePathKind(const std::string& path);
// "a regular file, not a serial device", "a folder, not a serial device"; empty for the others.
std::string notSerialDeviceText(DevicePath kind);

// Probe COMn and record the result in comm.portAvailable. Nothing is reported.
void VerdictCom(CommState& comm, PortProbe& probe, int comNo);
// Probe COM1 to COM16 in ascending order, within one scan.
void EnableCOM(CommState& comm, PortProbe& probe);

}  // namespace rq810
