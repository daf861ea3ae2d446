#pragma once
// What a read or a write of the radio does to the tool's image, before and after the bytes go
// over the wire. The port layer moves the bytes; these procedures decide what becomes of the
// image, the working copies, the backups and the edit history.

#include "image/memory_image.h"
#include "workspace/backups.h"

namespace rq810 {

class Workspace;

// Before a write, and before the memory data viewer shows what a write would send: every working
// copy collected into the image, then today's date stamped into it. Neither is a user edit: no
// step takes them back, and they alone do not make the image modified. Returns the image as
// collected, before the stamp.
MemoryImage collectForWrite(Workspace& ws);

// After a complete read: the image read replaces the tool's and a backup of it is kept; every
// working copy is distributed from it, with the radio's version and date shown. The image then
// belongs to no data file and the edit history starts again from it.
BackupResult takeReadImage(Workspace& ws, const MemoryImage& read);

}  // namespace rq810
