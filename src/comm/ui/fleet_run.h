#pragma once
// "Write every radio connected" in the read/write window: an unattended run over the port in
// force. Each radio that answers is written (and verified when asked), listed and logged in the
// job log beside the backups, without any message box. The run owns the list of radios and the
// status line above it; the list and the counts stay across runs until cleared. The window keeps
// what the run shares with a single transfer (buttons, progress, lamp, trace) and feeds it from
// the station it is handed when a run starts.

#include <QObject>
#include <QString>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "base/platform.h"
#include "comm/job_log.h"
#include "comm/transfer_progress.h"
#include "workspace/id_record.h"

class QLabel;
class QListWidget;

namespace rq810 {

class ComPort;
class FleetStation;
class Workspace;

// What the window says of a job line that did not reach the log as appendJobRecord returned ec:
// not written, or kept in the pending file while another program holds the log.
QString jobLogNote(const Workspace& ws, const std::filesystem::path& log, std::error_code ec);
// What the list says under a radio whose ID lines wait beside the ID record (file).
QString idRecordNote(const Workspace& ws, const std::filesystem::path& file);

class FleetRun : public QObject {
    Q_OBJECT
  public:
    // radios and status are the window's list of radios and the status line above it; port is
    // the tool's one serial port object, which names the device of the port in force.
    FleetRun(Workspace& ws, const Services& services, ComPort& port, QListWidget& radios,
             QLabel& status, QObject* parent = nullptr);
    ~FleetRun() override;

    // Starts a run: every radio written, and read back after its write when verify. firstId, when
    // given, is the first radio's own ID, each next radio taking the next number of the data
    // file's ID sequence; a run begun again goes on after the highest ID the sequence gave, and a
    // radio that holds one of its IDs keeps it. The list names the sequence. A run that cannot
    // start (the end bound beyond the memory, no device for the port, an ID refused or used up,
    // a sequence begun with another start, an ID record that cannot be used) is told to the
    // user, and false returned.
    bool start(bool verify, const std::optional<QString>& firstId);
    // The run ends after the radio being written; a run waiting for a radio ends at once.
    void stop();
    // A run is under way (it may be waiting for a radio).
    bool running() const;
    // The list of radios and the counts emptied.
    void clear();
    // The status line again, in the language in force.
    void applyTexts();

  signals:
    // A run's station, about to start: the window connects what it shows of each radio's job.
    void stationReady(rq810::FleetStation* station);
    // The run has stopped; the status line says so.
    void finished();

  private:
    void onPhaseStarted(TransferPhase phase);
    void onJobDone(const JobRecord& record, std::error_code logError);
    void onStationFinished();
    void showStatus(int stateEntry);
    // The run's ID sequence begun or continued, named in the list; false when it cannot serve.
    bool beginIds(const QString& firstId, const std::filesystem::path& backups,
                  const std::filesystem::path& dataFile);
    void addLine(const QString& line);
    QString jobText(const JobRecord& record) const;
    QString jobDetails(const JobRecord& record, const QString& what) const;

    Workspace& ws_;
    Services services_;
    ComPort& port_;
    QListWidget& radios_;
    QLabel& status_;
    std::unique_ptr<FleetStation> station_;
    // The record of the run's ID sequence, when it gives each radio its own.
    std::unique_ptr<IdRecord> idRecord_;
    // The device the run watches, and the state its status line shows (a catalogue entry).
    QString device_;
    int state_ = 0;
    // The radios of the list, counted until the user clears it.
    FleetTally tally_;
};

}  // namespace rq810
