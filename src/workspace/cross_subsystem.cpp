/*
 * Workspace procedures that reach across channel memory, radio-wide settings, port state and the
 * edit history, each running its body under guard with a label naming the procedure.
 */
#include "workspace/cross_subsystem.h"

#include "base/platform.h"
#include "channels/ch_mem.h"
#include "comm/band.h"
#include "comm/comm_state.h"
#include "comm/ports.h"
#include "comm/radio_info.h"
#include "sysset/sysset.h"
#include "workspace/data_file.h"
#include "workspace/edit_history.h"
#include "workspace/passes.h"
#include "workspace/unsaved_edits.h"
#include "workspace/workspace.h"

namespace rq810 {

void ShowFreRange(Workspace& ws) {
    guard(ws.log, "modChMem->ShowFreRange", [&] {
        // Band and VFO range are applied only when TempData yields them, and a missing one keeps
        // the workspace's value. The band defaults then follow for the band in force.
        const FreRangeFound found = readFreRange(ws.TempData);
        if (found.band) {
            ws.BandIndex = *found.band;
        }
        if (found.vfoRange) {
            ws.sysset.OptSel[slot::VfoLow] = static_cast<int16_t>(found.vfoRange->low);
            ws.sysset.OptSel[slot::VfoHigh] = static_cast<int16_t>(found.vfoRange->high);
        }
        BandChDefault(ws.chMem, ws.BandIndex);
    });
}

void AutoSetPort(Workspace& ws, PortProbe& probe) {
    guard(ws.log, "mdifrmMain->AutoSetPort", [&] {
        EnableCOM(ws.comm, probe);
        // Ports are numbered from 1 while portAvailable is indexed from 0, so port n is slot n -
        // 1.
        for (int n = 1; n <= ComPortCount; ++n) {
            if (ws.comm.portAvailable[static_cast<std::size_t>(n - 1)] == PortState::Opened) {
                ws.ComPortNo = n;
                ws.writeSetting("COM", std::to_string(n));
                return;
            }
        }
    });
}

void probeConfiguredPort(Workspace& ws, PortProbe& probe) {
    // The configured port's probe and the automatic choice after it share one device listing.
    const PortScan scan(probe);
    VerdictCom(ws.comm, probe, ws.ComPortNo);
    // validPort is tested first, so an invalid number never indexes portAvailable and goes
    // straight to the automatic choice.
    const bool failed =
        !validPort(ws.ComPortNo) ||
        ws.comm.portAvailable[static_cast<std::size_t>(ws.ComPortNo - 1)] == PortState::Failed;
    if (failed) {
        AutoSetPort(ws, probe);
    }
}

BandChoice ChooseBand(Workspace& ws, const Services& services, int selection, bool armed) {
    BandChoice choice{ws.BandIndex, false};
    guard(ws.log, "frmRadioInfo->cboModel_Click:", [&] {
        // No question is asked when the box is not armed, the band is unchanged or the user
        // cancels the unsaved-edits prompt, and the band then stays as it was.
        if (armed && selection != ws.BandIndex &&
            MayDiscardEdits(ws, services, DiscardKind::Clear)) {
            const MsgAnswer answer = services.messages.show(ws.SoftFaceText[text::NoticeTitle],
                                                            ws.SoftFaceText[text::ClearAllQuestion],
                                                            MsgIcon::Question, MsgButtons::YesNo);
            if (answer == MsgAnswer::Yes) {
                ws.BandIndex = normalBand(selection);
                ws.writeSetting("Model", std::to_string(ws.BandIndex));
                ResetDatFile(ws);
                NewFileSol(ws);
                choice.renewed = true;
            }
        }
        // Reports the band in force, which differs from selection when the user refused or
        // normalBand changed it.
        choice.shown = ws.BandIndex;
        BandChDefault(ws.chMem, ws.BandIndex);
        // The new band with its new image is one step.
        ws.history().commit(ws);
    });
    return choice;
}

}  // namespace rq810
