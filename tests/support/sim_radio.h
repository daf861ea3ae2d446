#pragma once
// rq810-sim started for the length of a test; device() is the pseudo-terminal to open.

#include <QProcess>
#include <QStringList>
#include <string>

#include "support/test_support.h"

namespace rq810::test {

class SimRadio {
  public:
    explicit SimRadio(const QStringList& args) {
        process_.start(QString::fromStdString(programPath("rq810-sim").string()), args);
        if (process_.waitForReadyRead(5000)) {
            device_ = QString::fromUtf8(process_.readLine()).trimmed().toStdString();
        }
    }
    ~SimRadio() { stop(); }
    SimRadio(const SimRadio&) = delete;
    SimRadio& operator=(const SimRadio&) = delete;

    // Ends the radio; with --save it writes its memory first.
    void stop() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            process_.waitForFinished(5000);
        }
    }
    const std::string& device() const { return device_; }

  private:
    QProcess process_;
    std::string device_;
};

}  // namespace rq810::test
