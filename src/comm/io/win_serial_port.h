#pragma once
// The serial port of the Windows build. The serial layer's own class waits for received bytes on
// line events (WaitCommEvent), which some drivers, and wine's mapping of a port to a
// pseudo-terminal, complete without naming the bytes: it then receives nothing. This class reads
// with ReadFile and short COMMTIMEOUTS on a worker thread instead and hands the bytes to its own
// thread with readyRead. Its members are the serial layer's that the port runner uses, with the
// same names, signals and error numbers, so the runner is the same code on every system.

#include <QIODevice>
#include <QSerialPort>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace rq810 {

class WinSerialPort : public QIODevice {
    Q_OBJECT
  public:
    explicit WinSerialPort(QObject* parent = nullptr);
    ~WinSerialPort() override;
    WinSerialPort(const WinSerialPort&) = delete;
    WinSerialPort& operator=(const WinSerialPort&) = delete;

    // COMn or \\.\COMn; the system's COMn either way.
    void setPortName(const QString& name);
    QString portName() const { return name_; }

    // Taken at the next open, or at once while open.
    bool setBaudRate(qint32 baud);
    qint32 baudRate() const { return baud_; }
    bool setDataBits(QSerialPort::DataBits bits);
    bool setParity(QSerialPort::Parity parity);
    bool setStopBits(QSerialPort::StopBits bits);
    bool setFlowControl(QSerialPort::FlowControl flow);
    QSerialPort::FlowControl flowControl() const { return flow_; }
    bool setDataTerminalReady(bool set);
    bool setRequestToSend(bool set);

    // Drops what the system and this object hold unread or unsent.
    bool clear(QSerialPort::Directions directions = QSerialPort::AllDirections);
    // Writes are synchronous: nothing is left to flush.
    bool flush() { return isOpen(); }

    QSerialPort::SerialPortError error() const { return error_; }
    void clearError() { error_ = QSerialPort::NoError; }
    Qt::HANDLE handle() const { return handle_; }

    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    // Emits readyRead when bytes are waiting or arrive within msecs; else a time-out error.
    bool waitForReadyRead(int msecs) override;
    // Writes are synchronous: no byte is ever left waiting to go out.
    bool waitForBytesWritten(int msecs) override;

  signals:
    void errorOccurred(QSerialPort::SerialPortError error);

  protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

  private:
    bool applySettings();
    void readLoop();
    void announce();
    void setError(QSerialPort::SerialPortError error, const QString& text);
    // The error of the system's last failed call, as the serial layer numbers it.
    void setSystemError(QSerialPort::SerialPortError otherwise);

    QString name_;
    Qt::HANDLE handle_ = nullptr;
    qint32 baud_ = QSerialPort::Baud9600;
    QSerialPort::DataBits dataBits_ = QSerialPort::Data8;
    QSerialPort::Parity parity_ = QSerialPort::NoParity;
    QSerialPort::StopBits stopBits_ = QSerialPort::OneStop;
    QSerialPort::FlowControl flow_ = QSerialPort::NoFlowControl;
    bool dtr_ = false;
    bool rts_ = false;
    QSerialPort::SerialPortError error_ = QSerialPort::NoError;

    // Shared with the reading thread.
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    QByteArray incoming_;
    bool announcing_ = false;
    bool reading_ = false;
    std::atomic<bool> stopping_ = false;
    std::thread reader_;
};

}  // namespace rq810
