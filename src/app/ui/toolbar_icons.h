#pragma once
// Pictures of the main toolbar and the window icon, drawn here so they look the same on every
// desktop.

#include <QIcon>
#include <QString>

namespace rq810 {

// The picture for a toolbar key ("FileNew", "Read", ...); a null icon for an unknown key.
QIcon toolbarIcon(const QString& key);

// The tool's own window icon: the radio of the transfer buttons.
QIcon applicationIcon();

}  // namespace rq810
