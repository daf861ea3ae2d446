#pragma once
// The serial port object of the tool: one serial device that probes ports and carries the reads
// and writes, open only while a probe or a transfer runs.

#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/platform.h"
#include "comm/io/device_lock.h"
#include "comm/io/serial_device.h"
#include "comm/ports.h"
#include "comm/transfer_messages.h"

namespace rq810 {

class Workspace;

// The notice error of a port that failed: its classic number and a source text naming the port
// and device (and, when access was refused, the group the user must belong to).
ErrorInfo portErrorInfo(QSerialPort::SerialPortError error, int comNo, const std::string& device);

// Why the device would not open, after the serial layer said error.
PortOpenFailure diagnoseOpenFailure(QSerialPort::SerialPortError error, const QString& errorText,
                                    int comNo, const std::string& device);

// Moves what the system holds for the port into its read buffer now, without waiting: a busy
// machine may run a timer before the port's notifier, with bytes already received. readyRead may
// be emitted from within.
void pullWaitingBytes(SerialDevice& port);

// The system's serial devices as the serial layer lists them.
class QtSerialDevices : public SerialDevices {
  public:
    std::vector<std::string> list() const override;
};

class ComPort : public QObject, public PortProbe {
    Q_OBJECT
  public:
    explicit ComPort(Workspace& ws, QObject* parent = nullptr);

    SerialDevice& serial() { return port_; }

    bool canOpen(int comNo) override;
    // The device of COMn: the one given by mapDevice, else as the settings and system say.
    std::string deviceName(int comNo) const override;
    // COMn opens device as given, byte for byte; the settings file is neither read nor changed.
    void mapDevice(int comNo, std::string device) {
        mappedNo_ = comNo;
        mappedDevice_ = std::move(device);
    }
    // Where the system names its ports, one it lists; elsewhere a device file that exists.
    bool deviceExists(int comNo) const override;
    void beginScan() override;
    void endScan() override;

    // Opens ComPortNo at 9600 8N1 without flow control and raises DTR and RTS, holding the device
    // for this port alone: its lock and the terminal's exclusive mode. On failure sets
    // the open-failed flag, tells the user why (when message boxes are set), shows the port
    // dialog, then reports "modCommun->OpenCom".
    bool OpenCom();
    void CloseCom();

    // How OpenCom shows the port dialog; the window layer provides it.
    void setPortDialog(std::function<void()> show) { portDialog_ = std::move(show); }
    // Where the message about a port that would not open goes; none shows no message.
    void setMessageBoxes(MessageBoxes* messages) { messages_ = messages; }
    // Why the last OpenCom failed.
    const PortOpenFailure& lastOpenFailure() const { return lastFailure_; }

    // Where the system's serial devices are listed; the system's own listing unless set.
    void setSerialDevices(const SerialDevices& devices) { devices_ = &devices; }
    // Serial devices in the order unmapped port numbers take them: the listing of the scan in
    // progress, else a new one.
    std::vector<std::string> systemDevices() const;

  private:
    // Locks and opens the device: NoError, OpenError when another program holds it, else the
    // serial layer's error.
    QSerialPort::SerialPortError openLocked(const std::string& device);
    void failOpen(int comNo, const std::string& device, QSerialPort::SerialPortError error);

    Workspace& ws_;
    SerialDevice port_;
    DeviceLock lock_;
    QtSerialDevices systemListing_;
    const SerialDevices* devices_ = &systemListing_;
    int scanDepth_ = 0;
    std::vector<std::string> scanned_;
    // Where the system names its ports: its listing, taken on the scan's first question.
    mutable std::optional<std::vector<std::string>> systemListed_;
    std::function<void()> portDialog_;
    MessageBoxes* messages_ = nullptr;
    PortOpenFailure lastFailure_;
    int mappedNo_ = 0;
    std::string mappedDevice_;
};

}  // namespace rq810
