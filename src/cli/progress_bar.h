#pragma once
// The progress of a one-port transfer: a bar on standard error when it is a terminal, a line on
// standard error for every retry, and the trace lines on standard output when asked.

#include <QObject>
#include <QString>

#include "comm/exchange_timing.h"
#include "comm/io/transfer_controller.h"
#include "comm/transfer_progress.h"

namespace rq810::cli {

class Console : public QObject {
  public:
    Console(TransferController& controller, bool trace);
    ~Console() override;

    void begin(TransferPhase phase);
    void endBar();

  private:
    void onProgress(int percent);
    void onTryCount(int failures);
    void onRetrying(const RetryNotice& notice);
    void onTraceLine(const QString& line);
    void onExchangeTimed(const ExchangeTiming& timing);
    void draw();

    bool bar_;
    bool drawn_ = false;
    const char* what_ = "";
    int percent_ = 0;
    int failures_ = 0;
};

}  // namespace rq810::cli
