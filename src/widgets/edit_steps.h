#pragma once
// One user action is one undo step. A window's controls end an action where the user finishes
// it: a list choice, a click on a check box, option button or button, leaving a text box (its
// keystrokes and its own re-encoding are one visit), a step or a drag of a scroll bar that sets a
// value, the end of a grid cell edit. The window's
// own handlers run first, so the step holds what they stored.

class QWidget;

namespace rq810 {

class Workspace;

// Hooks every control the window holds now.
void markEditSteps(QWidget* window, Workspace& ws);

}  // namespace rq810
