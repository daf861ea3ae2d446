#pragma once
// Puts every editing window and command of the tool into the main window. The desktop tool and
// the window tests build the same set through this one function.

#include "base/platform.h"
#include "workspace/workspace.h"

namespace rq810 {

class mdifrmMain;

// Call before Form_Load: windows are built on their first use, after start-up loaded the texts.
void registerWindows(mdifrmMain& main, Workspace& ws, Services services);

}  // namespace rq810
