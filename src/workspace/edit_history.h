#pragma once
// What the user has changed since the image was last opened, read, saved or made new, and the
// steps to go back and forth over those edits.
//
// Modified is decided by bytes: the image as a collect would make it now, against the same
// collect taken right after the last open, save, read or New. A write to the radio saves no
// file, so it leaves that comparison alone. A step records what one user action changed in the
// image, in every working copy and in the file the image belongs to, and nothing else, so
// undoing it never touches bytes another pass wrote meanwhile (a write's date stamp).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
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

// The file the image belongs to, and the path panel 3 names.
struct FileState {
    std::filesystem::path path;
    bool holdsImage = false;
    bool operator==(const FileState&) const = default;
};

// Everything a user action can change.
struct EditState {
    MemoryImage image;
    ChTable channels;
    OptSlots options;
    DtmfEdits dtmf;
    TwoToneEdits twoTone;
    BandState band;
    FileState file;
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
    std::optional<Change<FileState>> file;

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
    // Save: the edits so far are kept as they are; the image now counts as unmodified.
    void saved(Workspace& ws);
    // The end of one user action: whatever changed since the last mark becomes one step, and
    // the steps that could be redone are gone. Returns whether a step was recorded.
    bool commit(Workspace& ws);
    // Runs a pass that is no user edit (a collect, a date stamp): the user's edits so far are
    // committed first, and the pass's bytes become part of the state every step returns to. What
    // the pass changes in the collected image is taken into the comparison of modified as well,
    // so the pass alone never makes the image modified, nor hides an edit.
    void adopt(Workspace& ws, const std::function<void()>& pass);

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
