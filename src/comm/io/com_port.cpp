#include "comm/io/com_port.h"

#include <QSerialPortInfo>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <type_traits>

#include "base/platform.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace {

constexpr int FileAlreadyOpen = 55;
constexpr qint32 BaudRate = 9600;

void configure(SerialDevice& port) {
    port.setBaudRate(BaudRate);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
}

// The serial layer's handle as the platform takes it: a descriptor on POSIX, a HANDLE on Windows.
template <class Handle>
std::intptr_t systemHandle(Handle handle) {
    if constexpr (std::is_pointer_v<Handle>) {
        return reinterpret_cast<std::intptr_t>(handle);
    } else {
        return static_cast<std::intptr_t>(handle);
    }
}

// Programming cables often draw their power from DTR and RTS. A pseudo-terminal has no such
// lines and refuses them; that is no reason to give up the port.
void raiseControlLines(SerialDevice& port) {
    for (bool raised : {port.setDataTerminalReady(true), port.setRequestToSend(true)}) {
        if (!raised && port.error() == QSerialPort::UnsupportedOperationError) {
            port.clearError();
        }
    }
}

}  // namespace

ErrorInfo portErrorInfo(QSerialPort::SerialPortError error, int comNo, const std::string& device) {
    std::string source = "COM" + std::to_string(comNo) + " " + (device.empty() ? "-" : device);
    switch (error) {
        case QSerialPort::PermissionError:
            return {err::PermissionDenied,
                    source + ": " + portRefusedNote(serialOpenIsExclusive())};
        case QSerialPort::DeviceNotFoundError:
            return {err::DeviceUnavailable, source};
        case QSerialPort::OpenError:
            return {FileAlreadyOpen, source};
        default:
            return {err::IoError, source};
    }
}

PortOpenFailure diagnoseOpenFailure(QSerialPort::SerialPortError error, const QString& errorText,
                                    int comNo, const std::string& device) {
    // A port the system opens exclusively (\\.\COM5) is no file to look at: the open has said
    // whether it exists.
    const bool systemNamed = serialOpenIsExclusive();
    std::error_code ec;
    const bool exists = systemNamed ? !device.empty() && error != QSerialPort::DeviceNotFoundError
                                    : !device.empty() && std::filesystem::exists(device, ec);
    SerialOpenError kind = SerialOpenError::Other;
    switch (error) {
        case QSerialPort::DeviceNotFoundError:
            kind = SerialOpenError::NotFound;
            break;
        case QSerialPort::PermissionError:
            kind = SerialOpenError::Permission;
            break;
        case QSerialPort::OpenError:
            kind = SerialOpenError::AlreadyOpen;
            break;
        default:
            break;
    }
    // The serial layer names a lock file held by another program a permission error too.
    const bool accessAllowed = exists && !systemNamed && !checkAccess(device, Access::ReadWrite);
    // A file or a folder makes the serial layer speak of ioctls: say what the path is instead.
    const std::string notDevice = notSerialDeviceText(devicePathKind(device));
    return {comNo, device, portOpenCause(exists, kind, accessAllowed, systemNamed),
            notDevice.empty() ? errorText.toStdString() : "it is " + notDevice};
}

void pullWaitingBytes(SerialDevice& port) {
    if (!port.isOpen()) {
        return;
    }
    // Nothing waiting is reported as a time-out, which is no fault of the port.
    if (!port.waitForReadyRead(0) && port.error() == QSerialPort::TimeoutError) {
        port.clearError();
    }
}

ComPort::ComPort(Workspace& ws, QObject* parent) : QObject(parent), ws_(ws) {}

std::vector<std::string> QtSerialDevices::list() const {
    std::vector<std::string> devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        devices.push_back(info.systemLocation().toStdString());
    }
    return devices;
}

std::vector<std::string> ComPort::systemDevices() const {
    return scanDepth_ > 0 ? scanned_ : orderSerialDevices(devices_->list());
}

void ComPort::beginScan() {
    // Where the system names COMn itself, as Windows does, the walk would go unused.
    if (scanDepth_++ == 0 && systemComDevice(1).empty()) {
        scanned_ = orderSerialDevices(devices_->list());
    }
}

void ComPort::endScan() {
    if (--scanDepth_ == 0) {
        scanned_.clear();
        systemListed_.reset();
    }
}

bool ComPort::deviceExists(int comNo) const {
    const std::string device = deviceName(comNo);
    if (device.empty()) {
        return false;
    }
    if (systemComDevice(comNo).empty()) {
        return devicePathKind(device) == DevicePath::Other;
    }
    // The system's listing is asked only for a port that would not open, once a scan.
    if (scanDepth_ > 0 && !systemListed_) {
        systemListed_ = devices_->list();
    }
    const std::vector<std::string> listed = scanDepth_ > 0 ? *systemListed_ : devices_->list();
    const QString wanted = QString::fromStdString(device);
    return std::any_of(listed.begin(), listed.end(), [&](const std::string& port) {
        return QString::fromStdString(port).compare(wanted, Qt::CaseInsensitive) == 0;
    });
}

std::string ComPort::deviceName(int comNo) const {
    if (comNo == mappedNo_) {
        return mappedDevice_;
    }
    if (!systemComDevice(comNo).empty()) {
        return systemComDeviceOf(ws_.ini, comNo);
    }
    return comDevice(ws_.ini, comNo, systemDevices());
}

bool ComPort::canOpen(int comNo) {
    if (port_.isOpen()) {
        return false;
    }
    const std::string device = deviceName(comNo);
    if (device.empty()) {
        return false;
    }
    const bool opened = openLocked(device) == QSerialPort::NoError;
    port_.close();
    port_.clearError();
    lock_.release();
    return opened;
}

// The device is locked before the serial layer opens it, so a second opener never changes the
// line settings of a transfer in progress. The serial layer opens it by its resolved name, so its
// own lock file is the same for every name of the device too.
QSerialPort::SerialPortError ComPort::openLocked(const std::string& device) {
    for (const std::filesystem::path& folder : systemLockFolders()) {
        removeStaleLockFiles(folder);
    }
    switch (lock_.acquire(device)) {
        case DeviceLock::Result::Busy:
            return QSerialPort::OpenError;
        case DeviceLock::Result::Locked:
        case DeviceLock::Result::Unopenable:
        case DeviceLock::Result::BySystem:
            break;
    }
    port_.setPortName(QString::fromStdString(lock_.device()));
    configure(port_);
    if (!port_.open(QIODevice::ReadWrite)) {
        lock_.release();
        return port_.error() == QSerialPort::NoError ? QSerialPort::UnknownError : port_.error();
    }
    // A later open by another user of the device fails.
    makeTerminalExclusive(systemHandle(port_.handle()));
    return QSerialPort::NoError;
}

bool ComPort::OpenCom() {
    const int comNo = ws_.ComPortNo;
    const std::string device = deviceName(comNo);
    ws_.comm.openFailed = false;
    if (port_.isOpen()) {
        failOpen(comNo, device, QSerialPort::OpenError);
        return false;
    }
    if (device.empty()) {
        failOpen(comNo, device, QSerialPort::DeviceNotFoundError);
        return false;
    }
    // A device held by another program, by its lock or the exclusive mode of its terminal,
    // counts as already open.
    const QSerialPort::SerialPortError error = openLocked(device);
    if (error != QSerialPort::NoError) {
        failOpen(comNo, device, error);
        return false;
    }
    raiseControlLines(port_);
    return true;
}

void ComPort::failOpen(int comNo, const std::string& device, QSerialPort::SerialPortError error) {
    lastFailure_ = diagnoseOpenFailure(error, port_.errorString(), comNo, device);
    port_.clearError();
    ws_.comm.openFailed = true;
    if (messages_) {
        messages_->show(ws_.SoftFaceText[text::NoticeTitle],
                        portOpenMessage(ws_.SoftFaceText, lastFailure_), MsgIcon::Warning,
                        MsgButtons::Ok);
    }
    if (portDialog_) {
        portDialog_();
    }
    ws_.log.ShowProcErr("modCommun->OpenCom", portOpenNotice(lastFailure_));
}

void ComPort::CloseCom() {
    guard(ws_.log, "modCommun->CloseCom", [&] {
        port_.close();
        lock_.release();
        if (port_.error() != QSerialPort::NoError) {
            const ErrorInfo info =
                portErrorInfo(port_.error(), ws_.ComPortNo, port_.portName().toStdString());
            port_.clearError();
            raiseError(info.number, info.source);
        }
    });
}

}  // namespace rq810
