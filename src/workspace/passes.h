#pragma once
// The three whole-image passes. Each runs its steps in a fixed order; every step reports its own
// failure and the next step still runs.

namespace rq810 {

class Workspace;

// Collect: every working copy into the image.
void SetConvIicDat(Workspace& ws);
// Distribute: the image into every working copy, with the fills' write-backs.
void SoftDisplay(Workspace& ws);
// New image: band defaults, erased image, every working copy reset to its defaults.
void NewFileSol(Workspace& ws);

}  // namespace rq810
