#pragma once
// The question asked before anything throws away edits that were never saved: Open, New, Read,
// a change of band, a change of language and Exit.

namespace rq810 {

class Workspace;
struct Services;

namespace text {
constexpr int UnsavedReplaceQuestion = 450;
constexpr int UnsavedClearQuestion = 451;
constexpr int UnsavedExitQuestion = 452;
constexpr int UnsavedSaveButton = 453;
constexpr int UnsavedDiscardButton = 454;
constexpr int UnsavedCancelButton = 455;
constexpr int UnsavedSaveWritesFile = 461;
}  // namespace text

// What the action does to the edits, which the question names.
enum class DiscardKind {
    Replace,  // Open, Read: another image takes the place of this one
    Clear,    // New, a change of band: the data is cleared
    Exit,     // Exit, a change of language
};

// True when the action may go on: the image holds no unsaved edit, or the user answered Discard,
// or Save and the image was written. Cancel, a cancelled Save As dialog and a failed save all
// leave everything as it was and return false. When Save would write the image's file without
// a dialog, the question names that file.
bool MayDiscardEdits(Workspace& ws, const Services& services, DiscardKind kind);

// Save from the question: to the file the image belongs to when there is one, else through Save
// As. Returns whether the image was written; a failed write is shown with "Save file failed!".
bool SaveEdits(Workspace& ws, const Services& services);

}  // namespace rq810
