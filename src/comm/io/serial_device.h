#pragma once
// The class that carries a port's bytes: the serial layer's own, except on Windows, where its
// reads hang on line events some drivers never name (see win_serial_port.h).

#include <QSerialPort>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include "comm/io/win_serial_port.h"
#endif

namespace rq810 {

#ifdef Q_OS_WIN
using SerialDevice = WinSerialPort;
#else
using SerialDevice = QSerialPort;
#endif

}  // namespace rq810
