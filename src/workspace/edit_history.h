#pragma once
// What the user has changed since the image was last opened, read, written, saved or made new,
// and the steps to go back and forth over those edits.
//
// Modified is decided by bytes: the image as a collect would make it now, against the same
// collect taken right after the last open, save, read, write or New. A step records what one
// user action changed in the image and in every working copy, and nothing else, so undoing it
// never touches bytes another pass wrote meanwhile (a write's date stamp).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "channels/channel_record.h"
#include "image/memory_image.h"
#include "signalling/dtmf.h"
#include "signalling/twotone.h"
#include "sysset/sysset.h"

namespace rq810 {

class Workspace;

// The image a collect would make now. The image, the working copies and the notice list stay
// as they were.
MemoryImage collectedImage(Workspace& ws);

// The band in force with what follows from it outside the image.
struct BandState {
    int band = 0;
    int32_t rxFreMin = 0;
    int32_t rxFreMax = 0;
    ChRecord defaultRecord;
    bool operator==(const BandState&) const = default;
};

struct DtmfEdits {
    DtmfRecord set;
    DtmfShownCodes shown;
    bool operator==(const DtmfEdits&) const = default;
};

struct TwoToneEdits {
    TwoToneEncRows enc;
    TwoToneDecData dec;
    bool operator==(const TwoToneEdits&) const = default;
};

// Everything a user action can change.
struct EditState {
    MemoryImage image;
    ChTable channels;
    OptSlots options;
    DtmfEdits dtmf;
    TwoToneEdits twoTone;
    BandState band;
};

EditState captureEditState(const Workspace& ws);

// What one user action changed: each part holds its values before and after, only where they
// differ.
struct EditStep {
    struct Byte {
        uint16_t address;
        uint8_t before;
        uint8_t after;
    };
    struct Record {
        uint16_t index;
        ChRecord before;
        ChRecord after;
    };
    template <class T>
    struct Change {
        T before;
        T after;
    };
    std::vector<Byte> image;
    std::vector<Record> channels;
    std::optional<Change<OptSlots>> options;
    std::optional<Change<DtmfEdits>> dtmf;
    std::optional<Change<TwoToneEdits>> twoTone;
    std::optional<Change<BandState>> band;

    bool empty() const;
};

EditStep diffEditStates(const EditState& before, const EditState& after);

class EditHistory {
  public:
    // The steps kept; the oldest goes when a newer one would exceed them.
    static constexpr std::size_t Levels = 100;

    // Open, New, Read: the image now stands for what is on disk or in the radio. Nothing is left
    // to undo or redo.
    void restart(Workspace& ws);
    // Save, Write: the edits so far are kept as they are; the image now counts as unmodified.
    void written(Workspace& ws);
    // The end of one user action: whatever changed since the last mark becomes one step, and
    // the steps that could be redone are gone. Returns whether a step was recorded.
    bool commit(Workspace& ws);
    // A pass that is no user edit changed the image (a collect, a date stamp): its bytes become
    // part of the state every step returns to. Commit the user's edits before such a pass.
    void adopt(Workspace& ws);

    bool modified(Workspace& ws) const;
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    std::size_t undoCount() const { return undo_.size(); }
    std::size_t redoCount() const { return redo_.size(); }

    // Both first record what is still open as a step. Returns whether a step was taken back
    // (or done again); the windows then show the restored values.
    bool undo(Workspace& ws);
    bool redo(Workspace& ws);

  private:
    void settle(Workspace& ws);

    std::deque<EditStep> undo_;
    std::vector<EditStep> redo_;
    std::optional<EditState> mark_;
    std::optional<MemoryImage> baseline_;
    bool restoring_ = false;

  public:
    // The step the next undo (redo when redo is set) would take back or do again; none when there
    // is none. Edits not yet committed are not among them.
    const EditStep* nextStep(bool redo) const {
        if (redo) {
            return redo_.empty() ? nullptr : &redo_.back();
        }
        return undo_.empty() ? nullptr : &undo_.back();
    }
};

}  // namespace rq810
