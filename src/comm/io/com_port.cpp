#include "comm/io/com_port.h"

#include <unistd.h>

#include <QSerialPortInfo>
#include <filesystem>

#include "base/platform.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace {

constexpr int FileAlreadyOpen = 55;
constexpr qint32 BaudRate = 9600;

void configure(QSerialPort& port) {
    port.setBaudRate(BaudRate);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
}

// Programming cables often draw their power from DTR and RTS. A pseudo-terminal has no such
// lines and refuses them; that is no reason to give up the port.
void raiseControlLines(QSerialPort& port) {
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
                    source + ": 用户须属于 dialout 组 (the user must be in the dialout group)"};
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
    std::error_code ec;
    const bool exists = !device.empty() && std::filesystem::exists(device, ec);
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
    const bool accessAllowed = exists && ::access(device.c_str(), R_OK | W_OK) == 0;
    return {comNo, device, portOpenCause(exists, kind, accessAllowed), errorText.toStdString()};
}

void pullWaitingBytes(QSerialPort& port) {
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
    if (scanDepth_++ == 0) {
        scanned_ = orderSerialDevices(devices_->list());
    }
}

void ComPort::endScan() {
    if (--scanDepth_ == 0) {
        scanned_.clear();
    }
}

std::string ComPort::deviceName(int comNo) const {
    if (comNo == mappedNo_) {
        return mappedDevice_;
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
    port_.setPortName(QString::fromStdString(device));
    const bool opened = port_.open(QIODevice::ReadWrite);
    port_.close();
    port_.clearError();
    return opened;
}

bool ComPort::OpenCom() {
    const int comNo = ws_.ComPortNo;
    const std::string device = deviceName(comNo);
    ws_.comm.openFailed = false;
    if (!port_.isOpen()) {
        port_.setPortName(QString::fromStdString(device));
        configure(port_);
        if (!device.empty() && port_.open(QIODevice::ReadWrite)) {
            raiseControlLines(port_);
            return true;
        }
    }
    const QSerialPort::SerialPortError error =
        device.empty() ? QSerialPort::DeviceNotFoundError
                       : (port_.isOpen() ? QSerialPort::OpenError : port_.error());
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
    return false;
}

void ComPort::CloseCom() {
    guard(ws_.log, "modCommun->CloseCom", [&] {
        port_.close();
        if (port_.error() != QSerialPort::NoError) {
            const ErrorInfo info =
                portErrorInfo(port_.error(), ws_.ComPortNo, port_.portName().toStdString());
            port_.clearError();
            raiseError(info.number, info.source);
        }
    });
}

}  // namespace rq810
