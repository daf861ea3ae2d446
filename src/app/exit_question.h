#pragma once
// The question the main window asks before the tool ends.

namespace rq810 {

class Workspace;
class MessageBoxes;
struct Services;

// True when the tool may end: the first-start check skips the question, otherwise the user
// answers Yes to "Are you sure want to exit?".
bool ExitConfirmed(Workspace& ws, MessageBoxes& messages);

// The close of the main window: unsaved edits get the question that offers to save them instead
// of the exit question; an unmodified image gets the exit question.
bool ExitAllowed(Workspace& ws, const Services& services);

// The close a change of language asks for: the exit question first, and only after Yes the
// question about unsaved edits. A No or a Cancel keeps the tool open with every edit; the new
// language still applies at the next start.
bool ExitAfterLanguageChange(Workspace& ws, const Services& services);

}  // namespace rq810
