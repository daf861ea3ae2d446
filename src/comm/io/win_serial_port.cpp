#include "comm/io/win_serial_port.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <utility>

namespace rq810 {

namespace {

// A read ends this long after the last byte it received, so a reply is handed on as soon as the
// line falls quiet; and at the latest after ReadWaitMs, bytes or none, so a close is never kept
// waiting. (MAXDWORD in both read fields, "return at once with the first byte", is documented
// the same way but never returns under wine on a pseudo-terminal.)
constexpr DWORD ByteGapMs = 2;
constexpr DWORD ReadWaitMs = 50;
// A write of the few bytes of a command, or of one block, takes milliseconds; a line that takes
// longer than this is stuck.
constexpr DWORD WriteWaitMs = 2000;
constexpr DWORD WriteWaitPerByteMs = 2;
constexpr DWORD ReadChunk = 512;
// What the system buffers each way (SetupComm): more than the largest block with its framing.
constexpr DWORD QueueBytes = 4096;
constexpr std::wstring_view DevicePrefix = L"\\\\.\\";

HANDLE systemHandle(Qt::HANDLE handle) {
    return static_cast<HANDLE>(handle);
}

QString systemText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    QString text = length > 0 ? QString::fromWCharArray(buffer, static_cast<qsizetype>(length))
                              : QStringLiteral("system error %1").arg(code);
    ::LocalFree(buffer);
    return text.trimmed();
}

QSerialPort::SerialPortError errorOf(DWORD code, QSerialPort::SerialPortError otherwise) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return QSerialPort::DeviceNotFoundError;
        // The system's open is exclusive: another program has the port.
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            return QSerialPort::PermissionError;
        // The adapter was unplugged, or its driver gave up the line.
        case ERROR_OPERATION_ABORTED:
        case ERROR_DEVICE_REMOVED:
        case ERROR_DEV_NOT_EXIST:
        case ERROR_BAD_COMMAND:
        case ERROR_GEN_FAILURE:
        case ERROR_INVALID_HANDLE:
            return QSerialPort::ResourceError;
        default:
            return otherwise;
    }
}

BYTE parityOf(QSerialPort::Parity parity) {
    switch (parity) {
        case QSerialPort::EvenParity:
            return EVENPARITY;
        case QSerialPort::OddParity:
            return ODDPARITY;
        case QSerialPort::SpaceParity:
            return SPACEPARITY;
        case QSerialPort::MarkParity:
            return MARKPARITY;
        case QSerialPort::NoParity:
            break;
    }
    return NOPARITY;
}

BYTE stopBitsOf(QSerialPort::StopBits bits) {
    switch (bits) {
        case QSerialPort::OneAndHalfStop:
            return ONE5STOPBITS;
        case QSerialPort::TwoStop:
            return TWOSTOPBITS;
        case QSerialPort::OneStop:
            break;
    }
    return ONESTOPBIT;
}

// Waits for an overlapped call on handle that the system has taken: true when it succeeded.
bool finish(HANDLE handle, BOOL started, OVERLAPPED& call, DWORD& moved) {
    if (!started && ::GetLastError() != ERROR_IO_PENDING) {
        return false;
    }
    return ::GetOverlappedResult(handle, &call, &moved, TRUE) != 0;
}

}  // namespace

WinSerialPort::WinSerialPort(QObject* parent) : QIODevice(parent) {}

WinSerialPort::~WinSerialPort() {
    close();
}

void WinSerialPort::setPortName(const QString& name) {
    name_ = name;
}

bool WinSerialPort::setBaudRate(qint32 baud) {
    baud_ = baud;
    return !isOpen() || applySettings();
}

bool WinSerialPort::setDataBits(QSerialPort::DataBits bits) {
    dataBits_ = bits;
    return !isOpen() || applySettings();
}

bool WinSerialPort::setParity(QSerialPort::Parity parity) {
    parity_ = parity;
    return !isOpen() || applySettings();
}

bool WinSerialPort::setStopBits(QSerialPort::StopBits bits) {
    stopBits_ = bits;
    return !isOpen() || applySettings();
}

bool WinSerialPort::setFlowControl(QSerialPort::FlowControl flow) {
    flow_ = flow;
    return !isOpen() || applySettings();
}

bool WinSerialPort::setDataTerminalReady(bool set) {
    dtr_ = set;
    if (!isOpen()) {
        return true;
    }
    if (!::EscapeCommFunction(systemHandle(handle_), set ? SETDTR : CLRDTR)) {
        setSystemError(QSerialPort::UnsupportedOperationError);
        return false;
    }
    return true;
}

bool WinSerialPort::setRequestToSend(bool set) {
    rts_ = set;
    if (!isOpen()) {
        return true;
    }
    if (!::EscapeCommFunction(systemHandle(handle_), set ? SETRTS : CLRRTS)) {
        setSystemError(QSerialPort::UnsupportedOperationError);
        return false;
    }
    return true;
}

bool WinSerialPort::applySettings() {
    const HANDLE port = systemHandle(handle_);
    DCB dcb{};
    dcb.DCBlength = sizeof(dcb);
    if (!::GetCommState(port, &dcb)) {
        setSystemError(QSerialPort::UnsupportedOperationError);
        return false;
    }
    dcb.BaudRate = static_cast<DWORD>(baud_);
    dcb.ByteSize = static_cast<BYTE>(dataBits_);
    dcb.Parity = parityOf(parity_);
    dcb.fParity = parity_ == QSerialPort::NoParity ? FALSE : TRUE;
    dcb.StopBits = stopBitsOf(stopBits_);
    dcb.fBinary = TRUE;
    const bool hardware = flow_ == QSerialPort::HardwareControl;
    const bool software = flow_ == QSerialPort::SoftwareControl;
    dcb.fOutxCtsFlow = hardware ? TRUE : FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fRtsControl =
        hardware ? RTS_CONTROL_HANDSHAKE : (rts_ ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE);
    dcb.fDtrControl = dtr_ ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
    dcb.fOutX = software ? TRUE : FALSE;
    dcb.fInX = software ? TRUE : FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    // A framing or parity error must not stop every later read until it is acknowledged.
    dcb.fAbortOnError = FALSE;
    if (!::SetCommState(port, &dcb)) {
        setSystemError(QSerialPort::UnsupportedOperationError);
        return false;
    }
    return true;
}

bool WinSerialPort::open(OpenMode mode) {
    if (isOpen()) {
        setError(QSerialPort::OpenError, QStringLiteral("the port is open already"));
        return false;
    }
    std::wstring path = name_.toStdWString();
    if (!path.starts_with(DevicePrefix)) {
        path.insert(0, DevicePrefix);
    }
    // No sharing: the system refuses the port to every other program while this one has it.
    const HANDLE port =
        ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        setSystemError(QSerialPort::OpenError);
        return false;
    }
    handle_ = port;
    // Reads end on a quiet line or their time-out; no line events are used.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = ByteGapMs;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = ReadWaitMs;
    timeouts.WriteTotalTimeoutMultiplier = WriteWaitPerByteMs;
    timeouts.WriteTotalTimeoutConstant = WriteWaitMs;
    const bool ready =
        ::SetupComm(port, QueueBytes, QueueBytes) && ::SetCommTimeouts(port, &timeouts);
    if (!ready) {
        setSystemError(QSerialPort::OpenError);
    }
    if (!ready || !applySettings()) {
        ::CloseHandle(port);
        handle_ = nullptr;
        return false;
    }
    ::PurgeComm(port, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT);
    {
        const std::scoped_lock lock(mutex_);
        incoming_.clear();
        announcing_ = false;
        reading_ = true;
    }
    stopping_ = false;
    QIODevice::open(mode | QIODevice::Unbuffered);
    reader_ = std::thread(&WinSerialPort::readLoop, this);
    return true;
}

void WinSerialPort::close() {
    if (!handle_) {
        return;
    }
    stopping_ = true;
    // Ends the read in progress; its time-out would, a little later, too.
    ::CancelIoEx(systemHandle(handle_), nullptr);
    reader_.join();
    ::CloseHandle(systemHandle(handle_));
    handle_ = nullptr;
    {
        const std::scoped_lock lock(mutex_);
        incoming_.clear();
        reading_ = false;
    }
    QIODevice::close();
}

// Runs on the worker thread: the object is touched only through the queue and queued calls.
void WinSerialPort::readLoop() {
    const HANDLE port = systemHandle(handle_);
    OVERLAPPED call{};
    call.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    QByteArray chunk(ReadChunk, '\0');
    DWORD failure = ERROR_SUCCESS;
    while (!stopping_) {
        ::ResetEvent(call.hEvent);
        DWORD got = 0;
        const BOOL started = ::ReadFile(port, chunk.data(), ReadChunk, nullptr, &call);
        if (!finish(port, started, call, got)) {
            failure = ::GetLastError();
            // Windows ends a read that timed out as a success with what it got; wine as a
            // failure.
            if (failure == ERROR_TIMEOUT) {
                continue;
            }
            break;
        }
        if (got == 0) {
            continue;
        }
        const std::scoped_lock lock(mutex_);
        incoming_.append(chunk.constData(), static_cast<qsizetype>(got));
        arrived_.notify_all();
        if (!std::exchange(announcing_, true)) {
            QMetaObject::invokeMethod(this, &WinSerialPort::announce, Qt::QueuedConnection);
        }
    }
    ::CloseHandle(call.hEvent);
    {
        const std::scoped_lock lock(mutex_);
        reading_ = false;
        arrived_.notify_all();
    }
    if (!stopping_) {
        const QSerialPort::SerialPortError error = errorOf(failure, QSerialPort::ReadError);
        const QString text = systemText(failure);
        QMetaObject::invokeMethod(
            this, [this, error, text] { setError(error, text); }, Qt::QueuedConnection);
    }
}

void WinSerialPort::announce() {
    bool waiting = false;
    {
        const std::scoped_lock lock(mutex_);
        announcing_ = false;
        waiting = !incoming_.isEmpty();
    }
    if (waiting && isOpen()) {
        emit readyRead();
    }
}

qint64 WinSerialPort::bytesAvailable() const {
    const std::scoped_lock lock(mutex_);
    return incoming_.size() + QIODevice::bytesAvailable();
}

qint64 WinSerialPort::readData(char* data, qint64 maxSize) {
    const std::scoped_lock lock(mutex_);
    const qsizetype taken = std::min(static_cast<qsizetype>(maxSize), incoming_.size());
    std::copy_n(incoming_.constData(), taken, data);
    incoming_.remove(0, taken);
    return taken;
}

qint64 WinSerialPort::writeData(const char* data, qint64 maxSize) {
    const HANDLE port = systemHandle(handle_);
    OVERLAPPED call{};
    call.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD written = 0;
    const BOOL started = ::WriteFile(port, data, static_cast<DWORD>(maxSize), nullptr, &call);
    const bool ok = finish(port, started, call, written);
    const DWORD failure = ok ? ERROR_SUCCESS : ::GetLastError();
    ::CloseHandle(call.hEvent);
    if (!ok) {
        ::SetLastError(failure);
        setSystemError(QSerialPort::WriteError);
        return -1;
    }
    if (written < maxSize) {
        setError(QSerialPort::WriteError, QStringLiteral("the line took too long to send"));
    }
    return written;
}

bool WinSerialPort::clear(QSerialPort::Directions directions) {
    if (!isOpen()) {
        setError(QSerialPort::NotOpenError, QStringLiteral("the port is not open"));
        return false;
    }
    DWORD flags = 0;
    if (directions.testFlag(QSerialPort::Input)) {
        flags |= PURGE_RXCLEAR;
        const std::scoped_lock lock(mutex_);
        incoming_.clear();
    }
    if (directions.testFlag(QSerialPort::Output)) {
        flags |= PURGE_TXCLEAR | PURGE_TXABORT;
    }
    if (!::PurgeComm(systemHandle(handle_), flags)) {
        setSystemError(QSerialPort::UnknownError);
        return false;
    }
    return true;
}

bool WinSerialPort::waitForReadyRead(int msecs) {
    bool waiting = false;
    {
        std::unique_lock lock(mutex_);
        waiting = arrived_.wait_for(lock, std::chrono::milliseconds(std::max(msecs, 0)), [this] {
            return !incoming_.isEmpty() || !reading_;
        }) && !incoming_.isEmpty();
    }
    if (!waiting) {
        setError(QSerialPort::TimeoutError, QStringLiteral("no bytes arrived"));
        return false;
    }
    emit readyRead();
    return true;
}

bool WinSerialPort::waitForBytesWritten(int msecs) {
    static_cast<void>(msecs);
    return false;
}

void WinSerialPort::setError(QSerialPort::SerialPortError error, const QString& text) {
    error_ = error;
    setErrorString(text);
    emit errorOccurred(error);
}

void WinSerialPort::setSystemError(QSerialPort::SerialPortError otherwise) {
    const DWORD code = ::GetLastError();
    setError(errorOf(code, otherwise), systemText(code));
}

}  // namespace rq810
