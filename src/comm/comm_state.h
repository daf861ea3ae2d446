#pragma once
// What the communication subsystem keeps for the run: the scripts, the port probes, the transfer
// buffer, the trace, the radio's information and the debug switch.

#include <array>
#include <filesystem>

#include "comm/interpreter.h"
#include "comm/protocol_script.h"
#include "comm/radio_info.h"

namespace rq810 {

constexpr int ComPortCount = 16;

constexpr bool validPort(int comNo) {
    return comNo >= 1 && comNo <= ComPortCount;
}

enum class PortState { NotProbed = 0, Opened = 1, Failed = -1 };

struct CommState {
    struct ProtocolScript ProtocolScript;
    // Entry n - 1 for COMn, filled by the main window's probe only.
    std::array<PortState, ComPortCount> portAvailable{};
    // Set by OpenCom when the port could not be opened, cleared when it could.
    bool openFailed = false;
    TransferBuffer transfer;
    ComTrace trace;
    // The radio's version and last-write date as the last complete read showed them.
    RadioInfoTexts radioInfo;
    // Switched in the radio information window; opens the read/write window's debug panel.
    bool debugMode = false;
    // Where the copies around each transfer go; empty: Data/Backups beside the settings file. The
    // command line works on a private copy of the settings and points this at the real folder.
    std::filesystem::path backupFolder;
    // The folder and the day (as year * 10000 + month * 100 + day) of the last pruning of the
    // backups: a folder is pruned once a day, not on every copy.
    std::filesystem::path backupsPrunedFolder;
    int backupsPrunedDay = 0;
};

}  // namespace rq810
