/*
 * Records user edits as differences between before and after snapshots of the workspace, and
 * writes them back for undo and redo. Each commit captures an EditState, diffs it against mark_,
 * and pushes the result onto a bounded undo deque. Undo and redo move steps between that deque and
 * the redo vector, write one side of the step into the workspace, then settle so that the windows'
 * write-back does not become a new step. Modified is judged apart from the steps: a throwaway
 * collect is compared against baseline_, which restart and saved reset and adopt patches.
 */
#include "workspace/edit_history.h"

#include <string>
#include <utility>

#include "workspace/passes.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace {

template <class T>
void noteChange(std::optional<EditStep::Change<T>>& part, const T& before, const T& after) {
    // Only unequal values produce a Change. Equal ones leave the part empty, so that part of the
    // step stays empty.
    if (!(before == after)) {
        part = EditStep::Change<T>{before, after};
    }
}

template <class T>
const T& side(const EditStep::Change<T>& change, bool before) {
    return before ? change.before : change.after;
}

// Puts one side of a step into the workspace.
void applyStep(Workspace& ws, const EditStep& step, bool before) {
    // before selects which side of each recorded change is written: undo passes true and redo
    // passes false.
    for (const EditStep::Byte& b : step.image) {
        ws.TempData.set(b.address, before ? b.before : b.after);
    }
    for (const EditStep::Record& r : step.channels) {
        ws.chMem.ChInfo.at(r.index) = before ? r.before : r.after;
    }
    if (step.options) {
        ws.sysset.OptSel = side(*step.options, before);
    }
    if (step.dtmf) {
        ws.dtmf.DtmfSet = side(*step.dtmf, before).set;
        ws.dtmf.shown = side(*step.dtmf, before).shown;
    }
    if (step.twoTone) {
        ws.twoTone.TwoToneEncTbl = side(*step.twoTone, before).enc;
        ws.twoTone.TwoToneDecSet = side(*step.twoTone, before).dec;
    }
    if (step.band) {
        const BandState& band = side(*step.band, before);
        ws.BandIndex = band.band;
        ws.chMem.RxFreMin = band.rxFreMin;
        ws.chMem.RxFreMax = band.rxFreMax;
        ws.chMem.DefChInfo = band.defaultRecord;
        // The band in force is the one the next start and the write handshake use.
        ws.writeSetting("Model", std::to_string(band.band));
    }
    if (step.file) {
        ws.DatFilePath = side(*step.file, before).path;
        ws.DatFileHoldsImage = side(*step.file, before).holdsImage;
    }
}

}  // namespace

MemoryImage collectedImage(Workspace& ws) {
    // The collect writes into TempData and may log, so both the image and the log are copied first
    // and put back afterwards.
    const MemoryImage kept = ws.TempData;
    // A failing encoder is reported when the image is really collected, not on every look.
    ErrorLog keptLog = ws.log;
    ws.log.setListener(nullptr);
    SetConvIicDat(ws);
    MemoryImage collected = ws.TempData;
    ws.TempData = kept;
    ws.log = std::move(keptLog);
    return collected;
}

EditState captureEditState(const Workspace& ws) {
    EditState s;
    s.image = ws.TempData;
    s.channels = ws.chMem.ChInfo;
    s.options = ws.sysset.OptSel;
    s.dtmf = {ws.dtmf.DtmfSet, ws.dtmf.shown};
    s.twoTone = {ws.twoTone.TwoToneEncTbl, ws.twoTone.TwoToneDecSet};
    s.band = {ws.BandIndex, ws.chMem.RxFreMin, ws.chMem.RxFreMax, ws.chMem.DefChInfo};
    s.file = {ws.DatFilePath, ws.DatFileHoldsImage};
    return s;
}

bool EditStep::empty() const {
    return image.empty() && channels.empty() && !options && !dtmf && !twoTone && !band && !file;
}

EditStep diffEditStates(const EditState& before, const EditState& after) {
    EditStep step;
    const auto was = before.image.bytes();
    const auto now = after.image.bytes();
    // The loop runs over the before image's length and reads the after image at the same address.
    // For example, a byte at address 16 going from 0 to 255 gives the entry {16, 0, 255}.
    for (std::size_t a = 0; a < was.size(); ++a) {
        if (was[a] != now[a]) {
            step.image.push_back({static_cast<uint16_t>(a), was[a], now[a]});
        }
    }
    for (std::size_t i = 0; i < before.channels.size(); ++i) {
        if (!(before.channels[i] == after.channels[i])) {
            step.channels.push_back(
                {static_cast<uint16_t>(i), before.channels[i], after.channels[i]});
        }
    }
    // These parts are compared whole and stored whole, not field by field.
    noteChange(step.options, before.options, after.options);
    noteChange(step.dtmf, before.dtmf, after.dtmf);
    noteChange(step.twoTone, before.twoTone, after.twoTone);
    noteChange(step.band, before.band, after.band);
    noteChange(step.file, before.file, after.file);
    return step;
}

void EditHistory::restart(Workspace& ws) {
    undo_.clear();
    redo_.clear();
    mark_ = captureEditState(ws);
    baseline_ = collectedImage(ws);
    ws.notifyEditHistoryChanged();
}

void EditHistory::saved(Workspace& ws) {
    mark_ = captureEditState(ws);
    baseline_ = collectedImage(ws);
    ws.notifyEditHistoryChanged();
}

bool EditHistory::commit(Workspace& ws) {
    // During settle the windows write back the restored values. Those writes must not close a
    // step, so commit does nothing then.
    if (restoring_) {
        return false;
    }
    EditState now = captureEditState(ws);
    // The first commit with no mark only takes the mark, since there is nothing to compare against
    // yet.
    if (!mark_) {
        mark_ = std::move(now);
        return false;
    }
    EditStep step = diffEditStates(*mark_, now);
    mark_ = std::move(now);
    if (step.empty()) {
        return false;
    }
    undo_.push_back(std::move(step));
    // Beyond Levels steps the oldest is dropped, so at most 100 undo steps remain.
    if (undo_.size() > Levels) {
        undo_.pop_front();
    }
    // A new step makes every redo invalid.
    redo_.clear();
    ws.notifyEditHistoryChanged();
    return true;
}

void EditHistory::adopt(Workspace& ws, const std::function<void()>& pass) {
    commit(ws);
    // before is taken after the commit, so the comparison below isolates what the pass itself
    // changed in the collected image.
    const MemoryImage before = collectedImage(ws);
    try {
        pass();
    } catch (...) {
        // Whatever the pass changed before it failed is no user edit either.
        mark_ = captureEditState(ws);
        throw;
    }
    // Setting the mark after the pass makes its changes part of the current state and never part
    // of a later step.
    mark_ = captureEditState(ws);
    // Without a baseline, which means no restart or save has happened yet, there is no modified
    // comparison to patch.
    if (!baseline_) {
        return;
    }
    const MemoryImage after = collectedImage(ws);
    const auto was = before.bytes();
    const auto now = after.bytes();
    // Each byte the pass changed is copied into the baseline, so the pass's own bytes never count
    // as modified.
    for (std::size_t a = 0; a < now.size(); ++a) {
        if (was[a] != now[a]) {
            baseline_->set(a, now[a]);
        }
    }
}

bool EditHistory::modified(Workspace& ws) const {
    // With no baseline the image never counts as modified.
    return baseline_ && collectedImage(ws) != *baseline_;
}

bool EditHistory::undo(Workspace& ws) {
    // Edits not yet committed become a step first, so undo takes back the latest of them rather
    // than dropping them.
    commit(ws);
    if (undo_.empty()) {
        return false;
    }
    EditStep step = std::move(undo_.back());
    undo_.pop_back();
    // The step moves to the redo list whole, and redo later applies its after side.
    applyStep(ws, step, true);
    redo_.push_back(std::move(step));
    settle(ws);
    return true;
}

bool EditHistory::redo(Workspace& ws) {
    commit(ws);
    if (redo_.empty()) {
        return false;
    }
    EditStep step = std::move(redo_.back());
    redo_.pop_back();
    applyStep(ws, step, false);
    undo_.push_back(std::move(step));
    settle(ws);
    return true;
}

// The windows show the restored values; whatever showing them writes back belongs to the
// restored state, not to a new step.
void EditHistory::settle(Workspace& ws) {
    restoring_ = true;
    ws.notifyRestored();
    restoring_ = false;
    // The mark is taken again after the windows settle, so their write-back belongs to the
    // restored state.
    mark_ = captureEditState(ws);
    ws.notifyEditHistoryChanged();
}

}  // namespace rq810
