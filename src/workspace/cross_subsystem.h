#pragma once
// The procedures that by nature touch several parts of the workspace at once: the band taken
// from an image, the port chosen at start-up, and the band chosen in the radio information
// window.

namespace rq810 {

class PortProbe;
class Workspace;
struct Services;

// The band and the VFO range slots of the radio-wide settings from the image, then the band
// defaults. The windows take the range texts from readFreRange themselves.
void ShowFreRange(Workspace& ws);

// The lowest port that opens becomes ComPortNo and key COM; none leaves both as they are.
void AutoSetPort(Workspace& ws, PortProbe& probe);
// Start-up: probe ComPortNo; when it cannot be opened, choose a port automatically.
void probeConfiguredPort(Workspace& ws, PortProbe& probe);

// The user picked `selection` in the band box. When the box is armed and the band differs,
// unsaved edits are asked about first (Cancel keeps the band), then the question is asked; Yes
// makes it the band in force, stores key Model, points the file path at the default file and makes
// a new image. Then the band defaults apply for the band in force. Returns the band the box must
// show; renewed tells whether a new image was made.
struct BandChoice {
    int shown;
    bool renewed;
};
BandChoice ChooseBand(Workspace& ws, const Services& services, int selection, bool armed);

}  // namespace rq810
