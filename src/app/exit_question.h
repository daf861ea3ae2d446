#pragma once
// The question the main window asks before the tool ends.

namespace rq810 {

class Workspace;
class MessageBoxes;

// True when the tool may end: the first-start check skips the question, otherwise the user
// answers Yes to "Are you sure want to exit?".
bool ExitConfirmed(Workspace& ws, MessageBoxes& messages);

}  // namespace rq810
