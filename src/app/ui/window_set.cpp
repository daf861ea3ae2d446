#include "app/ui/window_set.h"

#include "app/ui/mdifrmMain.h"
#include "comm/io/com_port.h"
#include "comm/ui/frmToolCom.h"
#include "signalling/ui/frmDtmf.h"
#include "signalling/ui/frmMsk.h"
#include "signalling/ui/frmTwoTone.h"
#include "sysset/ui/frmSysSet.h"

namespace rq810 {

void registerWindows(mdifrmMain& main, Workspace& ws, Services) {
    main.registerEditor("frmSysSet", [&ws] { return new frmSysSet(ws); });
    main.registerEditor("frmDtmf", [&ws] { return new frmDtmf(ws); });
    main.registerEditor("frmTwoTone", [&ws] { return new frmTwoTone(ws); });
    main.registerEditor(
        "frmMsk", [&ws] { return new frmMsk(ws); }, true);

    mdifrmMain::Commands commands;
    commands.port = [&main, &ws] { showPortDialog(ws, main.comCommun(), &main); };
    main.setCommands(std::move(commands));
}

}  // namespace rq810
